#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void init()
    {
        fx = std::make_unique<ProgramFixture>();
        QVERIFY(fx->start());
    }
    void cleanup() { fx.reset(); }
    void controlsHaveCzechNames_data();
    void controlsHaveCzechNames();
    void noControlRepeatsItsGroupsName();

private:
    std::unique_ptr<ProgramFixture> fx;
};

void TestAccessibility::controlsHaveCzechNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    const char *const main = "main", *const settings = "settings";
    const std::tuple<const char *, const char *, const char *> rows[] = {
        {main, "Edit1", "Odpověď"},
        {main, "Edit2", "Zbytek po dělění"},
        {main, "Button1", "OK"},
        {main, "ComboBox1", "Vybírá stupnici, podle které se počítá známka"},
        {main, "SpeedButton1", "Vytisknout seznam chybně zodpovězených příkladů"},
        {main, "ListBox1", "Špatně řešené příklady"},
        {main, "Label14", "Vyhodnocení"},
        {main, "Panel4", "Kalko"},
        {settings, "SpinEdit1", "První číslo – minimum"},
        {settings, "SpinEdit2", "První číslo – maximum"},
        {settings, "SpinEdit3", "Druhé číslo – minimum"},
        {settings, "SpinEdit4", "Druhé číslo – maximum"},
        {settings, "SpinEdit5", "Počet příkladů"},
        {settings, "CheckBox1", "Sčítání"},
        {settings, "CheckBox6", "Římská čísla"},
        {settings, "CheckBox7", "Čísla slovy"},
        {settings, "Button5", "OK"},
        {settings, "Button6", "Storno"},
        {settings, "Button7", "Standardní nastavení"},
        // Groups inside groups, each by its own caption.
        {settings, "GroupBox2", " Rozsah "},
        {settings, "GroupBox4", " První číslo - menšenec, dělenec, římsky "},
        {settings, "GroupBox3", " Druhé číslo - menšitel, dělitel, slovy "},
        {settings, "GroupBox6", " Počet příkladů "},
        {settings, "GroupBox8", " Ukázky "},
        // The preview inside it has a name of its own.
        {settings, "Panel1", "Ukázka plochy"},
    };
    for (const auto &[window, object, name] : rows)
        QTest::newRow(object) << window << object << QString::fromUtf8(name);
}

void TestAccessibility::controlsHaveCzechNames()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, name);
    QWidget *top = window == QLatin1String("main") ? static_cast<QWidget *>(fx->form)
                                                   : fx->program->Form2.get();
    // The evaluation page is made when the first examination starts, the
    // settings dialog's controls when it is first shown.
    QTest::keyClick(fx->form, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(fx->form, Qt::Key_U, Qt::ControlModifier);
    fx->form->NSClick();
    QWidget *w = top->findChild<QWidget *>(object);
    QVERIFY(w);
    // On Linux Qt names a drop-down by its current item, as screen readers
    // expect; what it is for goes into its description.
    const QAccessible::Text role = qobject_cast<QComboBox *>(w) ? QAccessible::Description
                                                                : QAccessible::Name;
    QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(role), name);
    if (auto *box = qobject_cast<QComboBox *>(w))
        QCOMPARE(nameOf(w), box->currentText());
}

// Qt names a control that has no name of its own after the group box it
// lies in, so a reader would announce the group twice. (A name given on
// purpose, as the count field's, is the program's choice.)
void TestAccessibility::noControlRepeatsItsGroupsName()
{
    fx->form->NSClick();
    const QList<QGroupBox *> groups = fx->program->Form2->findChildren<QGroupBox *>();
    QVERIFY(!groups.isEmpty());
    for (const QGroupBox *group : groups) {
        const QString title = group->title().trimmed();
        for (QWidget *w : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            if (!iface || !w->accessibleName().isEmpty())
                continue;
            QVERIFY2(iface->text(QAccessible::Name).trimmed() != title,
                     qPrintable(w->objectName() + QStringLiteral(" is announced as ") + title));
        }
    }
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
