#include "app/answer.h"
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "results/printout.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

// The program's boxes and Qt's own dialogs as the program really opens them:
// the real seam, with Qt's Czech translation loaded, answered from the event
// loop by keys as a person would answer them. Run at scale 1 and 2.
namespace {

// What a window showed: caption, every text in it, the texts that do not fit
// their place, and for a message box its icon and buttons.
struct Seen {
    bool shown = false;
    QString caption;
    QString text;
    QStringList texts;
    QStringList cutOff;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    bool outlivedItsKey = false; // still up after the key that answers it
    int width = 0;
    int captionNeeds = 0; // the width at which a title bar shows the caption whole
};

QString plain(QString text) { return text.remove(QLatin1Char('&')); }

bool fits(const QWidget *w, const QString &text)
{
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        return label->minimumSizeHint().width() <= label->width();
    }
    // A button's text needs its style's margins: what the button asks for.
    if (qobject_cast<const QAbstractButton *>(w))
        return w->sizeHint().width() <= w->width();
    return w->fontMetrics().horizontalAdvance(plain(text)) <= w->width();
}

Seen look(QWidget *window)
{
    Seen seen;
    seen.shown = true;
    seen.caption = window->windowTitle();
    // A title bar holds an icon and three buttons besides the caption, in
    // bold type, each about as wide as the bar is high: at least a line and
    // its padding, or the window manager's frame above the window where
    // that is higher.
    seen.width = window->width();
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int frameTop = window->geometry().y() - window->frameGeometry().y();
    const int bar = std::max(frameTop, title.height() + 6);
    seen.captionNeeds = title.horizontalAdvance(seen.caption) + 6 * bar;
    auto note = [&seen](const QWidget *w, const QString &text) {
        if (text.isEmpty() || !w->isVisible())
            return;
        seen.texts << text;
        if (!fits(w, text))
            seen.cutOff << text;
    };
    for (const QLabel *l : window->findChildren<QLabel *>())
        note(l, l->text());
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        note(b, b->text());
    for (const QGroupBox *g : window->findChildren<QGroupBox *>()) {
        if (g->isVisible())
            seen.texts << g->title();
    }
    for (const QTabBar *t : window->findChildren<QTabBar *>()) {
        for (int i = 0; i < t->count(); ++i)
            seen.texts << t->tabText(i);
    }
    // What a drop-down offers, a number field shows and a tooltip says.
    for (const QComboBox *c : window->findChildren<QComboBox *>()) {
        if (!c->isVisible())
            continue;
        for (int i = 0; i < c->count(); ++i)
            seen.texts << c->itemText(i);
    }
    for (const QAbstractSpinBox *s : window->findChildren<QAbstractSpinBox *>()) {
        if (s->isVisible())
            seen.texts << s->text();
    }
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisible() && !w->toolTip().isEmpty())
            seen.texts << w->toolTip();
    }
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        for (const QAction *a : menu->actions()) {
            if (!a->isSeparator())
                seen.texts << a->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        if (box->escapeButton())
            seen.escapeButton = box->escapeButton()->text();
    }
    return seen;
}

// What is done with a window once it has been looked at.
using Answer = std::function<void(QWidget *, Seen &)>;

Answer pressing(Qt::Key key)
{
    return [key](QWidget *w, Seen &) {
        QWidget *target = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(target, key);
    };
}

// Looks at the next modal window or menu once it is up (not `under`, the one
// it is opened from), then answers it. A window that never answers is closed
// after a while, so a fault fails the test instead of hanging it.
class Answerer : public QObject {
public:
    Answerer(Qt::Key key, Seen &record) : Answerer(pressing(key), record) {}
    Answerer(Answer giving, Seen &record, const QWidget *below = nullptr)
        : answer(std::move(giving)), seen(record), under(below)
    {
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, &Answerer::tryAnswer);
        poll.start();
        watchdog.start();
    }

