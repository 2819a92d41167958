#include "about/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

// The settings dialog and the About box have the frame of a fixed-size
// dialog on every platform. Where the window system leaves the frame to
// Qt's own title bar (Wayland compositors such as weston), that bar draws
// the buttons the window's flags ask for: a title and a close button,
// nothing more. No compositor runs here, so the flags are read as the
// platform window is given them.
class TestDialogFrames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void fixedDialogFrame_data();
    void fixedDialogFrame();
    void designedGeometry_data();
    void designedGeometry();
    void defaultButton_data();
    void defaultButton();
};

namespace {

// The dialog that menu item `item` shows, shown.
QWidget *shownBy(ProgramFixture &fx, const QString &item)
{
    fx.form->findChild<QAction *>(item)->trigger();
    if (item == QLatin1String("NS"))
        return fx.program->Form2.get();
    return &fx.program->aboutBox();
}

} // namespace

void TestDialogFrames::fixedDialogFrame_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QSize>("size");
    QTest::newRow("settings dialog") << QStringLiteral("NS") << QSize(383, 313);
    QTest::newRow("About box") << QStringLiteral("NA2") << QSize(298, 213);
}

void TestDialogFrames::fixedDialogFrame()
{
    QFETCH(QString, item);
    QFETCH(QSize, size);
    ProgramFixture fx;
    QVERIFY(fx.start());
    fx.form->findChild<QAction *>(item)->trigger();
    QWidget *box = item == QLatin1String("NS") ? static_cast<QWidget *>(fx.program->Form2.get())
                                               : &fx.program->aboutBox();
    QTRY_VERIFY(box->isVisible());
    QWindow *window = box->windowHandle();
    QVERIFY(window);
    const Qt::WindowFlags flags = window->flags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Customised: Qt adds no button of its own choosing to these.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
    QCOMPARE(window->minimumSize(), size);
    QCOMPARE(window->maximumSize(), size);
}

// The controls stand where the dialogs were designed, in their parents:
// a slip in a form's geometry moves a control off its place. Controls whose
// place is computed at run time (the About box's texts kept whole, the
// preview panel under its title) are not listed.
void TestDialogFrames::designedGeometry_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    const QString about = QStringLiteral("NA2"), settings = QStringLiteral("NS");
    const struct {
        const QString &item;
        const char *name;
        QRect geometry;
    } rows[] = {
        {about, "Panel1", {8, 8, 281, 161}},          {about, "ProgramIcon", {8, 8, 65, 57}},
        {about, "OKButton", {111, 180, 75, 25}},      {settings, "GroupBox1", {261, 0, 120, 184}},
        {settings, "CheckBox1", {20, 21, 96, 20}},    {settings, "CheckBox7", {20, 156, 96, 20}},
        {settings, "GroupBox2", {0, 0, 259, 184}},    {settings, "GroupBox4", {2, 15, 255, 56}},
        {settings, "Label1", {2, 27, 24, 13}},        {settings, "Label2", {112, 27, 26, 13}},
        {settings, "SpinEdit1", {27, 22, 78, 22}},    {settings, "SpinEdit2", {139, 22, 78, 22}},
        {settings, "Button8", {221, 21, 28, 25}},     {settings, "GroupBox3", {2, 71, 255, 54}},
        {settings, "SpinEdit4", {139, 22, 78, 22}},   {settings, "Button9", {221, 21, 28, 25}},
        {settings, "GroupBox6", {2, 125, 105, 57}},   {settings, "SpinEdit5", {5, 20, 96, 22}},
        {settings, "Button7", {118, 141, 130, 29}},   {settings, "GroupBox7", {0, 184, 259, 127}},
        {settings, "Button1", {19, 23, 85, 20}},      {settings, "Button2", {19, 47, 85, 21}},
        {settings, "Button3", {19, 72, 85, 20}},      {settings, "Button4", {19, 97, 85, 20}},
        {settings, "GroupBox8", {124, 13, 128, 108}}, {settings, "Button5", {279, 206, 85, 29}},
        {settings, "Button6", {279, 262, 85, 29}},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.item << QString::fromLatin1(row.name) << row.geometry;
}

void TestDialogFrames::designedGeometry()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    ProgramFixture fx;
    QVERIFY(fx.start());
    QWidget *box = shownBy(fx, item);
    QTRY_VERIFY(box->isVisible());
    const auto *widget = box->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

// Enter presses each dialog's designed default button; the settings
// dialog's "OK" is set in bold.
void TestDialogFrames::defaultButton_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::newRow("About box") << QStringLiteral("NA2") << QStringLiteral("OKButton") << false;
    QTest::newRow("settings dialog") << QStringLiteral("NS") << QStringLiteral("Button5") << true;
}

void TestDialogFrames::defaultButton()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(bool, bold);
    ProgramFixture fx;
    QVERIFY(fx.start());
    QWidget *box = shownBy(fx, item);
    QTRY_VERIFY(box->isVisible());
    const auto *button = box->findChild<QPushButton *>(name);
    QVERIFY(button);
    QVERIFY(button->isDefault());
    QCOMPARE(button->font().bold(), bold);
    QCOMPARE(button->font().family(), box->font().family());
}

QTEST_MAIN(TestDialogFrames)
#include "test_dialog_frames.moc"
