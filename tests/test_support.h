#pragma once

#include "platform/seam.h"
#include "settings/setup_check.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// Answers every box and picker as a test tells it and records what was asked.
class FakeSeam : public Seam {
public:
    FakeSeam() { Seam::setInstance(this); }
    ~FakeSeam() override { Seam::setInstance(nullptr); }

    QStringList errors;
    QStringList messages;
    QStringList questions;
    QList<QUrl> opened;
    int printDialogs = 0;

    bool confirmAnswer = true;
    std::optional<QColor> colorAnswer;
    std::optional<TFont> fontAnswer;
    QColor lastColorAsked;
    std::optional<TFont> lastFontAsked;
    // Prepares the printer (for example a PDF file) and says whether to print.
    std::function<bool(QPrinter *)> printAnswer = [](QPrinter *) { return false; };
    bool openAnswer = true;
    // When set, an opening request is handed on to it (the real launcher,
    // say) instead of being answered by openAnswer.
    std::function<void(const QUrl &, std::function<void()>)> openVia;

    // The print dialog answers "print" into this PDF file.
    void printToPdf(const QString &file);

    void errorBox(const QString &text) override { errors << text; }
    void messageBox(const QString &text) override { messages << text; }
    bool confirm(const QString &caption, const QString &text) override
    {
        questions << caption + QLatin1Char('|') + text;
        return confirmAnswer;
    }
    std::optional<QColor> pickColor(const QColor &initial, QWidget *) override
    {
        lastColorAsked = initial;
        return colorAnswer;
    }
    std::optional<TFont> pickFont(const TFont &initial, QWidget *) override
    {
        lastFontAsked = initial;
        return fontAnswer;
    }
    bool printDialog(QPrinter *printer, QWidget *) override
    {
        ++printDialogs;
        return printAnswer(printer);
    }
    void openUrl(const QUrl &url, std::function<void()> whenFailed) override
    {
        opened << url;
        if (openVia)
            openVia(url, std::move(whenFailed));
        else if (!openAnswer && whenFailed)
            whenFailed();
    }
};

// Gives the test a home of its own in a fresh temporary folder: HOME and the
// XDG folders (the store's layers, configuration, cache, state) all point
// into it, so no test touches the real ones. A test run again as another
// user by its parent gets the parent's folders through KALKO_TEST_FOLDERS.
class TestFolders {
public:
    TestFolders();
    QString path(const QString &relative = QString()) const;
    QString machineWide() const { return path(QStringLiteral("etc-xdg")); }
    QString perUser() const { return path(QStringLiteral("config")); }
    QString cache() const { return path(QStringLiteral("cache")); }
    QString state() const { return path(QStringLiteral("state")); }
    QString home() const { return path(QStringLiteral("home")); }

private:
    std::optional<QTemporaryDir> dir;
    QString base;
};

// A runtime folder below `parent` for a child run as `user` (this process's
// user when it is not root): without one Qt makes /tmp/runtime-USER, which
// nothing removes. The child gets it as XDG_RUNTIME_DIR.
QString RuntimeFolder(const QString &parent, const char *user);

// Makes the application look as the program's does and fixes the locale.
void PrepareTestApplication();

// What a suite needs that is not installed here, to skip with, or empty.
// The declared fonts are those of the fonts-* packages debian/control's
// Depends names: the settings' face names are mapped to their families, and
// suites that measure or draw text expect them.
QString MissingDeclaredFonts();
QString MissingProgram(const QString &program, const char *package);
// Qt's SVG plug-ins, which draw the program's pictures at the sizes that
// are not rendered beforehand.
QString MissingSvgPlugins();

// Skips the whole suite (from initTestCase) when `missing` names something.
#define KALKO_SKIP_IF_MISSING(missing)                                                             \
    do {                                                                                           \
        const QString kalkoMissing = (missing);                                                    \
        if (!kalkoMissing.isEmpty())                                                               \
            QSKIP(qPrintable(kalkoMissing));                                                       \
    } while (false)

// Waits until `window` is the active window and has the keyboard: Qt Test's
// qWaitForWindowActive cannot tell, since a window transient for the active
// one counts as active before it is given the focus itself.
bool WaitUntilActive(QWidget *window);

// Gives `window` the focus as a window manager does when it maps a window or
// the user clicks on it, and waits until it has it. The offscreen platform
// has no window manager to do it.
bool MakeActive(QWidget *window);

// While it lives, Qt's "OpenType support missing" warnings are dropped: Qt
// writes one for each face and script it cannot shape, and drawing text of
// every script through the fallback faces makes hundreds of them.
class OpenTypeWarningsSilenced {
public:
    OpenTypeWarningsSilenced();
    ~OpenTypeWarningsSilenced();
    OpenTypeWarningsSilenced(const OpenTypeWarningsSilenced &) = delete;
    OpenTypeWarningsSilenced &operator=(const OpenTypeWarningsSilenced &) = delete;

private:
    QtMessageHandler previous;
};

// Resets the record and the examination state to what a fresh start has.
void ResetProgramState();

// The hardest record the settings allow: all six kinds, both ranges at
// −44500 … 44500, the given number of problems.
void UseWidestRecord(int problemCount);

class QWidget;

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    void watch(std::initializer_list<QWidget *> widgets);
    int of(QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, int> paints;
};

class Program;
class TForm1;

// A started program as a person sees it: its windows created, the main
// window shown and painted once, every box answered by a FakeSeam.
class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();
    // Creates the windows, on a fresh program state, without showing any.
    void create();
    // Creates the windows and shows the main window; false if it never painted.
    bool start();
    void stop();
    // Resizes the main window so that its client area is w × h.
    bool setClientSize(int w, int h);

    TestFolders folders;
    FakeSeam seam;
    std::unique_ptr<Program> program;
    TForm1 *form = nullptr;
};
