/*
 * A fixed-size dialog whose link labels have no click signal of their own: an event filter turns a
 * left-button release on WWW or Mail into WWWClick or MailClick, which open the label's own text.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

// The modeless About box: created once, then only shown and hidden.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    void OKButtonClick();
    void WWWClick();
    void MailClick();

    QFrame *Panel1;
    QLabel *ProgramIcon, *ProductName, *Version, *WWW, *Mail, *Copyright, *Comments;
    QPushButton *OKButton;

private:
    void keepTextsWhole();
    void colourTexts();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
