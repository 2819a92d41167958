/*
 * Gives tests a program in a known state, with folders of its own, and tells them what the machine
 * lacks. TestFolders points the environment into its folders; ProgramFixture declares it and the
 * FakeSeam ahead of the program, so both exist before the program is created and outlive it.
 * create() clears the global state and builds the program, start() also shows it and waits for the
 * first paint, and stop() destroys it. The waiting functions run the event loop and return false
 * when time runs out.
 */
#include "test_support.h"

#include "app/exam.h"
#include "app/program.h"
#include "settings/setup.h"

#include "app/main_window.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLocale>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

void FakeSeam::printToPdf(const QString &file)
{
    // The file name is captured by value because the function runs later, when the program asks
    // for the print dialog.
    printAnswer = [file](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return true;
    };
}

TestFolders::TestFolders() : base(qEnvironmentVariable("KALKO_TEST_FOLDERS"))
{
    // With folders handed down, `dir` stays empty, so this object removes nothing when it ends; a
    // folder made here is deleted along with it.
    if (base.isEmpty())
        base = dir.emplace().path();
    for (const QString &sub : {machineWide(), perUser(), cache(), state(), home()})
        QDir().mkpath(sub);
    qputenv("HOME", home().toUtf8());
    qputenv("XDG_CONFIG_DIRS", machineWide().toUtf8());
    qputenv("XDG_CONFIG_HOME", perUser().toUtf8());
    qputenv("XDG_CACHE_HOME", cache().toUtf8());
    qputenv("XDG_STATE_HOME", state().toUtf8());
    // Qt keeps its own settings (a file dialog's last folder) where the
    // first folders of the process were: each test's go with its own.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, perUser());
}

QString TestFolders::path(const QString &relative) const
{
    return relative.isEmpty() ? base : base + QLatin1Char('/') + relative;
}

QString RuntimeFolder(const QString &parent, const char *user)
{
    const QString path = parent + QStringLiteral("/runtime-") + QString::fromLatin1(user);
    QDir().mkpath(path);
    const QByteArray name = QFile::encodeName(path);
    // Changing the owner takes root. If it fails, the test gets a warning and still receives the
    // path.
    if (::geteuid() == 0) {
        const passwd *pw = ::getpwnam(user);
        if (!pw || ::chown(name.constData(), pw->pw_uid, pw->pw_gid) != 0)
            qWarning("%s could not be made %s's", name.constData(), user);
    }
    ::chmod(name.constData(), 0700);
    return path;
}

void PrepareTestApplication()
{
    QLocale::setDefault(QLocale::c());
    PrepareApplication(*qApp);
}

bool WaitUntilActive(QWidget *window)
{
    return QTest::qWaitFor([window] {
        return QApplication::activeWindow() == window &&
               QGuiApplication::focusWindow() == window->windowHandle();
    });
}

bool MakeActive(QWidget *window)
{
    window->activateWindow();
    return WaitUntilActive(window);
}

namespace {

// The handler the others go on to: Qt Test's own, which counts and matches
// the messages a test expects.
QtMessageHandler passedOn = nullptr;

void DropOpenTypeWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // passedOn is still null between the installing of this handler and the end of the first
    // constructor; a message arriving then is dropped instead of calling a null pointer.
    if (!text.contains(QLatin1String("OpenType support missing")) && passedOn)
        passedOn(type, context, text);
}

} // namespace

OpenTypeWarningsSilenced::OpenTypeWarningsSilenced()
    : previous(qInstallMessageHandler(DropOpenTypeWarnings))
{
    // A nested object finds DropOpenTypeWarnings already installed. Storing that as passedOn would
    // make the handler call itself without end, so the outer object's value is kept.
    if (previous != DropOpenTypeWarnings)
        passedOn = previous;
}

// Puts back what this object found, so nested ones have to end in reverse order, as scopes make
// them do.
OpenTypeWarningsSilenced::~OpenTypeWarningsSilenced() { qInstallMessageHandler(previous); }

