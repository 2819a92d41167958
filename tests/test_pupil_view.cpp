// What the pupil sees in the main window: the status sentence, the verdict
// panel, the menu's pictures, and what reaches the answer boxes.

#include "about/about_box.h"
#include "app/answer.h"
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "core/tfont.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <QtTest>
#include <memory>

class TestPupilView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepareTestApplication();
        KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
        KALKO_SKIP_IF_MISSING(MissingSvgPlugins());
    }
    // First, before any other test has read a picture in this process.
    void startLoadsNoPictureReaderItDoesNotNeed();
    void startLoadsNoPrintSystem();
    void init();
    void cleanup();
    void statusSentenceRunsOnToTheRight_data();
    void statusSentenceRunsOnToTheRight();
    void verdictCoversTheSummary_data();
    void verdictCoversTheSummary();
    void inputMethodsPassOnlyWhatKeysMay_data();
    void inputMethodsPassOnlyWhatKeysMay();
    void menuPicturesComeFromTheTheme();
    void evaluationCaptionsShareOneSize();
    void aboutBoxShowsEveryTextWhole();

private:
    void start() { QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier); }
    template <typename T> T *find(const char *name)
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }

    std::unique_ptr<ProgramFixture> fx;
    TForm1 *form = nullptr;
};

void TestPupilView::init()
{
    fx = std::make_unique<ProgramFixture>();
    QVERIFY(fx->start());
    form = fx->form;
    QVERIFY(fx->setClientSize(611, 413));
    SeedRandom(16);
}

void TestPupilView::cleanup() { fx.reset(); }

void TestPupilView::statusSentenceRunsOnToTheRight_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    for (int count : {10, 100, 10000}) {
        for (int width : {611, 400, 200})
            QTest::addRow("%d problems, %d px", count, width) << count << width;
    }
}

void TestPupilView::statusSentenceRunsOnToTheRight()
{
    QFETCH(int, count);
    QFETCH(int, width);
    Setup.ProblemCount = count;
    start();
    // A wrong answer, so that every number of the sentence has been written.
    QTest::keyClicks(find<AnswerEdit>("Edit1"), QString::number(Exam.ExpectedResult + 1));
    QTest::keyClick(find<AnswerEdit>("Edit1"), Qt::Key_Return);
    QVERIFY(fx->setClientSize(width, 413));
    QCOMPARE(find<QLabel>("Label4")->text(), QString::number(count));
    QCOMPARE(find<QLabel>("Label13")->text(), QString::number(count - 1));

    int x = 9;
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label12", "Label13", "Label5",
                             "Label6", "Label7", "Label8", "Label9"}) {
        auto *label = find<QLabel>(name);
        QVERIFY2(!label->text().isEmpty(), name);
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QCOMPARE(label->geometry(), QRect(x, 9, textWidth, 20));
        x += textWidth;
    }
}

void TestPupilView::verdictCoversTheSummary_data()
{
    QTest::addColumn<int>("width");
    for (int width : {611, 560, 200})
        QTest::addRow("%d px", width) << width;
}

void TestPupilView::verdictCoversTheSummary()
{
    QFETCH(int, width);
    UseWidestRecord(10);
    start();
    QVERIFY(fx->setClientSize(width, 413));
    auto *summary = find<QLabel>("Panel13");
    auto *verdict = find<QLabel>("Panel14");
    QCOMPARE(summary->text(), QStringLiteral("  Zkouší se ze sčítání, odčítání, násobení, dělení, "
                                             "římských čísel, čísel slovy"));
    QCOMPARE(verdict->geometry(), QRect(width - 257, 0, 257, 17));

    // The summary is wider than what the verdict leaves it; under the
    // verdict panel, empty before the first answer, nothing of it shows.
    const int summaryWidth = summary->fontMetrics().horizontalAdvance(summary->text());
    QVERIFY(summaryWidth > width - 257);
    const QImage strip = summary->grab().toImage();
    const QColor ground = summary->palette().color(QPalette::Window);
    const QRect covered = verdict->geometry().intersected(summary->rect());
    int other = 0;
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        for (int x = covered.left(); x <= covered.right(); ++x)
            other += strip.pixelColor(x, y) != ground;
    }
    QCOMPARE(other, 0);
    // Left of it the summary is drawn.
    int drawn = 0;
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < std::max(covered.left(), 0); ++x)
            drawn += strip.pixelColor(x, y) != ground;
    }
    QVERIFY(drawn > 0 || covered.left() <= 0);
}

