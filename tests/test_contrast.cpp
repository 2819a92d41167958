#include "about/about_box.h"
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/gauge.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTextEdit>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

// Every text of the main window, the evaluation page and the settings
// dialog's preview, judged by the pixels it is painted with, on a light and
// a dark desktop, for the record as it comes and as a user may colour it.
namespace {

struct Ink {
    QColor ground; // what most of the place shows: what the text lies on
    QColor text;   // the pixel farthest from it: where the text covers it whole
    double contrast = 1;
};

// What `area` of `w` shows on the screen: taken from its window, so that
// whatever covers it or lies under it counts.
QImage shown(QWidget *w, const QRect &area)
{
    QWidget *top = w->window();
    return top->grab(QRect(w->mapTo(top, area.topLeft()), area.size())).toImage();
}

Ink inkOf(const QImage &image)
{
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++count[image.pixel(x, y) | 0xFF000000u];
    Ink ink;
    int most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ink.ground = QColor::fromRgb(it.key());
        }
    }
    // Edges blend the text into the ground; the blend can differ more in
    // brightness than the text itself (red over lime darkens), so the ink
    // is the pixel farthest off in colour, not in contrast.
    auto distance = [](QRgb a, QRgb b) {
        const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
        return r * r + g * g + bl * bl;
    };
    int farthest = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        const int d = distance(it.key(), ink.ground.rgb());
        if (d > farthest) {
            farthest = d;
            ink.text = QColor::fromRgb(it.key());
        }
    }
    ink.contrast = ContrastRatio(ink.ground, ink.text);
    return ink;
}

// Where a widget's text lies, without frames and arrows.
QRect textArea(QWidget *w)
{
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.subControls = QStyle::SC_All;
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                            QStyle::SC_ComboBoxEditField, box);
    }
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = group->alignment();
        return group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                              QStyle::SC_GroupBoxLabel, group);
    }
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w))
        return w->rect().adjusted(5, 5, -5, -5);
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // Without the labels inside it (the verdict inside the bottom strip).
        QRect r = label->contentsRect();
        for (const QWidget *child : label->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                r.setRight(std::min(r.right(), child->x() - 1));
        }
        return r;
    }
    return w->rect();
}

QPalette darkDesktop()
{
    // As a dark desktop theme (Adwaita dark, Breeze dark) hands it to Qt.
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2d, 0x2d, 0x2d), text(0xee, 0xee, 0xec);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4a));
    p.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    p.setColor(QPalette::Dark, QColor(0x1b, 0x1b, 0x1b));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x91, 0x91, 0x90));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x91, 0x91, 0x90));
    return p;
}

enum class Record {
    Default,
    DarkBackgrounds,
    LightBackgrounds,
    FontColours,
    ZeroBytes,
    BackgroundsPicked
};

} // namespace

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyTextIsLegible_data();
    void everyTextIsLegible();
    void fixedColoursReadKeepingTheirHue_data();
    void fixedColoursReadKeepingTheirHue();

private:
    void legible(QWidget *w, const char *name);
    void legible(QWidget *w) { legible(w, qPrintable(w->objectName())); }
    void gaugeTextStandsOut(Gauge *g);
    void shoot(QWidget *w, const QString &name);
    QPalette desktop;
};

void TestContrast::initTestCase()
{
    PrepareTestApplication();
    KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
    desktop = QApplication::palette();
}

void TestContrast::cleanup() { QApplication::setPalette(desktop); }

void TestContrast::legible(QWidget *w, const char *name)
{
    QVERIFY2(w->isVisible(), name);
    const Ink ink = inkOf(shown(w, textArea(w)));
    QVERIFY2(ink.contrast >= LegibleContrast,
             qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                            .arg(QLatin1String(name), ink.text.name(), ink.ground.name())
                            .arg(ink.contrast, 0, 'f', 2)));
}

void TestContrast::gaugeTextStandsOut(Gauge *g)
{
    // Over the fill the text takes the background colour, over the rest the
    // fill colour: the pixel that differs most from each part is the other.
    const QRect filled = g->filledRect();
    const QRect empty(filled.topRight() + QPoint(1, 0),
                      g->rect().adjusted(1, 1, -1, -1).bottomRight());
    const QString name = g->objectName();
    // Thin strokes may cover no pixel whole: the ink must lie at the far end
    // of the way from the ground to the colour expected.
    auto near = [](const QColor &ink, const QColor &expected, const QColor &ground) {
        auto d = [](const QColor &a, const QColor &b) {
            return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
        };
        return d(ink, expected) <= 0.2 * d(ground, expected);
    };
    // Where the two colours do not read on each other (aqua and yellow), the
    // text's colour is darkened until it does.
    const QColor overFill = LegibleOn(g->backgroundColor(), g->fillColor());
    const QColor overRest = LegibleOn(g->fillColor(), g->backgroundColor());
    QVERIFY(ContrastRatio(overFill, g->fillColor()) >= LegibleContrast);
    QVERIFY(ContrastRatio(overRest, g->backgroundColor()) >= LegibleContrast);
    if (filled.width() > 0) {
        const Ink ink = inkOf(shown(g, filled));
        QCOMPARE(ink.ground, g->fillColor());
        QVERIFY2(near(ink.text, overFill, ink.ground),
                 qPrintable(name + " over the fill: " + ink.text.name()));
    }
    if (empty.width() > 0) {
        const Ink ink = inkOf(shown(g, empty));
        QCOMPARE(ink.ground, g->backgroundColor());
        QVERIFY2(near(ink.text, overRest, ink.ground),
                 qPrintable(name + " over the rest: " + ink.text.name()));
    }
}

