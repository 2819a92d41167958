/*
 * Checks the wording of the main window, the settings dialog and the About box against a table,
 * one text to a row. The data function turns the table into rows, and the test function runs once
 * for each. A row first brings its window to the state in which the named object exists, then
 * finds the object by name and reads the text as a property, a combo box's items or a shortcut.
 * Each row works on a program of its own, made before it and destroyed after it, so a row that
 * starts an examination or opens a dialog leaves nothing behind for the next.
 */
#include "about/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QtTest>

// The texts the program shows word for word, as it was designed: every
// space and every odd spelling belongs to them. What a row names is read
// from the object of that name in that window.
class TestTexts : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of the first init(), so the application is prepared before any fixture is
    // made.
    void initTestCase() { PrepareTestApplication(); }
    // QtTest calls this before each row, not once for the whole table. A QVERIFY that fails here
    // keeps that row's test from running.
    void init()
    {
        fx = std::make_unique<ProgramFixture>();
        QVERIFY(fx->start());
    }
    // Runs after each row, failed ones included. The old program is gone before init() makes the
    // next; assigning in init() alone would build the new one while the old still lived.
    void cleanup() { fx.reset(); }
    void prescribedTexts_data();
    void prescribedTexts();

private:
    std::unique_ptr<ProgramFixture> fx;
};

// QtTest pairs this with prescribedTexts() by the "_data" suffix. The values streamed into a row
// must follow the order and type of the columns added here.
void TestTexts::prescribedTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    // window, object, property ("items": a combo box's items joined by "|";
    // "shortcut": an action's shortcut), text
    const std::tuple<const char *, const char *, const char *, const char *> rows[] = {
        {"main", "Form1", "windowTitle", "Kalko"},
        {"main", "ZK", "title", "&Zkoušení"},
        {"main", "ZK1", "text", "&Nové zkoušení"},
        {"main", "ZK1", "shortcut", "Ctrl+N"},
        {"main", "ZK2", "text", "&Ukončit toto zkoušení"},
        {"main", "ZK2", "shortcut", "Ctrl+U"},
        {"main", "ZK3", "text", "U&končit program"},
        {"main", "ZK3", "shortcut", "Ctrl+K"},
        {"main", "NS", "text", "&Nastavení"},
        {"main", "NA", "title", "N&ápověda"},
        {"main", "NA1", "text", "&Návod"},
        {"main", "NA2", "text", "&O programu..."},
        {"main", "Label1", "text", "Právě řešíš příklad číslo "},
        {"main", "Label3", "text", " z celkového počtu "},
        {"main", "Label12", "text", " tudíž ještě zbývá "},
        {"main", "Label5", "text", " a zatím máš správně "},
        {"main", "Label7", "text", " a "},
        {"main", "Label9", "text", " špatně."},
        {"main", "Label10", "text", "1 + 1 = ?"},
        {"main", "Edit1", "text", "?"},
        {"main", "Edit2", "text", "?"},
        {"main", "Edit2", "toolTip", "Zbytek po dělění"},
        {"main", "Button1", "text", "OK"},
        {"main", "Panel4", "text", "Kalko"},
        {"main", "Label14", "text", "Vyhodnocení"},
        {"main", "Label15", "text", "Počet příkladů:"},
        {"main", "Label16", "text", "Počet řešených příkladů:"},
        {"main", "Label17", "text", "Počet úspěšně vyřešených příkladů:"},
        {"main", "Label18", "text", "Počet neúspěšně vyřešených příkladů:"},
        {"main", "Label19", "text", "Procento úspěšnosti:"},
        {"main", "Label26", "text", "Známka:"},
        {"main", "GroupBox1", "title", " Špatně řešené příklady "},
        {"main", "ComboBox1", "items", "Na základní škole|Na střední škole"},
        {"settings", "Form2", "windowTitle", "Nastavení"},
        {"settings", "GroupBox1", "title", " Co zkoušet "},
        {"settings", "CheckBox1", "text", "Sčítání"},
        {"settings", "CheckBox2", "text", "Odčítání"},
        {"settings", "CheckBox3", "text", "Násobení"},
        {"settings", "CheckBox4", "text", "Dělení"},
        {"settings", "CheckBox6", "text", "Římská čísla"},
        {"settings", "CheckBox7", "text", "Čísla slovy"},
        {"settings", "GroupBox2", "title", " Rozsah "},
        {"settings", "GroupBox4", "title", " První číslo - menšenec, dělenec, římsky "},
        {"settings", "Label1", "text", "Min."},
        {"settings", "Label2", "text", "Max."},
        {"settings", "Button8", "text", "Max"},
        {"settings", "GroupBox3", "title", " Druhé číslo - menšitel, dělitel, slovy "},
        {"settings", "Label3", "text", "Min."},
        {"settings", "Label4", "text", "Max."},
        {"settings", "Button9", "text", "Max"},
        {"settings", "GroupBox6", "title", " Počet příkladů "},
        {"settings", "Button7", "text", "Standardní nastavení"},
        {"settings", "GroupBox7", "title", " Barvy a fonty "},
        {"settings", "Button1", "text", "Barva pozadí"},
        {"settings", "Button2", "text", "Barva oken"},
        {"settings", "Button3", "text", "Fonty"},
        {"settings", "Button4", "text", "Font v oknech"},
        {"settings", "GroupBox8", "title", " Ukázky "},
        {"settings", "Label6", "text", "Takhle nějak to bude"},
        {"settings", "Label7", "text", "vypadat na ploše."},
        {"settings", "Memo1", "plainText",
         "Zde je ukázka toho, \njak to asi bude \nvypadat v okně."},
        {"settings", "Button5", "text", "OK"},
        {"settings", "Button6", "text", "Storno"},
        {"about", "AboutBox", "windowTitle", "O programu..."},
        {"about", "ProductName", "text", "Kalko"},
        {"about", "Version", "text", "Verze     " KALKO_VERSION},
        {"about", "Comments", "text",
         // no-break spaces after the one-letter words, so that none ends a line
         "program Kalko zkouší z\u00a0jednoduchých příkladů a\u00a0slouží k\u00a0výuce základní "
         "matematiky"},
        {"about", "OKButton", "text", "OK"},
    };
    // The row name joins window, object and property, as in "settings Label1 text", because
    // "Label1" and others occur in more than one window. The text alone is read as UTF-8: as
    // Latin-1, "č" would become two characters and no Czech text would match.
    for (const auto &[window, object, property, text] : rows)
        QTest::addRow("%s %s %s", window, object, property)
            << QString::fromLatin1(window) << QString::fromLatin1(object)
            << QString::fromLatin1(property) << QString::fromUtf8(text);
}