private:
    void tryAnswer()
    {
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == under) {
            if (watchdog.hasExpired(10000))
                poll.stop();
            return;
        }
        if (!seen.shown) {
            // Looked at once it is on the screen and laid out: on a busy
            // machine the first poll can come before the window system has
            // shown it at its size.
            const bool onScreen = w->windowHandle() && w->windowHandle()->isExposed();
            if (!onScreen && !watchdog.hasExpired(5000))
                return;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            seen = look(w);
            shoot(w);
            // The answer may open windows of its own, answered by others.
            poll.stop();
            answer(w, seen);
            poll.start();
            return;
        }
        // Still up after its answer: close it, the test fails.
        seen.outlivedItsKey = true;
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    }

    // KALKO_SHOTS names a folder for a picture of each window, to look at.
    static void shoot(QWidget *w)
    {
        const QString folder = qEnvironmentVariable("KALKO_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        w->grab().save(
            QStringLiteral("%1/%2-%3x.png").arg(folder, name).arg(w->devicePixelRatioF()));
    }

    Answer answer;
    Seen &seen;
    const QWidget *under;
    QTimer poll;
    QElapsedTimer watchdog;
};

void lookFurther(Seen &seen, const Seen &more)
{
    seen.texts << more.texts;
    seen.cutOff << more.cutOff;
}

// Every page of the window's tabs, each looked at while it is shown.
void lookAtEveryTab(QWidget *w, Seen &seen)
{
    for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            lookFurther(seen, look(w));
        }
    }
}

// Opens the window `button` opens from `w`, looks at it (every tab) and
// closes it by Escape.
void lookThrough(QWidget *w, QAbstractButton *button, Seen &seen)
{
    QVERIFY(button);
    Seen further;
    {
        Answerer answerer(
            [](QWidget *opened, Seen &s) {
                lookAtEveryTab(opened, s);
                pressing(Qt::Key_Escape)(opened, s);
            },
            further, w);
        button->click(); // returns when the window is closed
    }
    QVERIFY2(further.shown, qPrintable(button->objectName()));
    QVERIFY(!further.outlivedItsKey);
    lookFurther(seen, further);
}

// The print dialog with its options shown on every tab, its printer's
// properties and, for printing to a file (there on every machine), the
// output file's chooser.
void lookThroughPrintDialog(QWidget *w, Seen &seen)
{
    auto *printers = w->findChild<QComboBox *>(QStringLiteral("printers"));
    QVERIFY(printers);
    printers->setCurrentIndex(printers->count() - 1);
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (b->text().endsWith(QLatin1String(">>")))
            b->click();
    }
    lookAtEveryTab(w, seen);
    lookThrough(w, w->findChild<QPushButton *>(QStringLiteral("properties")), seen);
    lookThrough(w, w->findChild<QToolButton *>(QStringLiteral("fileBrowser")), seen);
    pressing(Qt::Key_Escape)(w, seen);
}

// The colour dialog while it picks a colour from the screen, then closed.
void lookThroughScreenPicker(QWidget *w, Seen &seen)
{
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (plain(b->text()) == QLatin1String("Zvolit barvu obrazovky"))
            b->click();
    }
    lookFurther(seen, look(w));
    QTest::keyClick(w, Qt::Key_Escape); // ends the picking
    pressing(Qt::Key_Escape)(w, seen);
}

} // namespace

class TestRealSeam : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void boxesKeepTheirPrescribedTexts_data();
    void boxesKeepTheirPrescribedTexts();
    void standardWindowsSpeakCzech_data();
    void standardWindowsSpeakCzech();
    void facesAreProportional_data();
    void facesAreProportional();

private:
    std::unique_ptr<ProgramFixture> fx;
};

void TestRealSeam::initTestCase()
{
    PrepareTestApplication();
    KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
    // A run that asks for a dark desktop theme must get it: a theme that did
    // not load would test the light desktop again and pass.
    if (qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"))) {
        const QPalette desktop = QApplication::palette();
        QVERIFY2(desktop.window().color().lightness() < desktop.windowText().color().lightness(),
                 "the desktop's dark theme is not in effect");
    }
}

void TestRealSeam::init()
{
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
    // The fixture's stand-in goes; the desktop's own boxes answer.
    Seam::setInstance(nullptr);
}

