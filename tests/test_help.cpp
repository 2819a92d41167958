/*
 * Drives the help pages, the about box and the browser launcher through the real main window.
 * ProgramFixture starts the program with a seam that records opened addresses, messages and
 * questions and gives preset answers, so most tests press a key or trigger a menu item and then
 * compare what was recorded. One test puts the real launcher behind the seam and lets a shell
 * script play xdg-open. The last tests read the help pages from the source tree and hold them
 * against typesetting rules and against texts the program produces.
 */
#include "about/about_box.h"
#include "about/help.h"
#include "app/answer.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "numbers/roman.h"
#include "numbers/words.h"
#include "platform/launch.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "test_support.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <cerrno>
#include <csignal>

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parentDirectory_data();
    void parentDirectory();
    void f1OpensTheMainPage_data();
    void f1OpensTheMainPage();
    void menuOpensTheMainPage();
    void f1InTheSettingsDialogOpensItsPage();
    void f1WhileTypingKeepsTheAnswer();
    void noPagesInstalledDoesNothing();
    void failingBrowserIsReportedOnce();
    void launcherExitStatusIsSeen_data();
    void launcherExitStatusIsSeen();
    void aboutBoxIsOneModelessBox();
    void pagesKeepShortWordsWithTheNext_data();
    void pagesKeepShortWordsWithTheNext();
    void aboutLinksOpenInTheBrowserAndMail();
    void teachersSectionQuotesWhatThePupilSees();
    void settingsPageSaysWhoDoesWhat();

private:
    void installPages();
    QString helpRoot() const
    {
        // ParentDirectory keeps the final slash, so "Help" is appended directly: a program in
        // /opt/Apps/Kalko/ has its pages in /opt/Apps/Help.
        return ParentDirectory(ProgramDirectory()) + QStringLiteral("Help");
    }
    QString mainPage() const { return helpRoot() + QStringLiteral("/Darid/Kalko/index.htm"); }
    QString settingsPage() const
    {
        return helpRoot() + QStringLiteral("/Darid/Kalko/Nastaveni/index.htm");
    }
    // Made anew in init() and destroyed in cleanup(), so the recorded lists start empty for every
    // row.
    std::unique_ptr<ProgramFixture> fx;
};

void TestHelp::initTestCase() { PrepareTestApplication(); }

void TestHelp::installPages()
{
    for (const QString &page : {mainPage(), settingsPage()}) {
        QDir().mkpath(QFileInfo(page).path());
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<!DOCTYPE html><title>test</title>");
    }
}

void TestHelp::init()
{
    installPages();
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
}

void TestHelp::cleanup()
{
    // The program goes first, and then the whole Help directory, so that no page is left over for
    // the next test.
    fx.reset();
    QDir(helpRoot()).removeRecursively();
}

void TestHelp::parentDirectory_data()
{
    // One final slash is dropped, then everything after the last remaining slash.
    // "/opt/Apps/Kalko/" becomes "/opt/Apps/"; "/opt/Apps//" loses just its second slash; "/" and
    // a bare name have nothing left and give an empty text.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("final slash") << "/opt/Apps/Kalko/"
                                 << "/opt/Apps/";
    QTest::newRow("no final slash") << "/opt/Apps/Kalko"
                                    << "/opt/Apps/";
    QTest::newRow("below the root") << "/Kalko/"
                                    << "/";
    QTest::newRow("the root") << "/"
                              << "";
    QTest::newRow("a bare name") << "Kalko"
                                 << "";
    QTest::newRow("only the final slash") << "Kalko/"
                                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("two final slashes") << "/opt/Apps//"
                                       << "/opt/Apps/";
}

void TestHelp::parentDirectory()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(ParentDirectory(path), parent);
}

void TestHelp::f1OpensTheMainPage_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F1") << int(Qt::NoModifier);
    QTest::newRow("Shift+F1") << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+F1") << int(Qt::ControlModifier);
    QTest::newRow("Alt+F1") << int(Qt::AltModifier);
}

