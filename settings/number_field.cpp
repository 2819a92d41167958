#include "settings/number_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

NumberField::NumberField(int minimum, int maximum, int value, QWidget *parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
    // Out-of-range text is pulled to the nearer bound, not thrown away.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

int NumberField::read() const { return valueFromText(lineEdit()->text()); }

bool NumberField::allowed(QChar c) const
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || c == locale().decimalPoint().front();
}

QValidator::State NumberField::validate(QString &input, int &) const
{
    for (QChar c : input) {
        if (!allowed(c))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

int NumberField::valueFromText(const QString &text) const
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok) {
        // A whole number too long for 64 bits is still a whole number.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        if (digits.match(text).hasMatch())
            return text.startsWith(QLatin1Char('-')) ? minimum() : maximum();
        return minimum();
    }
    return int(std::clamp<qlonglong>(v, minimum(), maximum()));
}

void NumberField::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!command && text.size() == 1 && text.front().isPrint() && !allowed(text.front())) {
        QApplication::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