void TestRealSeam::cleanup()
{
    Seam::setInstance(&fx->seam);
    fx.reset();
}

enum class Box { AnswerError, Error, Message, Closing };

void TestRealSeam::boxesKeepTheirPrescribedTexts_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("typed"); // the answer, for an answer's error box
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("escapeButton");
    QTest::addColumn<bool>("closed");

    const QStringList ok{QStringLiteral("OK")};
    const QStringList yesNo{QStringLiteral("&Yes"), QStringLiteral("&No")};
    const QString bad = QStringLiteral("'5-' is not a valid integer value.");
    const QString question = QStringLiteral("Opravdu si přeješ skončit?");
    const QString none;
    QTest::newRow("error box, Enter") << Box::AnswerError << "5-" << Qt::Key_Return << "Kalko"
                                      << bad << QMessageBox::Critical << ok << "OK"
                                      << "OK" << false;
    QTest::newRow("error box, Escape") << Box::AnswerError << "5-" << Qt::Key_Escape << "Kalko"
                                       << bad << QMessageBox::Critical << ok << "OK"
                                       << "OK" << false;
    // However long the answer, its box stays one that can be read.
    QTest::newRow("error box, five million digits")
        << Box::AnswerError << QString(5'000'000, QLatin1Char('7')) << Qt::Key_Return << "Kalko"
        << QStringLiteral("'%1…' is not a valid integer value.").arg(QString(40, QLatin1Char('7')))
        << QMessageBox::Critical << ok << "OK"
        << "OK" << false;
    // A short text, and the caption still shows whole.
    QTest::newRow("narrow error box") << Box::Error << none << Qt::Key_Return << "Kalko"
                                      << "Disk full." << QMessageBox::Critical << ok << "OK"
                                      << "OK" << false;
    QTest::newRow("message box") << Box::Message << none << Qt::Key_Return << "Kalko"
                                 << "No web browser is installed." << QMessageBox::NoIcon << ok
                                 << "OK"
                                 << "OK" << false;
    QTest::newRow("closing, Enter is Yes") << Box::Closing << none << Qt::Key_Return << "Confirm"
                                           << question << QMessageBox::Question << yesNo << "&Yes"
                                           << "&No" << true;
    QTest::newRow("closing, Escape is No") << Box::Closing << none << Qt::Key_Escape << "Confirm"
                                           << question << QMessageBox::Question << yesNo << "&Yes"
                                           << "&No" << false;
}

void TestRealSeam::boxesKeepTheirPrescribedTexts()
{
    QFETCH(Box, box);
    QFETCH(QString, typed);
    QFETCH(Qt::Key, key);
    TForm1 *form = fx->form;
    QSignalSpy closed(form, &TForm1::closed);
    Seen seen;
    {
        Answerer answerer(key, seen);
        switch (box) {
        case Box::AnswerError: {
            form->ZK1Click();
            auto *edit = form->findChild<AnswerEdit *>("Edit1");
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
            break;
        }
        case Box::Error:
            ShowError(QStringLiteral("Disk full"));
            break;
        case Box::Message:
            Seam::instance().messageBox(QStringLiteral("No web browser is installed."));
            break;
        case Box::Closing:
            form->close();
            break;
        }
    }
    QVERIFY(seen.shown);
    QVERIFY(!seen.outlivedItsKey);
    QTEST(seen.caption, "caption");
    QTEST(seen.text, "text");
    QTEST(seen.icon, "icon");
    QTEST(seen.buttons, "buttons");
    QTEST(seen.defaultButton, "defaultButton");
    QTEST(seen.escapeButton, "escapeButton");
    QVERIFY2(seen.cutOff.isEmpty(), qPrintable(seen.cutOff.join(u'|')));
    QVERIFY2(seen.width >= seen.captionNeeds,
             qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(seen.captionNeeds)));
    QTEST(!closed.isEmpty(), "closed");
    if (box == Box::AnswerError) // the answer waits to be corrected
        QCOMPARE(form->findChild<AnswerEdit *>("Edit1")->text(), typed.left(LongestAnswer));
}

