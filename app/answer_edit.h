#pragma once

#include <QLineEdit>

// An answer box: typed characters other than digits, "-" and Backspace are
// dropped, whether they come as keys or composed by an input method (a dead
// key, a compose sequence); Enter is reported instead of reaching the box.
// The box is as high as its font plus its frame: 84 for the designed 77.
class AnswerEdit : public QLineEdit {
    Q_OBJECT
public:
    // Named `name`, in the designed 77-pixel font, showing "?".
    AnswerEdit(const char *name, QWidget *parent);

signals:
    void enterPressed();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};