void TestHelp::f1OpensTheMainPage()
{
    QFETCH(int, modifiers);
    QTest::keyClick(fx->form, Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
    // Comparing the whole list also shows that the page was opened exactly once.
    QCOMPARE(fx->seam.opened, QList<QUrl>{QUrl::fromLocalFile(mainPage())});
    QVERIFY(fx->seam.messages.isEmpty());
}

void TestHelp::menuOpensTheMainPage()
{
    fx->form->findChild<QAction *>("NA1")->trigger();
    QCOMPARE(fx->seam.opened, QList<QUrl>{QUrl::fromLocalFile(mainPage())});
}

void TestHelp::f1InTheSettingsDialogOpensItsPage()
{
    fx->form->NSClick();
    TForm2 *dialog = fx->program->Form2.get();
    // F1 is pressed once in a field of the dialog and once, with Shift, on the dialog itself. Both
    // must lead to the settings page and not to the main one.
    QTest::keyClick(dialog->SpinEdit1, Qt::Key_F1);
    QTest::keyClick(dialog, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(fx->seam.opened, (QList<QUrl>{QUrl::fromLocalFile(settingsPage()),
                                           QUrl::fromLocalFile(settingsPage())}));
}

void TestHelp::f1WhileTypingKeepsTheAnswer()
{
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    auto *edit = fx->form->findChild<QLineEdit *>("Edit1");
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("4"));
    // F1 comes between two digits: it must neither clear the field nor take the focus, so that 4
    // and 2 still join to 42.
    QTest::keyClick(edit, Qt::Key_F1);
    QTest::keyClicks(edit, QStringLiteral("2"));
    QCOMPARE(edit->text(), QStringLiteral("42"));
    QCOMPARE(fx->seam.opened.size(), 1); // once, though the key passed on to the window
}

void TestHelp::noPagesInstalledDoesNothing()
{
    // Takes away what init() has just installed. Every way to the help is then tried, and each
    // must stay silent: no address, no message, no error.
    QDir(helpRoot()).removeRecursively();
    QTest::keyClick(fx->form, Qt::Key_F1);
    fx->form->NA1Click();
    fx->form->NSClick();
    QTest::keyClick(fx->program->Form2.get(), Qt::Key_F1);
    QVERIFY(fx->seam.opened.isEmpty());
    QVERIFY(fx->seam.messages.isEmpty());
    QVERIFY(fx->seam.errors.isEmpty());
}

void TestHelp::failingBrowserIsReportedOnce()
{
    // Makes the seam report that opening failed. The key is sent to the edit field, from where it
    // can travel on to the window, so a second handler would show up as a second message.
    fx->seam.openAnswer = false;
    QTest::keyClick(fx->form->findChild<QLineEdit *>("Edit1"), Qt::Key_F1);
    QCOMPARE(fx->seam.messages, QStringList{QStringLiteral("No web browser is installed.")});
    QVERIFY(fx->seam.errors.isEmpty());
}

void TestHelp::launcherExitStatusIsSeen_data()
{
    QTest::addColumn<QString>("ending"); // how the stand-in xdg-open ends; empty: none installed
    QTest::addColumn<bool>("reported");
    QTest::newRow("opened") << "exit 0" << false;
    QTest::newRow("no browser") << "exit 3" << true;
    QTest::newRow("action failed") << "exit 4" << true;
    // The shell kills itself, so the launcher ends by a signal and leaves no exit status. This
    // must count as a failure too.
    QTest::newRow("killed") << "kill -KILL $$" << true;
    QTest::newRow("no launcher at all") << "" << true;
}

// The real launcher with a stand-in xdg-open that waits until the test lets
// it end: the window must not wait for it, and its failure must be shown.
void TestHelp::launcherExitStatusIsSeen()
{
    QFETCH(QString, ending);
    QFETCH(bool, reported);
    // Declared before the guard below and so destroyed after it: the guard can still create its
    // file in the directory.
    QTemporaryDir stub;
    QVERIFY(stub.isValid());
    const QString dir = stub.path();
    // Without an ending no script is written, and the search for xdg-open finds nothing.
    if (!ending.isEmpty()) {
        QFile script(dir + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Both arguments are filled in by a single arg() call, so a percent sign in the directory
        // name is not taken for a placeholder. The loop waits for the file "go" for at most 200 x
        // 0.05 s, about ten seconds, and then the script ends by itself.
        script.write(
            QStringLiteral(
                "#!/bin/sh\n"
                // whole or not at all: the test reads it once it is there
                "printf '%s\\n' \"$1\" > '%1/asked.part'\n"
                // the signals it was started with ignoring
                "sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > '%1/ignored'\n"
                "mv '%1/asked.part' '%1/asked'\n"
                "i=0\n"
                "while [ ! -e '%1/go' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                ": > '%1/ended'\n"
                "%2\n")
                .arg(dir, ending)
                .toUtf8());
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    // Let the launcher end whatever happens here, so that none is left
    // running into the next case.
    const auto letGo = qScopeGuard(
        [&dir] { QFile(dir + QStringLiteral("/go")).open(QIODevice::WriteOnly); });
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (ending.isEmpty() ? dir : dir + QLatin1Char(':') + path).toLocal8Bit());
    // From here on the seam passes the address to the real launcher, so it is started as in normal
    // use.
    fx->seam.openVia = LaunchUrl;
    QTest::keyClick(fx->form, Qt::Key_F1);
    // The key press is handled before keyClick returns, so the changed path is needed only for
    // that one call.
    qputenv("PATH", path);

    // "ended" appears only after "go" exists or the ten seconds are over. If it is there already,
    // the key press did not return until the script had finished.
    QVERIFY2(!QFile::exists(dir + QStringLiteral("/ended")), "the window waited for the launcher");
    if (!ending.isEmpty()) {
        // The script is still waiting, so its outcome cannot be known and no message may have
        // appeared. Without a launcher the failure can show at once, which is why that case skips
        // this block.
        QVERIFY(fx->seam.messages.isEmpty());
        QTRY_VERIFY(QFile::exists(dir + QStringLiteral("/asked")));
        QFile asked(dir + QStringLiteral("/asked"));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(asked.readAll()).trimmed(),
                 QUrl::fromLocalFile(mainPage()).toString());
        // The program ignores the file-size signal; what it starts does not.
        QFile ignored(dir + QStringLiteral("/ignored"));
        QVERIFY(ignored.open(QIODevice::ReadOnly));
        bool read = false;
        // The kernel writes the ignored signals as a hexadecimal mask in which signal n has bit n
        // - 1. Where SIGXFSZ is 25, that is bit 24, or 1000000 in hexadecimal.
        const qulonglong mask = ignored.readAll().trimmed().toULongLong(&read, 16);
        QVERIFY(read);
        QCOMPARE(mask & (1ULL << (SIGXFSZ - 1)), 0ULL);
        // Opening the file for writing creates it, which is all the script waits for.
        QFile(dir + QStringLiteral("/go")).open(QIODevice::WriteOnly);
    }
    // First wait until no launcher runs, then handle pending events, so that a report still in the
    // queue arrives before the messages are counted. Without this a late message would be missed,
    // and the rows that expect none would pass for the wrong reason.
    QTRY_VERIFY(!LaunchersRunning());
    QCoreApplication::processEvents();
    QCOMPARE(fx->seam.messages, reported
                                    ? QStringList{QStringLiteral("No web browser is installed.")}
                                    : QStringList{});
}

void TestHelp::aboutBoxIsOneModelessBox()
{
    // Nothing of it is made before it is asked for.
    QVERIFY(!fx->program->aboutBoxMade());
    // This call makes the box, so the question whether it has been made must come before it.
    // Making it does not show it.
    TAboutBox *box = &fx->program->aboutBox();
    QVERIFY(!box->isVisible());
    QAction *about = fx->form->findChild<QAction *>("NA2");
    // Triggered twice on purpose: the second time must bring up the same box and not another one,
    // which the count below confirms.
    about->trigger();
    about->trigger();
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    // It belongs to the main window, on every platform.
    QCOMPARE(box->windowHandle()->transientParent(), fx->form->windowHandle());
    int boxes = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        boxes += qobject_cast<TAboutBox *>(w) && w->isVisible();
    QCOMPARE(boxes, 1);
    QCOMPARE(box->windowTitle(), QStringLiteral("O programu..."));
    QCOMPARE(box->ProductName->text(), QStringLiteral("Kalko"));
    QCOMPARE(box->Version->text(), QStringLiteral("Verze     " KALKO_VERSION));
    // The main window stays usable: nothing modal blocks it, and its keys work.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(Exam.TestRunning);
    // OK only hides the box. The object lives on, so the pointer stays valid and the menu can show
    // it again.
    QTest::mouseClick(box->OKButton, Qt::LeftButton);
    QVERIFY(!box->isVisible());
    about->trigger();
    QVERIFY(box->isVisible());
}

void TestHelp::aboutLinksOpenInTheBrowserAndMail()
{
    fx->form->NA2Click();
    TAboutBox *box = &fx->program->aboutBox();
    fx->seam.openAnswer = false; // failures are not reported
    QTest::mouseClick(box->WWW, Qt::LeftButton);
    QTest::mouseClick(box->Mail, Qt::LeftButton);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(fx->seam.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.korvel.example/")),
                                           QUrl(QStringLiteral("mailto:kalko@korvel.example"))}));
    QVERIFY(fx->seam.messages.isEmpty());
}

