// Every object name the program's windows give their widgets, menus and
// actions is in the names map of docs/architecture.md, so that whoever
// reads a test's findChild("Label10") or the code finds what it stands for.
#include "about/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "settings/settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The names the map's first column lists: `Label10`, and ranges written as
// `Label20` … `Label24`.
QSet<QString> mappedNames(const QString &text)
{
    QSet<QString> names;
    static const QRegularExpression row(QStringLiteral("^\\| ([^|]+) \\|"),
                                        QRegularExpression::MultilineOption);
    static const QRegularExpression name(QStringLiteral("`([A-Za-z_][A-Za-z0-9_]*)`"));
    static const QRegularExpression range(
        QStringLiteral("`([A-Za-z_]+)(\\d+)` *(?:…|\\.\\.\\.) *`\\1(\\d+)`"));
    for (auto rows = row.globalMatch(text); rows.hasNext();) {
        const QString first = rows.next().captured(1);
        for (auto names_ = name.globalMatch(first); names_.hasNext();)
            names << names_.next().captured(1);
        for (auto ranges = range.globalMatch(first); ranges.hasNext();) {
            const auto r = ranges.next();
            for (int i = r.captured(2).toInt(); i <= r.captured(3).toInt(); ++i)
                names << r.captured(1) + QString::number(i);
        }
    }
    return names;
}

// The names a window gives itself and everything it holds; Qt's own parts
// (named qt_… or _…) are not the program's.
QStringList namesIn(const QObject *window)
{
    QStringList names{window->objectName()};
    for (const QObject *child : window->findChildren<QObject *>())
        names << child->objectName();
    names.removeIf([](const QString &n) {
        return n.isEmpty() || n.startsWith(QLatin1String("qt_")) || n.startsWith(QLatin1Char('_'));
    });
    return names;
}

} // namespace

class TestNamesMap : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void everyNameIsMapped();
};

void TestNamesMap::everyNameIsMapped()
{
    QFile docs(QStringLiteral(KALKO_SOURCE_DIR "/docs/architecture.md"));
    QVERIFY(docs.open(QIODevice::ReadOnly));
    const QSet<QString> mapped = mappedNames(QString::fromUtf8(docs.readAll()));
    QVERIFY(mapped.contains(QStringLiteral("Label10")));
    QVERIFY(mapped.contains(QStringLiteral("Label22"))); // from the range Label20 … Label24

    ProgramFixture fx;
    QVERIFY(fx.start());
    // The evaluation page is made for the first examination, and the
    // dialogs make their controls when first shown.
    fx.form->ZK1Click();
    fx.form->NSClick();
    fx.form->findChild<QAction *>(QStringLiteral("NA2"))->trigger();
    QStringList missing;
    for (const QObject *window : std::initializer_list<const QObject *>{
             fx.form, fx.program->Form2.get(), &fx.program->aboutBox()}) {
        for (const QString &name : namesIn(window)) {
            if (!mapped.contains(name) && !missing.contains(name))
                missing << name;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestNamesMap)
#include "test_names_map.moc"
