#pragma once

#include "core/tfont.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QUrl;
class QWidget;

// Every modal box, picker and hand-over to the desktop goes through here, so
// that tests can answer them without a window waiting for a person.
class Seam {
public:
    virtual ~Seam() = default;

    // The standard error box: error icon, caption "Kalko", one "OK".
    virtual void errorBox(const QString &text) = 0;
    // A plain box without an icon, caption "Kalko", one "OK".
    virtual void messageBox(const QString &text) = 0;
    // A question with "&Yes" (default) and "&No"; true only for Yes.
    virtual bool confirm(const QString &caption, const QString &text) = 0;
    virtual std::optional<QColor> pickColor(const QColor &initial, QWidget *parent) = 0;
    virtual std::optional<TFont> pickFont(const TFont &initial, QWidget *parent) = 0;
    // The standard print dialog on the given printer; true when the user chose to print.
    virtual bool printDialog(QPrinter *printer, QWidget *parent) = 0;
    // Opens a page, a web address or a mail address without waiting for it;
    // whenFailed, if given, runs later should the desktop fail to open it.
    virtual void openUrl(const QUrl &url, std::function<void()> whenFailed = {}) = 0;

    static Seam &instance();
    // Installs a replacement (tests); nullptr restores the real one.
    static void setInstance(Seam *seam);
};

// The error box's text: a full stop is added when the last character sorts
// after "." (so "… value" gains one, "… for 'KalkoIni'" does not).
QString WithFullStop(const QString &text);

// Shows the text in the seam's error box, with a full stop added where
// WithFullStop adds one.
void ShowError(const QString &text);
