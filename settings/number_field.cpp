#include "settings/number_field.h"

#include "numbers/whole_number.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

NumberField::NumberField(int minimum, int maximum, int value, QWidget *parent) : QSpinBox(parent)
{
    setRange(minimum, maximum);
    setValue(value);
    // Out-of-range text is pulled to the nearer bound, not thrown away.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

qlonglong NumberField::textValue() const
{
    return WholeNumber(lineEdit()->text(), Signs::PlusOrMinus).value_or(minimum());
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

// The field writes and reads plain ASCII digits and "-" in every locale: a
// locale's own minus sign, digits or direction marks would not read back.
QString NumberField::textFromValue(int value) const { return QString::number(value); }

int NumberField::valueFromText(const QString &text) const
{
    // A number too long for 64 bits reads as a very large one: it is pulled
    // into the bounds anyway.
    const qlonglong v = WholeNumber(text, Signs::PlusOrMinus).value_or(minimum());
    return int(std::clamp<qlonglong>(v, minimum(), maximum()));
}

QAbstractSpinBox::StepEnabled NumberField::stepEnabled() const
{
    // A text beyond the bounds steps to the nearer bound, in either direction.
    if (lineEdit()->text() != textFromValue(value()))
        return StepUpEnabled | StepDownEnabled;
    return QSpinBox::stepEnabled();
}

void NumberField::stepBy(int steps)
{
    // From what the field shows, not from the value it was pulled to.
    const qlonglong stepped = textValue() + qlonglong(steps) * singleStep();
    setValue(int(std::clamp<qlonglong>(stepped, minimum(), maximum())));
    // An unchanged value leaves the text alone; the text must show it.
    const QString shown = textFromValue(value());
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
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