enum class Window { ColourPicker, FontPicker, PrintDialog, AnswerMenu };

void TestRealSeam::standardWindowsSpeakCzech_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("czech");
    QTest::addColumn<QStringList>("english");
    // Qt's own Czech where it says something else than the English means.
    QTest::addColumn<QStringList>("faulty");

    // With its screen picker's hint, the cursor at 700, 300.
    QTest::newRow("colour picker")
        << Window::ColourPicker << "Vybrat barvu"
        << QStringList{"Základní &barvy",
                       "&Přidat k uživatelem stanoveným barvám",
                       "&Uživatelem stanovené barvy",
                       "OK",
                       "Zrušit",
                       "Kurzor na 700, 300\nZrušíte klávesou Esc"}
        << QStringList{"&Basic colors", "&Add to Custom Colors", "Cancel", "&Pick Screen Color"}
        << QStringList{"Storno", "Ukazovátko na 700, 300\nStiskněte Esc pro zrušení"};
    QTest::newRow("font picker")
        << Window::FontPicker << "Vybrat písmo"
        << QStringList{"&Rodina písma", "Řez pís&ma",  "&Velikost",    "Efekty",      "Vzorek",
                       "Pře&škrtnout",  "&Podtrhnout", "Vietnamské",   "OK",          "Zrušit",
                       "Tána",          "Dévanágarí",  "Gurmukhí",     "Gudžarátské", "Urijské",
                       "Telugské",      "Kannadské",   "Malajálamské", "Barmské",     "Symbolové"}
        << QStringList{"&Font",      "Font st&yle", "&Size",      "Effects", "Sample",
                       "Stri&keout", "&Underline",  "Vietnamese", "Cancel",  "Thaana",
                       "Devanagari", "Gurmukhi",    "Gujarati",   "Oriya",   "Telugu",
                       "Kannada",    "Malayalam",   "Myanmar",    "Symbol"}
        << QStringList{"&Sada písma", "Větnamské", "Storno"};
    // With its options, its printer's properties and the output file's
    // chooser; the page set-up's numbers Czech under the C locale too.
    QTest::newRow("print dialog")
        << Window::PrintDialog << "Tisk"
        << QStringList{"&Tisk",
                       "Zrušit",
                       "V&olby >>",
                       "V&olby <<",
                       "Počet exemplářů",
                       "Obrácené pořadí",
                       "Strany",
                       "Rozsah tisku",
                       "Kompletovat",
                       "Soubor PDF",
                       "Zadejte čísla stran nebo rozsahy oddělené čárkou; rozsah tvoří dvě čísla "
                       "spojená spojovníkem. Např. 3, 5-7, 9.",
                       "Oboustranný tisk",
                       "Vypnuto",
                       "Vazba na delší straně",
                       "Vazba na kratší straně",
                       "&Vlastnosti",
                       "Strana",
                       "Pokročilé",
                       "Velikost papíru:",
                       "Orientace",
                       "3,53 mm",
                       "Třetí směna (00:00 až 07:59)",
                       "Hledat v:",
                       "Název &souboru:",
                       "&Uložit"}
        << QStringList{"&Print",
                       "Cancel",
                       "&Options >>",
                       "Print",
                       "Copies",
                       "Options",
                       "Pages",
                       "Double Sided Printing",
                       "Off",
                       "Long side binding",
                       "Short side binding",
                       "&Properties",
                       "Page",
                       "Advanced",
                       "Look in:",
                       "File &name:",
                       "&Save"}
        << QStringList{"Stránky",
                       "Tisk oblasti",
                       "Srovnat",
                       "Zapsat soubor PDF",
                       "Zadejte stránky nebo rozsahy oddělené čárkami. Rozsah jsou dvě čísla "
                       "spojená pomlčkou. Např. 3,5-7,9 vytiskne stránky 3, 5, 6, 7 a 9.",
                       "Velikost stran:",
                       "Zaměření",
                       "3,53mm",
                       "3.53 mm",
                       "3.53mm",
                       "Třetí směna (10:00 až 07:59)",
                       "Storno",
                       "&Nastavení >>",
                       "&Nastavení << ",
                       "Obrácený",
                       "Rozsah tvoří čísla stran a úseky spojené spojovníkem. Např. 3, 5-7, 9 "
                       "vytiskne strany 3, 5, 6, 7 a 9."};
    QTest::newRow("answer box menu")
        << Window::AnswerMenu << QString() << QStringList{"&Zpět", "&Vložit", "Vybrat vše"}
        << QStringList{"&Undo", "&Paste", "Select All"} << QStringList();
}

