#pragma once

#include <QTranslator>

// Czech for the texts of Qt's own dialogs that Qt's Czech translation lacks
// or gets wrong (the print dialog's options and properties, the file
// chooser, a few words of the font and print dialogs). Installed
// after Qt's translation, so it is asked first; it answers only its own texts.
class CzechSupplement final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
};