void ResetProgramState()
{
    Exam = ExamState{};
    Setup = TSetup{};
}

void UseWidestRecord(int problemCount)
{
    Setup.ProblemCount = problemCount;
    Setup.UseAdd = Setup.UseSub = Setup.UseMul = Setup.UseDiv = Setup.UseRoman = Setup.UseWords = 1;
    Setup.FirstMin = Setup.SecondMin = -44500;
    Setup.FirstMax = Setup.SecondMax = 44500;
    // Comes last, since the operation codes are built from the flags set above; here they become 0
    // 1 2 3 5 6, with OpLast 5.
    BuildOps();
}

void PaintCounter::watch(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets)
        widget->installEventFilter(this);
}

int PaintCounter::of(QWidget *widget) const { return paints.value(widget); }

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    // Adds 1 for a paint and 0 for other events. Returning false lets the event go on to the
    // widget, which still paints itself.
    paints[watched] += event->type() == QEvent::Paint;
    return false;
}

ProgramFixture::ProgramFixture() = default;
ProgramFixture::~ProgramFixture() { stop(); }

void ProgramFixture::create()
{
    // The old program goes before the globals are cleared and a new one is built. Settings a test
    // puts into Setup before create() or start() are lost here.
    stop();
    ResetProgramState();
    program = std::make_unique<Program>();
    form = program->Form1.get();
}

bool ProgramFixture::start()
{
    create();
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return false;
    // Being exposed does not mean being painted, hence the second wait. create() has replaced
    // Exam, so a flag left by an earlier program does not end it too soon.
    return QTest::qWaitFor([] { return Exam.FirstPaintDone; });
}

void ProgramFixture::stop()
{
    program.reset();
    form = nullptr;
}

bool ProgramFixture::setClientSize(int w, int h)
{
    QWidget *client = form->centralWidget();
    // Keeps the difference between window and client area: a 640 × 480 window with a 640 × 450
    // client, asked for 800 × 600, becomes 800 × 630. Needs create() first, as `form` is null
    // until then.
    form->resize(form->width() + w - client->width(), form->height() + h - client->height());
    return QTest::qWaitFor([&] { return client->size() == QSize(w, h); });
}

QString MissingDeclaredFonts()
{
    static const struct {
        const char *family;
        const char *package;
    } declared[] = {
        {"Liberation Sans", "fonts-liberation"},
        {"Liberation Serif", "fonts-liberation"},
        {"Liberation Mono", "fonts-liberation"},
        {"DejaVu Sans", "fonts-dejavu-core"},
    };
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const auto &font : declared) {
        if (!installed.contains(QLatin1String(font.family)))
            missing << QStringLiteral("%1 (%2)").arg(QLatin1String(font.family),
                                                     QLatin1String(font.package));
    }
    if (missing.isEmpty())
        return {};
    // With one font missing this reads "needs the declared fonts, and DejaVu Sans
    // (fonts-dejavu-core) is not installed here"; with more, they are joined by commas and
    // followed by "are".
    return QStringLiteral("needs the declared fonts, and %1 not installed here")
        .arg(missing.join(QStringLiteral(", ")) +
             (missing.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")));
}

QString MissingProgram(const QString &program, const char *package)
{
    if (!QStandardPaths::findExecutable(program).isEmpty())
        return {};
    return QStringLiteral("needs %1 (%2), which is not installed here")
        .arg(program, QLatin1String(package));
}

QString MissingSvgPlugins()
{
    // Looked for as files: loading them here would load them for suites that
    // check what the start loads.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        // One library path that has the icon engine is enough.
        if (QFileInfo::exists(folder + QStringLiteral("/iconengines/libqsvgicon.so")))
            return {};
    }
    return QStringLiteral(
        "needs Qt's SVG plug-ins (qt6-svg-plugins, before Qt 6.7.2-5 in libqt6svg6), "
        "which are not installed here");
}