void TestHelp::pagesKeepShortWordsWithTheNext_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("main page") << QStringLiteral(KALKO_HELP_SOURCE "/Darid/Kalko/index.htm");
    QTest::newRow("settings page")
        << QStringLiteral(KALKO_HELP_SOURCE "/Darid/Kalko/Nastaveni/index.htm");
}

// Czech typesetting: a one-letter preposition or conjunction never ends a
// line, large numbers are grouped by threes with a no-break space, a number
// keeps its % sign and the "až" of a range, a division example its colon,
// and a path its spaces.
void TestHelp::pagesKeepShortWordsWithTheNext()
{
    QFETCH(QString, page);
    QFile file(page);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
    QString text = QString::fromUtf8(file.readAll());
    const qsizetype body = text.indexOf(QLatin1String("<body>"));
    // indexOf gives -1 when the tag is absent. What stands before the body, such as the title, is
    // not typeset text and is left out below.
    QVERIFY(body > 0);
    QStringList found;
    // A path is one unit: a space inside it must not break the line.
    const QRegularExpression code(QStringLiteral("<code>([^<]*)</code>"));
    // Paths are checked while the markup is still in place, since the <code> tags mark where they
    // begin and end. A no-break space is written there as an entity and does not match the blanks
    // searched for.
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const QString path = it.next().captured(1);
        if (path.contains(QRegularExpression(QStringLiteral("[ \\t\\n]"))))
            found << path;
    }
    // Key names such as Ctrl+K are no words.
    text = text.mid(body)
               .replace(QRegularExpression(QStringLiteral("<kbd>[^<]*</kbd>")),
                        QStringLiteral("Ctrl"))
               .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
               .replace(QLatin1String("&nbsp;"), QStringLiteral("\u00a0"));
    // The patterns run on text without tags, in which each entity has become U+00A0. That
    // character is not in the classes of blanks, so "k&nbsp;domu" passes and "k domu" is reported.
    // Tags were removed without leaving a space, so a short word at the end of an emphasised part
    // is found as well.
    const QRegularExpression faults(QStringLiteral(
        "(?<![\\p{L}\\p{N}])[ksvzouaiKSVZOUAI][ \\t\\n]" // a short word, then a breaking space
        "|\\d{5,}"                                       // 10000 written ungrouped
        "|\\d[ \\n]\\d{3}(?!\\d)"                        // 44 500 grouped by a breaking space
        "|\\d[ \\t\\n]%"                                 // 80 % parted from its number
        "|\\d[ \\t\\n]až(?!\\p{L})"                      // 1 až 3998 broken after the 1
        "|[ \\t\\n]:|\u00a0:[ \\t\\n]"));                // −17 : 5 broken around the sign
    for (auto it = faults.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Shows up to 12 characters on either side of the match, so that the place can be found in
        // the page. The start is held at 0 for a match near the beginning.
        found << text.mid(std::max<qsizetype>(0, m.capturedStart() - 12), m.capturedLength() + 24)
                     .simplified();
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(" | "))));
}