void TestTexts::prescribedTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QString, text);
    // The evaluation page is made when the first examination starts, the
    // settings dialog's controls when it is first shown, the About box when
    // it is first asked for.
    if (window == QLatin1String("main") && !fx->form->findChild<QObject *>(object)) {
        // findChild looks at descendants only, so the row for Form1 itself comes through here too.
        // Ctrl+N starts an examination and Ctrl+U ends it.
        QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    } else if (window == QLatin1String("settings")) {
        // Has to come before the lookup below, which would find none of the dialog's controls
        // otherwise.
        fx->form->NSClick();
    }
    // Only the chosen branch is evaluated, so aboutBox() is called for "about" rows alone. The
    // casts give the branches one common type.
    QWidget *top = window == QLatin1String("main") ? static_cast<QWidget *>(fx->form)
                   : window == QLatin1String("settings")
                       ? static_cast<QWidget *>(fx->program->Form2.get())
                       : static_cast<QWidget *>(&fx->program->aboutBox());
    // The window is compared first because findChild never returns the object it is called on:
    // "Form2" and "AboutBox" are found this way.
    QObject *o = top->objectName() == object ? top : top->findChild<QObject *>(object);
    QVERIFY2(o, qPrintable(object));
    QString shown;
    if (property == QLatin1String("items")) {
        auto *box = qobject_cast<QComboBox *>(o);
        QVERIFY(box);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // Order and number of items count as well: two items give one "|" between them.
        shown = items.join(QLatin1Char('|'));
    } else if (property == QLatin1String("shortcut")) {
        auto *action = qobject_cast<QAction *>(o);
        QVERIFY(action);
        // PortableText gives "Ctrl+N" whatever the platform or language; the native form may
        // differ.
        shown = action->shortcut().toString(QKeySequence::PortableText);
    } else {
        const QVariant v = o->property(property.toLatin1());
        // An unknown property name gives an invalid QVariant, which toString() would turn into an
        // empty string; stopping here names the culprit instead, as "Label1.text".
        QVERIFY2(v.isValid(), qPrintable(object + QLatin1Char('.') + property));
        shown = v.toString();
    }
    // Compared exactly, with the "&" of mnemonics and leading or trailing spaces included.
    QCOMPARE(shown, text);
}

QTEST_MAIN(TestTexts)
#include "test_texts.moc"