void TestPupilView::inputMethodsPassOnlyWhatKeysMay_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replaceBack"); // characters before the cursor the method replaces
    QTest::addColumn<QString>("result");  // the box held "5" before
    QTest::newRow("dead acute, then e")
        << QString::fromUtf8("´") << QString::fromUtf8("é") << 0 << "5";
    QTest::newRow("dead caron, then c")
        << QString::fromUtf8("ˇ") << QString::fromUtf8("č") << 0 << "5";
    QTest::newRow("composed letters and digits")
        << QString() << QString::fromUtf8("1é-2") << 0 << "51-2";
    QTest::newRow("digits from a method") << QString() << "07" << 0 << "507";
    QTest::newRow("letter replacing a digit") << QString() << QString::fromUtf8("á") << 1 << "5";
    QTest::newRow("a space") << QString() << " " << 0 << "5";
}

void TestPupilView::inputMethodsPassOnlyWhatKeysMay()
{
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(int, replaceBack);
    QFETCH(QString, result);
    start();
    auto *edit1 = find<AnswerEdit>("Edit1");
    edit1->setFocus();
    edit1->setText(QStringLiteral("5"));
    if (!preedit.isEmpty()) {
        // What the box draws and tells the input method while composing is
        // what it drew before: the text being composed shows nowhere. (Its
        // displayText() never holds that text, so it is looked at as drawn.)
        // The cursor does not blink meanwhile, so two pictures can match.
        const int flash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        const auto restore = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
        const QImage before = edit1->grab().toImage();
        const QRect cursorBefore = edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QInputMethodEvent composing(preedit, {});
        QCoreApplication::sendEvent(edit1, &composing);
        QVERIFY(edit1->grab().toImage() == before);
        QCOMPARE(edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect(), cursorBefore);
    }
    QInputMethodEvent committed;
    committed.setCommitString(commit, -replaceBack, replaceBack);
    QCoreApplication::sendEvent(edit1, &committed);
    QCOMPARE(edit1->text(), result);
    QCOMPARE(find<QPushButton>("Button1")->isEnabled(), IsAcceptableAnswer(result));
}

void TestPupilView::startLoadsNoPictureReaderItDoesNotNeed()
{
    // Reading the menu bar's overflow picture loads every image-format
    // plug-in; the button shows only when the bar is too narrow, so starting
    // must not read it.
    auto pluginsLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    };
    // init() has started the program and shown its window.
    QCoreApplication::processEvents();
    QVERIFY2(!pluginsLoaded(), "starting read a picture through the plug-ins");
    // The window icon and "Nastavení" come from their renderings: the SVG
    // renderer is not needed before a menu opens.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/iconengines/"), "starting loaded the SVG icon engine");

    // Once drawn, it is the style's own picture.
    auto *button = fx->form->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(button);
    QStyleOption ltr;
    ltr.direction = Qt::LeftToRight;
    const QIcon own = QApplication::style()->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton, &ltr, button);
    for (const QSize size : {QSize(8, 16), QSize(16, 16), QSize(32, 32)}) {
        const QImage drawn = button->icon().pixmap(size, 1.0).toImage();
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn, own.pixmap(size, 1.0).toImage());
    }
}

// CUPS and Qt's print plug-in are loaded by the first printout: the start,
// the evaluation page with its print button included, loads neither.
void TestPupilView::startLoadsNoPrintSystem()
{
    QTRY_VERIFY(form->findChild<QFrame *>(QStringLiteral("Panel5")));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    QVERIFY2(!loaded.contains("/libcups.so"), "starting loaded libcups");
    QVERIFY2(!loaded.contains("/printsupport/"), "starting loaded Qt's print plug-in");
}