void TestContrast::shoot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("KALKO_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestContrast::everyTextIsLegible_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Record>("record");
    const std::pair<const char *, Record> records[] = {
        {"default record", Record::Default},
        {"dark backgrounds chosen", Record::DarkBackgrounds},
        {"light backgrounds chosen", Record::LightBackgrounds},
        {"font colours chosen", Record::FontColours},
        {"132 zero bytes", Record::ZeroBytes},
        {"dark backgrounds picked in the dialog", Record::BackgroundsPicked},
    };
    for (bool dark : {false, true}) {
        for (const auto &[name, record] : records)
            QTest::addRow("%s desktop, %s", dark ? "dark" : "light", name) << dark << record;
    }
}

void TestContrast::everyTextIsLegible()
{
    QFETCH(bool, dark);
    QFETCH(Record, record);
    if (dark)
        QApplication::setPalette(darkDesktop());
    ProgramFixture fx;
    QVERIFY(fx.start());
    TForm1 *form = fx.form;
    TForm2 *dialog = fx.program->Form2.get();
    auto find = [form](const char *name) { return form->findChild<QWidget *>(name); };

    switch (record) {
    case Record::Default:
        break;
    case Record::DarkBackgrounds:
        Setup.BackgroundColor = RGBColor(0x20, 0x30, 0x60);
        Setup.WindowColor = RGBColor(0x30, 0x30, 0x30);
        break;
    case Record::LightBackgrounds:
        Setup.BackgroundColor = RGBColor(0xFF, 0xFF, 0xE0);
        Setup.WindowColor = RGBColor(0xE0, 0xF0, 0xFF);
        break;
    case Record::FontColours:
        Setup.LabelFont.Color = RGBColor(0x80, 0x00, 0x00);
        Setup.WindowFont.Color = RGBColor(0x00, 0x00, 0x80);
        break;
    case Record::ZeroBytes:
        std::memset(static_cast<void *>(&Setup), 0, sizeof Setup);
        break;
    case Record::BackgroundsPicked: // below, in the open dialog
        break;
    }
    // As the first paint applies a stored record.
    dialog->UlozSetup(TForm2::RecordIntoDialog);
    dialog->UlozSetup(TForm2::DialogIntoRecord);
    QTest::qWait(20);

    // The menu bar and its menus follow the desktop, whatever the record.
    auto *menuBar = form->findChild<QMenuBar *>("MainMenu1");
    auto *examMenu = form->findChild<QMenu *>("ZK");
    for (QAction *a : menuBar->actions()) {
        const Ink ink = inkOf(shown(menuBar, menuBar->actionGeometry(a)));
        QVERIFY2(ink.contrast >= LegibleContrast, qPrintable(a->text()));
    }
    examMenu->popup(form->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(examMenu));
    legible(examMenu, "menu Zkoušení");
    examMenu->hide();
    // Where the user chose black on black, that is what the window shows.
    if (record == Record::ZeroBytes)
        return;

    legible(find("Panel4"));

    Setup.UseAdd = 1;
    Setup.FirstMin = Setup.SecondMin = -5;
    Setup.FirstMax = Setup.SecondMax = 5;
    Setup.ProblemCount = 4;
    BuildOps();
    SeedRandom(3);
    form->ZK1Click();
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    QTest::keyClicks(edit1, QString::number(Exam.ExpectedResult + 1));
    QTest::keyClick(edit1, Qt::Key_Return);
    QTest::keyClicks(edit1, QStringLiteral("12"));
    QTest::qWait(20);
    // The verdict of the wrong answer just given.
    legible(find("Panel14"));
    for (const char *name :
         {"Label1", "Label2", "Label3", "Label4", "Label12", "Label13", "Label5", "Label6",
          "Label7", "Label8", "Label9", "Label10", "Panel13", "Edit1", "Button1"})
        legible(find(name), name);

    for (int i = 0; Exam.TestRunning; ++i) {
        edit1->setText(QString::number(Exam.ExpectedResult + i % 2));
        QTest::keyClick(edit1, Qt::Key_Return);
    }
    QTest::qWait(20);
    for (const char *name : {"Label14", "Label15", "Label16", "Label17", "Label18", "Label19",
                             "Label20", "Label21", "Label22", "Label23", "Label24", "Label25",
                             "Label26", "Label27", "GroupBox1", "ComboBox1"})
        legible(find(name), name);
    legible(form->findChild<QListWidget *>("ListBox1")->viewport(), "ListBox1");
    for (const char *name : {"Gauge1", "Gauge2", "Gauge3", "Gauge4", "Gauge5"})
        gaugeTextStandsOut(form->findChild<Gauge *>(name));
    if (record == Record::Default)
        shoot(form, dark ? QStringLiteral("palette-dark") : QStringLiteral("palette-light"));

    form->NSClick();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (record == Record::BackgroundsPicked) {
        // The preview's texts are resolved again on the colours just picked.
        fx.seam.colorAnswer = QColor(0x20, 0x30, 0x60);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        fx.seam.colorAnswer = QColor(0x30, 0x30, 0x30);
        QTest::mouseClick(dialog->Button2, Qt::LeftButton);
        QCOMPARE(dialog->Panel1->palette().color(QPalette::Window), QColor(0x20, 0x30, 0x60));
        QCOMPARE(dialog->Memo1->palette().color(QPalette::Base), QColor(0x30, 0x30, 0x30));
        QTest::qWait(20);
    }
    legible(dialog->Label6, "preview Label6");
    legible(dialog->Label7, "preview Label7");
    legible(dialog->Memo1->viewport(), "preview Memo1");

    // The About box: its name and links have colours of their own.
    form->NA2Click();
    TAboutBox *about = &fx.program->aboutBox();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    for (QWidget *w : std::initializer_list<QWidget *>{about->ProductName, about->Version,
                                                       about->WWW, about->Mail, about->Copyright,
                                                       about->Comments, about->OKButton})
        legible(w, qPrintable(QStringLiteral("About box ") + w->objectName()));
    // The desktop turned light or dark while the box is open.
    QApplication::setPalette(dark ? desktop : darkDesktop());
    QTest::qWait(20);
    for (QWidget *w : {about->ProductName, about->WWW, about->Mail})
        legible(w, qPrintable(QStringLiteral("About box after the switch ") + w->objectName()));
}