void TestHelp::teachersSectionQuotesWhatThePupilSees()
{
    QFile file(QStringLiteral(KALKO_HELP_SOURCE "/Darid/Kalko/index.htm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Tags go, and line breaks and no-break spaces become single plain spaces, so the quotes match
    // however the page is wrapped.
    const QString page = QString::fromUtf8(file.readAll())
                             .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                             .replace(QLatin1String("&nbsp;"), QStringLiteral(" "))
                             .simplified();

    // The teacher reads what the program itself writes: each quote is made
    // by the program here, so a help page that drifts from it fails.
    QStringList quotes{QStringLiteral("Například 49 je IL")};
    for (int n : {49, 99, 490, 499, 990, 999})
        quotes << QStringLiteral("%1 je %2").arg(n).arg(RomanNumeral(n));
    // The quotes follow the page's typography: -1 is written with a true minus sign and not a
    // hyphen, and only 100 is followed by "je". The words are trimmed because the quotation marks
    // on the page enclose them directly.
    for (int n : {100, 300, 500, 21, -1, 1}) {
        quotes << QStringLiteral("%1%2 „%3“")
                      .arg(n < 0 ? QStringLiteral("−%1").arg(-n) : QString::number(n),
                           n == 100 ? QStringLiteral(" je") : QString(),
                           NumberInWords(n).trimmed());
    }
    // Every box that stays English is named, in quotes, with the full stop
    // the error box adds.
    quotes << QStringLiteral("„%1.“").arg(NotAnIntegerMessage(QStringLiteral("5-")));
    for (int error : {EACCES, ENOSPC, ENOENT, ENOTDIR, EMFILE})
        quotes << QStringLiteral("„%1.“").arg(IoErrorText(error));
    // These four are written out here and not fetched from the program, so a change in their
    // wording has to be made here as well.
    quotes << QStringLiteral("„Read beyond end of file.“")
           << QStringLiteral("„Failed to set data for 'KalkoIni'“")
           << QStringLiteral("„Invalid data type for 'KalkoIni'“")
           << QStringLiteral("„Printer selected is not valid.“");
    // Opening is made to fail so that the program itself supplies the text of its message.
    fx->seam.openAnswer = false;
    QTest::keyClick(fx->form, Qt::Key_F1);
    QCOMPARE(fx->seam.messages.size(), 1);
    quotes << QStringLiteral("„%1“").arg(fx->seam.messages.first());

    fx->seam.confirmAnswer = false;
    fx->form->close();
    QCOMPARE(fx->seam.questions.size(), 1);
    // The seam stores a question as title and text joined by "|". The page quotes the two
    // separately, so they are split here.
    const QStringList question = fx->seam.questions.first().split(QLatin1Char('|'));
    quotes << QStringLiteral("okno „%1“").arg(question.at(0))
           << QStringLiteral("„%1“").arg(question.at(1)) << QStringLiteral("„Yes“ (skončit)")
           << QStringLiteral("„No“ (pokračovat)");

    // This handler fills the two labels; the page quotes them as one sentence with a single space
    // between them.
    fx->form->ZK1Click();
    quotes << QStringLiteral("„%1 %2“").arg(
        fx->form->findChild<QLabel *>(QStringLiteral("Label1"))->text().trimmed(),
        fx->form->findChild<QLabel *>(QStringLiteral("Label2"))->text());

    QStringList missing;
    for (const QString &quote : quotes) {
        // The quote must appear letter for letter. All the missing ones are gathered first, so
        // that one run lists everything the page lacks.
        if (!page.contains(quote))
            missing << quote;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(" | "))));
}

// The program reports and rewrites, the file does neither.
void TestHelp::settingsPageSaysWhoDoesWhat()
{
    QFile file(QStringLiteral(KALKO_HELP_SOURCE "/Darid/Kalko/Nastaveni/index.htm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll())
                             .remove(QRegularExpression(QStringLiteral("<[^>]*>")))
                             .replace(QLatin1String("&nbsp;"), QStringLiteral(" "))
                             .simplified();
    // Whole sentences are searched for, punctuation included, so any rewording of the settings
    // page must be repeated here.
    for (const char *sentence :
         {"U souboru, který správce nastavil jen pro čtení, program při spuštění ohlásí „File "
          "access denied.“ a při ukončení ho nepřepíše.",
          "Soubor ve vlastní složce uživatele zůstává jeho."})
        QVERIFY2(page.contains(QString::fromUtf8(sentence)), sentence);
}

// Real windows are shown, so this main creates a full QApplication, unlike tests that do without
// widgets.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
