#pragma once

#include <QSpinBox>
#include <optional>

// A bounded whole-number field that takes digits, signs and the decimal
// separator, reads anything that is no whole number as its lower bound, and
// pulls every value into its bounds.
class NumberField : public QSpinBox {
    Q_OBJECT
public:
    NumberField(int minimum, int maximum, int value, QWidget *parent = nullptr);
    // As a form makes it; its bounds and value are set after.
    explicit NumberField(QWidget *parent = nullptr) : NumberField(0, 0, 0, parent) {}

    using QAbstractSpinBox::lineEdit;

    // The value the text stands for, pulled into the bounds.
    int read() const;

    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool allowed(QChar c) const;
    // The whole number the text stands for, unbounded; the lower bound for
    // a text that is none.
    qlonglong textValue() const;
};