void TestContrast::fixedColoursReadKeepingTheirHue_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("kept");
    // The verdict's colours on the default silver and on dark grounds, and
    // the gauges' pairs.
    QTest::newRow("green on silver") << QColor(0, 128, 0) << QColor(192, 192, 192) << false;
    QTest::newRow("red on silver") << QColor(255, 0, 0) << QColor(192, 192, 192) << false;
    QTest::newRow("green on black") << QColor(0, 128, 0) << QColor(0, 0, 0) << false;
    QTest::newRow("red on navy") << QColor(255, 0, 0) << QColor(0, 0, 128) << false;
    QTest::newRow("aqua on yellow") << QColor(0, 255, 255) << QColor(255, 255, 0) << false;
    QTest::newRow("yellow on aqua") << QColor(255, 255, 0) << QColor(0, 255, 255) << false;
    QTest::newRow("lime on red") << QColor(0, 255, 0) << QColor(255, 0, 0) << false;
    QTest::newRow("red on lime") << QColor(255, 0, 0) << QColor(0, 255, 0) << false;
    QTest::newRow("white on blue") << QColor(255, 255, 255) << QColor(0, 0, 255) << true;
    QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(255, 255, 255) << true;
    QTest::newRow("green on white") << QColor(0, 128, 0) << QColor(255, 255, 255) << true;
}

void TestContrast::fixedColoursReadKeepingTheirHue()
{
    QFETCH(QColor, ink);
    QFETCH(QColor, ground);
    QFETCH(bool, kept);
    const QColor got = LegibleOn(ink, ground);
    QVERIFY2(ContrastRatio(got, ground) >= LegibleContrast, qPrintable(got.name()));
    if (kept) {
        QCOMPARE(got, ink);
        return;
    }
    // Darkened or lightened, not turned into another colour.
    if (ink.hsvHue() >= 0)
        QVERIFY2(std::abs(got.hsvHue() - ink.hsvHue()) <= 3, qPrintable(got.name()));
    // By the least step that reads: a colour a few steps nearer the original
    // does not.
    auto back = [&](int c, int target) {
        return std::clamp(c + (target > c ? 3 : target < c ? -3 : 0), 0, 255);
    };
    const QColor nearer(back(got.red(), ink.red()), back(got.green(), ink.green()),
                        back(got.blue(), ink.blue()));
    QVERIFY2(ContrastRatio(nearer, ground) < AdjustedContrast, qPrintable(got.name()));
}

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