void TestRealSeam::standardWindowsSpeakCzech()
{
    QFETCH(Window, window);
    QFETCH(QStringList, czech);
    QFETCH(QStringList, english);
    QFETCH(QStringList, faulty);
    TForm1 *form = fx->form;
    TForm2 *dialog = fx->program->Form2.get();
    // Czech whatever the locale: the C locale's numbers differ from Czech.
    const QLocale locale;
    QLocale::setDefault(QLocale::c());
    const auto restore = qScopeGuard([&locale] { QLocale::setDefault(locale); });
    QCursor::setPos(700, 300);
    Seen seen;
    {
        const Answer answer = window == Window::PrintDialog    ? Answer(lookThroughPrintDialog)
                              : window == Window::ColourPicker ? Answer(lookThroughScreenPicker)
                                                               : pressing(Qt::Key_Escape);
        Answerer answerer(answer, seen);
        switch (window) {
        case Window::ColourPicker:
            form->NSClick();
            dialog->Button1Click();
            break;
        case Window::FontPicker:
            form->NSClick();
            dialog->Button3Click();
            break;
        case Window::PrintDialog:
            PrintWrongAnswers({QStringLiteral("Příklad č. 1:   1 + 1 = ?")}, form);
            break;
        case Window::AnswerMenu: {
            form->ZK1Click();
            auto *edit = form->findChild<AnswerEdit *>("Edit1");
            QContextMenuEvent menu(QContextMenuEvent::Mouse, edit->rect().center(),
                                   edit->mapToGlobal(edit->rect().center()));
            QApplication::sendEvent(edit, &menu);
            break;
        }
        }
        // The menu pops up without waiting; the dialogs have been answered.
        QTRY_VERIFY(seen.shown);
        QTRY_VERIFY(!QApplication::activePopupWidget() && !QApplication::activeModalWidget());
    }
    if (window != Window::AnswerMenu)
        QTEST(seen.caption, "caption");
    // A desktop theme may give the standard buttons mnemonics of its own.
    QStringList texts;
    for (const QString &text : std::as_const(seen.texts))
        texts << plain(text);
    for (const QString &text : czech)
        QVERIFY2(texts.contains(plain(text)), qPrintable(text + " in " + texts.join(u'|')));
    for (const QString &text : english + faulty)
        QVERIFY2(!texts.contains(plain(text)), qPrintable(text));
    QVERIFY2(seen.cutOff.isEmpty(), qPrintable(seen.cutOff.join(u'|')));
}

void TestRealSeam::facesAreProportional_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("the desktop's") << QApplication::font();
    QTest::newRow("menus'") << QApplication::font("QMenu");
    QTest::newRow("the menu bar's") << QApplication::font("QMenuBar");
    QTest::newRow("message boxes'") << QApplication::font("QMessageBox");
    // The faces Qt's platform themes and dialogs name.
    for (const char *family : {"Sans Serif", "sans-serif", "serif"})
        QTest::newRow(family) << QFont(QString::fromLatin1(family));
}

// Menus and dialogs come out in a proportional face, not in a typewriter
// face fontconfig takes for want of a better one.
void TestRealSeam::facesAreProportional()
{
    QFETCH(QFont, font);
    const QFontInfo drawn(font);
    QVERIFY2(!drawn.fixedPitch(),
             qPrintable(font.family() + QStringLiteral(" is drawn in ") + drawn.family()));
}

QTEST_MAIN(TestRealSeam)
#include "test_real_seam.moc"