void TestPupilView::menuPicturesComeFromTheTheme()
{
    // A theme that has only one of the six pictures.
    QTemporaryDir themes;
    const QString theme = themes.path() + QStringLiteral("/kalkotest");
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/16x16/actions")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=kalkotest\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(theme + QStringLiteral("/16x16/actions/document-new.png")));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("kalkotest"));
    // A theme icon is looked up when it is drawn: the theme stays until the end.
    const std::shared_ptr<void> restore(nullptr, [&](void *) {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });
    QVERIFY(fx->start());
    form = fx->form;

    auto image = [](const QIcon &icon) { return icon.pixmap(QSize(16, 16), 1.0).toImage(); };
    QCOMPARE(image(find<QAction>("ZK1")->icon()).pixelColor(8, 8), QColor(Qt::red));
    const std::pair<const char *, const char *> own[] = {
        {"ZK2", "process-stop"},  {"ZK3", "application-exit"}, {"NS", "preferences-system"},
        {"NA1", "help-contents"}, {"NA2", "help-about"},
    };
    for (const auto &[action, picture] : own) {
        const QIcon icon = find<QAction>(action)->icon();
        QVERIFY2(!icon.isNull(), action);
        const QImage expected = image(QIcon(QStringLiteral(":/kalko/%1.svg").arg(picture)));
        QVERIFY2(!expected.isNull(), picture);
        QVERIFY2(image(icon) == expected, action);
    }

    // "&Nastavení" in the menu bar keeps its caption beside its picture.
    auto *bar = find<QMenuBar>("MainMenu1");
    auto *ns = find<QAction>("NS");
    const int caption = bar->fontMetrics().size(Qt::TextShowMnemonic, ns->text()).width();
    QVERIFY2(bar->actionGeometry(ns).width() >= caption + 16,
             qPrintable(QString::number(bar->actionGeometry(ns).width())));
    QImage drawn(bar->size(), QImage::Format_ARGB32);
    bar->render(&drawn);
    const QImage item = drawn.copy(bar->actionGeometry(ns));
    int dark = 0;
    for (int y = 0; y < item.height(); ++y) {
        for (int x = item.width() / 2; x < item.width(); ++x)
            dark += item.pixelColor(x, y).lightness() < 100;
    }
    QVERIFY2(dark > 10, "no caption right of the picture");
}

void TestPupilView::evaluationCaptionsShareOneSize()
{
    // The page is made when the first examination starts.
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(form, Qt::Key_U, Qt::ControlModifier);
    const int column = find<QFrame>("Panel7")->width();
    QCOMPARE(column, 299);
    const QFont common = find<QLabel>("Label15")->font();
    bool oneMoreFitsAll = true;
    QFont bigger = common;
    bigger.setPointSize(common.pointSize() + 1);
    for (const char *name : {"Label15", "Label16", "Label17", "Label18", "Label19"}) {
        auto *caption = find<QLabel>(name);
        QCOMPARE(caption->font().pointSize(), common.pointSize());
        QCOMPARE(caption->font().family(), common.family());
        QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= column, name);
        oneMoreFitsAll &= QFontMetrics(bigger).horizontalAdvance(caption->text()) <= column;
    }
    // The largest such size, and never above the designed 19 pixels.
    QVERIFY(common.pointSize() <= PixelsToPoints(19));
    QVERIFY(!oneMoreFitsAll || common.pointSize() == PixelsToPoints(19));
}

void TestPupilView::aboutBoxShowsEveryTextWhole()
{
    form->NA2Click();
    TAboutBox *about = &fx->program->aboutBox();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QRect inside = about->Panel1->contentsRect();
    QCOMPARE(about->Panel1->geometry(), QRect(8, 8, 281, 161));
    QCOMPARE(inside, QRect(2, 2, 277, 157));

    const std::pair<QLabel *, int> texts[] = {
        {about->ProductName, PixelsToPoints(13)}, {about->Version, PixelsToPoints(11)},
        {about->WWW, PixelsToPoints(11)},         {about->Mail, PixelsToPoints(11)},
        {about->Copyright, PixelsToPoints(11)},   {about->Comments, PixelsToPoints(11)},
    };
    QList<QRect> taken{about->ProgramIcon->geometry()};
    for (const auto &[label, points] : texts) {
        const QString name = label->objectName();
        QCOMPARE(label->font().pointSize(), points);
        QVERIFY2(inside.contains(label->geometry()), qPrintable(name));
        if (label->wordWrap())
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(name));
        else
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(name));
        for (const QRect &other : taken)
            QVERIFY2(!other.intersects(label->geometry()), qPrintable(name));
        taken << label->geometry();
    }
    QCOMPARE(about->Mail->y(), 68);

    // The double bevel: lowered outside, raised inside.
    const QImage frame = about->Panel1->grab().toImage();
    const int w = frame.width(), h = frame.height();
    auto light = [&frame](int x, int y) { return frame.pixelColor(x, y).lightness(); };
    QVERIFY(light(0, 0) < light(1, 1));
    QVERIFY(light(w / 2, 0) < light(w / 2, 1));
    QVERIFY(light(w - 1, h - 1) > light(w - 2, h - 2));
    QVERIFY(light(w / 2, h - 1) > light(w / 2, h - 2));
}

QTEST_MAIN(TestPupilView)
#include "test_pupil_view.moc"
