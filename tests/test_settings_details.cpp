// The settings dialog's keys, its preview, its font picker and the record's
// fonts as the dialog and the main window take them.

#include "app/answer_edit.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/font_picker.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "test_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QtTest>
#include <cstring>
#include <memory>

// Lets a TSetupFont travel as a column of test data. The macro belongs at global scope, ahead of
// the first use of the type as a column.
Q_DECLARE_METATYPE(TSetupFont)

namespace {

// What the user changes in the font picker before confirming it.
enum class Change { None, Family, Size, SizeAndStyle };

// Builds a font record by hand. Size and name length are one byte each, and the name must fit into
// d.Name, because its length is not checked here.
TSetupFont recordFont(const char *name, int size, bool bold, bool italic, TColor color)
{
    // Zeroing first matters: the bytes of Name behind the text are compared too when a record is
    // checked with meaning().
    TSetupFont d{};
    d.Color = color;
    d.Size = std::uint8_t(size);
    d.Bold = bold;
    d.Italic = italic;
    d.NameLength = std::uint8_t(std::strlen(name));
    // The name is stored without a terminating zero, so readers must go by NameLength.
    std::memcpy(d.Name, name, d.NameLength);
    d.Charset = EASTEUROPE_CHARSET;
    return d;
}

// The bytes that carry meaning: all but the three trailing gap bytes.
QByteArray meaning(const TSetupFont &d)
{
    // The bytes are copied into the array, so the result stays valid after the record is gone.
    return QByteArray(reinterpret_cast<const char *>(&d), 41);
}

} // namespace

// Change sits in an unnamed namespace and the macro has to stand outside it, hence its place after
// the closing brace.
Q_DECLARE_METATYPE(Change)

class TestSettingsDetails : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        PrepareTestApplication();
        KALKO_SKIP_IF_MISSING(MissingDeclaredFonts());
    }
    void init();
    void cleanup() { fx.reset(); }
    void enterOnAFocusedControl_data();
    void enterOnAFocusedControl();
    void previewFillsItsBox();
    void sizeZeroIsTheDefaultSizeAndStaysZero();
    void fontPickerKeepsTheRecordsFont_data();
    void fontPickerKeepsTheRecordsFont();
    void fontPickerFindsQtsDialog();
    void fontPickerEndsByItsKeysAnywhere_data();
    void fontPickerEndsByItsKeysAnywhere();
    void fontPickerNamesStylesInCzech_data();
    void fontPickerNamesStylesInCzech();
    void czechStyleNames_data();
    void czechStyleNames();
    void fontPickerOpensOnTheNormalWidth_data();
    void fontPickerOpensOnTheNormalWidth();

private:
    std::unique_ptr<ProgramFixture> fx;
    // Owned by the program inside fx: valid from init() to cleanup() and fetched again for the
    // next row.
    TForm2 *dialog = nullptr;
};

void TestSettingsDetails::init()
{
    fx = std::make_unique<ProgramFixture>();
    // If the program does not start, the check fails in init() and the test function is not run,
    // so the tests may use dialog without testing it for null.
    QVERIFY(fx->start());
    dialog = fx->program->Form2.get();
}

void TestSettingsDetails::enterOnAFocusedControl_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("stored");
    // Return on the focused cancel button must cancel and not press "OK"; from the other controls
    // in this table it confirms the dialog.
    QTest::newRow("Storno") << "Button6" << false;
    QTest::newRow("OK") << "Button5" << true;
    QTest::newRow("count field") << "SpinEdit5" << true;
    QTest::newRow("check box") << "CheckBox2" << true;
    QTest::newRow("range field") << "SpinEdit1" << true;
}

void TestSettingsDetails::enterOnAFocusedControl()
{
    QFETCH(QString, focused);
    QFETCH(bool, stored);
    fx->form->NSClick();
    // Keyboard focus is only given in the active window; without this the hasFocus() check below
    // could fail.
    QVERIFY(MakeActive(dialog));
    // Selecting the old text makes the typed digits replace the 10 instead of being added to it.
    dialog->SpinEdit5->lineEdit()->selectAll();
    QTest::keyClicks(dialog->SpinEdit5, QStringLiteral("33"));
    auto *target = dialog->findChild<QWidget *>(focused);
    QVERIFY(target);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    // The key goes to the widget that really holds the focus, as a keystroke from the user would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(int(Setup.ProblemCount), stored ? 33 : 10);
    // Showing the dialog again must bring back what the record holds, so after "Storno" the typed
    // 33 is gone from the field as well.
    fx->form->NSClick();
    QCOMPARE(dialog->SpinEdit5->value(), stored ? 33 : 10);
}

void TestSettingsDetails::previewFillsItsBox()
{
    fx->form->NSClick();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *box = dialog->findChild<QGroupBox *>(QStringLiteral("GroupBox8"));
    QCOMPARE(box->size(), QSize(128, 108));
    QWidget *panel = dialog->Panel1;
    // Inside the box's 2-pixel frame, below its title.
    QCOMPARE(panel->x(), 2);
    // The box is 128 wide and its frame takes 2 pixels on either side, which leaves 124.
    QCOMPARE(panel->width(), 124);
    // QRect::bottom() is the last row inside the rectangle: rows 106 and 107 of the 108 belong to
    // the frame, so the panel ends at 105.
    QCOMPARE(panel->geometry().bottom(), 108 - 3);
    QVERIFY(panel->y() >= box->fontMetrics().height());
    QCOMPARE(dialog->Memo1->size(), QSize(124, 54));
    QCOMPARE(dialog->Memo1->geometry().bottom(), panel->height() - 1);

    // The preview's texts whole in a 9-point sans font.
    TFont sans;
    sans.font = QFont(QStringLiteral("MS Sans Serif"));
    sans.font.setPointSize(9);
    // The seam answers in place of a real font picker: the click on Button3 receives this font at
    // once and no window opens.
    fx->seam.fontAnswer = sans;
    QTest::mouseClick(dialog->Button3, Qt::LeftButton);
    for (QLabel *line : {dialog->Label6, dialog->Label7}) {
        QCOMPARE(line->width(), 124);
        QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width(),
                 qPrintable(line->text()));
    }
}

void TestSettingsDetails::sizeZeroIsTheDefaultSizeAndStaysZero()
{
    const int standard = QApplication::font().pointSize();
    // pointSize() is -1 for a font whose size is set in pixels; such a standard font would make
    // the comparisons below meaningless.
    QVERIFY(standard > 1);
    const TFont shown = SetupFontToFont(recordFont("Arial CE", 0, true, false, clWindowText));
    QCOMPARE(shown.font.pointSize(), standard);
    QVERIFY(shown.font.bold());
    // The size shown is the standard one, yet the way back must yield 0. A conversion that read
    // only the QFont would store the standard size and freeze it in the record.
    QCOMPARE(int(FontToSetupFont(shown).Size), 0);

    // Through the dialog and onto the main window, and back to the record.
    Setup.LabelFont = recordFont("Times New Roman CE", 0, false, false, clWindowText);
    Setup.WindowFont = Setup.LabelFont;
    // Loading has to come before storing, since the second call writes back what the first one
    // took in. The dialog is not shown for this.
    dialog->UlozSetup(TForm2::RecordIntoDialog);
    dialog->UlozSetup(TForm2::DialogIntoRecord);
    QCOMPARE(int(Setup.LabelFont.Size), 0);
    QCOMPARE(int(Setup.WindowFont.Size), 0);
    auto *edit = fx->form->findChild<AnswerEdit *>(QStringLiteral("Edit1"));
    QCOMPARE(edit->font().pointSize(), standard);
    // A box sized from the 0 in the record, not from the font really used, would be too low for a
    // line of text.
    QVERIFY2(edit->height() > edit->fontMetrics().height(),
             qPrintable(QString::number(edit->height())));
}

void TestSettingsDetails::fontPickerKeepsTheRecordsFont_data()
{
    QTest::addColumn<TSetupFont>("record");
    QTest::addColumn<Change>("change");
    // Each of these four fonts is combined with four changes, which makes 16 rows. The colours
    // other than clWindowText show whether the picker carries a colour through untouched.
    const std::pair<const char *, TSetupFont> fonts[] = {
        {"default", recordFont("Times New Roman CE", 58, false, false, clWindowText)},
        {"Arial CE bold italic 20", recordFont("Arial CE", 20, true, true, 0x00123456)},
        {"MS Sans Serif 9", recordFont("MS Sans Serif", 9, false, false, 0x000000FF)},
        {"installed Liberation Mono 14",
         recordFont("Liberation Mono", 14, false, true, clWindowText)},
    };
    for (const auto &[name, record] : fonts) {
        QTest::addRow("%s, unchanged", name) << record << Change::None;
        QTest::addRow("%s, another family", name) << record << Change::Family;
        QTest::addRow("%s, another size", name) << record << Change::Size;
        QTest::addRow("%s, same family, another size and style", name)
            << record << Change::SizeAndStyle;
    }
    // Not installed: shown in a face that has no upright style.
    const TSetupFont missing = recordFont("Comic Sans MS", 58, false, false, clWindowText);
    QTest::addRow("not installed Comic Sans MS 58, unchanged") << missing << Change::None;
    QTest::addRow("not installed Comic Sans MS 58, another family") << missing << Change::Family;
    QTest::addRow("not installed Comic Sans MS 58, another size") << missing << Change::Size;
}

void TestSettingsDetails::fontPickerKeepsTheRecordsFont()
{
    QFETCH(TSetupFont, record);
    QFETCH(Change, change);
    const TFont given = SetupFontToFont(record);
    FontPicker picker(given);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));

    // It opens on the font as it is shown: the installed family standing in
    // for the face name, in the record's size, and in its style where the
    // family has it.
    auto *fontDialog = picker.findChild<QFontDialog *>();
    QVERIFY(fontDialog);
    const QString installed = QFontInfo(given.font).family();
    QVERIFY2(QFontDatabase::families().contains(installed), qPrintable(installed));
    const QFont opened = fontDialog->currentFont();
    QCOMPARE(opened.family(), installed);
    QCOMPARE(opened.pointSize(), int(record.Size));
    bool hasStyle = false;
    for (const QString &style : QFontDatabase::styles(installed)) {
        hasStyle = hasStyle || (QFontDatabase::italic(installed, style) == bool(record.Italic) &&
                                QFontDatabase::bold(installed, style) == bool(record.Bold));
    }
    if (hasStyle) {
        QCOMPARE(opened.bold(), bool(record.Bold));
        QCOMPARE(opened.italic(), bool(record.Italic));
    }

    // The keyboard starts in the list of families.
    auto *families = qobject_cast<QListView *>(QApplication::focusWidget());
    QVERIFY(families);
    QVERIFY(!families->model()
                 ->match(families->model()->index(0, 0), Qt::DisplayRole, installed, 1,
                         Qt::MatchExactly)
                 .isEmpty());
    // The dialog's lists of styles and of sizes (numbers); not the list of
    // a drop-down inside it.
    QListView *styles = nullptr, *sizes = nullptr;
    for (QListView *list : fontDialog->findChildren<QListView *>(Qt::FindDirectChildrenOnly)) {
        if (list == families || list->model()->rowCount() == 0)
            continue;
        bool number = false;
        list->model()->index(0, 0).data().toString().toInt(&number);
        (number ? sizes : styles) = list;
    }
    QVERIFY(styles && sizes);

    // Picks the first row of a list that is not `avoid`, as a click would.
    auto pickOther = [](QListView *list, const QString &avoid) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data().toString() != avoid) {
                list->setCurrentIndex(index);
                return index.data().toString();
            }
        }
        return QString();
    };
    QString other;
    switch (change) {
    case Change::None:
        break;
    case Change::Family:
        for (int row = 0; row < families->model()->rowCount() && other.isEmpty(); ++row) {
            const QString family = families->model()->index(row, 0).data().toString();
            if (family != installed && family.startsWith(QLatin1String("Liberation")))
                other = family;
        }
        QVERIFY(!other.isEmpty());
        families->setCurrentIndex(
            families->model()
                ->match(families->model()->index(0, 0), Qt::DisplayRole, other, 1, Qt::MatchExactly)
                .first());
        QCOMPARE(fontDialog->currentFont().family(), other);
        break;
    case Change::Size:
        QVERIFY(!pickOther(sizes, QString::number(record.Size)).isEmpty());
        QCOMPARE(fontDialog->currentFont().family(), installed);
        QVERIFY(fontDialog->currentFont().pointSize() != int(record.Size));
        break;
    case Change::SizeAndStyle: {
        QVERIFY(!pickOther(sizes, QString::number(record.Size)).isEmpty());
        QVERIFY(!pickOther(styles, styles->currentIndex().data().toString()).isEmpty());
        const QFont now = fontDialog->currentFont();
        QCOMPARE(now.family(), installed);
        QVERIFY(now.pointSize() != int(record.Size));
        QVERIFY(now.bold() != bool(record.Bold) || now.italic() != bool(record.Italic));
        break;
    }
    }
    const QFont confirmed = fontDialog->currentFont();
    QTest::keyClick(families, Qt::Key_Return);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));

    const TSetupFont back = FontToSetupFont(picker.chosen());
    if (change == Change::None) {
        QCOMPARE(meaning(back), meaning(record));
        return;
    }
    // What was changed in the dialog is stored as chosen, all else stays as
    // the record had it. Another family is stored by its name; the same
    // family keeps the record's face name as written.
    const QByteArray name = change == Change::Family ? other.toLatin1()
                                                     : QByteArray(record.Name, record.NameLength);
    auto kept = [](auto now, auto before, auto recorded) { return now != before ? now : recorded; };
    QCOMPARE(QByteArray(back.Name, back.NameLength), name);
    QCOMPARE(int(back.Size), kept(confirmed.pointSize(), opened.pointSize(), int(record.Size)));
    QCOMPARE(bool(back.Bold), kept(confirmed.bold(), opened.bold(), bool(record.Bold)));
    QCOMPARE(bool(back.Italic), kept(confirmed.italic(), opened.italic(), bool(record.Italic)));
    QCOMPARE(quint32(back.Color), quint32(record.Color));
    QCOMPARE(int(back.Charset), int(record.Charset));
}

void TestSettingsDetails::fontPickerFindsQtsDialog()
{
    // Where it does not, the picker is Qt's plain dialog: a Qt that lays its
    // dialog out otherwise is to be noticed here, not met by a user.
    FontPicker picker(SetupFontToFont(recordFont("Liberation Sans", 12, true, false, 0)));
    const FontDialogParts &parts = picker.dialogParts();
    QVERIFY2(parts.found(), "Qt " QT_VERSION_STR "'s font dialog is not laid out as the picker "
                            "expects: it falls back to Qt's plain dialog");
    auto *fontDialog = picker.findChild<QFontDialog *>();
    QVERIFY(fontDialog);
    const QString family = fontDialog->currentFont().family();
    QCOMPARE(parts.families->currentIndex().data().toString(), family);
    QCOMPARE(parts.styles->model()->rowCount(), QFontDatabase::styles(family).size());
    QCOMPARE(parts.sizes->currentIndex().data().toString(), QStringLiteral("12"));

    // A dialog laid out otherwise is not taken for Qt's.
    QFontDialog moved;
    moved.setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    moved.setCurrentFont(QFont(QStringLiteral("Liberation Sans"), 12));
    QVERIFY(FontDialogParts::of(&moved).found());
    auto *grid = qobject_cast<QGridLayout *>(moved.layout());
    QVERIFY(grid);
    QWidget *styleList = grid->itemAtPosition(2, 2)->widget();
    grid->removeWidget(styleList);
    grid->addWidget(styleList, 2, 6);
    QVERIFY(!FontDialogParts::of(&moved).found());
}

void TestSettingsDetails::fontPickerEndsByItsKeysAnywhere_data()
{
    // Where the keyboard is: a place in Qt's grid, as fontPickerFindsQtsDialog
    // finds it.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("accepted");
    const std::tuple<const char *, int, int> places[] = {
        {"family list", 2, 0}, {"style list", 2, 2}, {"size list", 2, 4}, {"size box", 1, 4}};
    for (const auto &[place, row, column] : places) {
        QTest::addRow("%s, Enter", place)
            << row << column << Qt::Key_Return << Qt::KeyboardModifiers() << true;
        QTest::addRow("%s, Escape", place)
            << row << column << Qt::Key_Escape << Qt::KeyboardModifiers() << false;
    }
    QTest::newRow("size box, keypad Enter")
        << 1 << 4 << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
}

// Enter confirms the picker and Escape cancels it wherever the keyboard is in
// Qt's dialog, though that dialog takes Enter only in two of its lists.
void TestSettingsDetails::fontPickerEndsByItsKeysAnywhere()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, accepted);
    FontPicker picker(SetupFontToFont(recordFont("Liberation Sans", 12, false, false, 0)));
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto *grid = qobject_cast<QGridLayout *>(picker.findChild<QFontDialog *>()->layout());
    QVERIFY(grid && grid->itemAtPosition(row, column));
    QWidget *place = grid->itemAtPosition(row, column)->widget();
    QVERIFY(place);
    place->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), place);
    QTest::keyClick(place, key, modifiers);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
}

void TestSettingsDetails::fontPickerNamesStylesInCzech_data()
{
    QTest::addColumn<QString>("family");
    // Regular, Bold, Italic, Bold Italic; Book, Oblique, Condensed and
    // ExtraLight; Medium Italic alone.
    QTest::newRow("Liberation Sans") << "Liberation Sans";
    QTest::newRow("DejaVu Sans") << "DejaVu Sans";
    QTest::newRow("Z003") << "Z003";
}

// Every style of the family in Czech, on screen, above the list and to a
// screen reader alike, while the dialog takes it by the font's own name.
void TestSettingsDetails::fontPickerNamesStylesInCzech()
{
    QFETCH(QString, family);
    if (!QFontDatabase::hasFamily(family))
        QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
    const QStringList own = QFontDatabase::styles(family);
    FontPicker picker(SetupFontToFont(recordFont(qPrintable(family), 12, false, false, 0)));
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    const FontDialogParts &parts = picker.dialogParts();
    QVERIFY(parts.found());
    QListView *styles = parts.styles;
    QCOMPARE(styles->model()->rowCount(), own.size());
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(styles);
    QVERIFY(list);
    for (int row = 0; row < own.size(); ++row) {
        const QModelIndex index = styles->model()->index(row, 0);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(styles->itemDelegateForIndex(index));
        QVERIFY(delegate);
        const QString shown = delegate->displayText(index.data(), styles->locale());
        QCOMPARE(shown, CzechStyleName(own[row]));
        QVERIFY2(shown != own[row], qPrintable(own[row] + QStringLiteral(" left in English")));
        QAccessibleInterface *item = list->child(row);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), shown);
        // The name above the list follows the choice, in the same words.
        styles->setCurrentIndex(index);
        QCOMPARE(parts.style->text(), shown);
        // And the dialog still takes the style by the font's name.
        const QFont now = picker.findChild<QFontDialog *>()->currentFont();
        const QFont named = QFontDatabase::font(family, own[row], now.pointSize());
        QCOMPARE(now.weight(), named.weight());
        QCOMPARE(now.italic(), named.italic());
        QCOMPARE(now.styleName(), own[row]);
    }
}

// Composed from the words, agreeing with "kurzíva" where it ends in one.
void TestSettingsDetails::czechStyleNames_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("czech");
    const char *const rows[][2] = {
        {"Regular", "Obyčejné"},
        {"Normal", "Obyčejné"},
        {"Bold", "Tučné"},
        {"Italic", "Kurzíva"},
        {"Bold Italic", "Tučná kurzíva"},
        {"Book", "Knižní"},
        {"Oblique", "Skloněné"},
        {"Bold Oblique", "Tučné skloněné"},
        {"Condensed", "Zúžené"},
        {"Condensed Bold Oblique", "Zúžené tučné skloněné"},
        {"ExtraLight", "Extra světlé"},
        {"SemiCondensed Semi Bold", "Mírně zúžené polotučné"},
        {"Semi-Bold Italic", "Polotučná kurzíva"},
        {"Condensed Medium Italic", "Zúžená střední kurzíva"},
        {"Expanded Thin", "Rozšířené tenké"},
        {"Light Italic", "Světlá kurzíva"},
        {"ExtraBold", "Extra tučné"},
        {"Black", "Černé"},
        {"Condensed Regular", "Zúžené"},
        {"Regular Italic", "Kurzíva"},
        // A word without a Czech name: the font's own name, whole.
        {"Poster Bold", "Poster Bold"},
        {"", ""},
    };
    for (const auto &[style, czech] : rows)
        QTest::newRow(style) << QString::fromUtf8(style) << QString::fromUtf8(czech);
}

void TestSettingsDetails::czechStyleNames()
{
    QFETCH(QString, style);
    QTEST(CzechStyleName(style), "czech");
}

// A record's weight and slant open the picker on the family's style of
// normal width: DejaVu Sans has condensed styles of each weight and slant
// too, listed first. "Verdana" is Debian's DejaVu Sans.
void TestSettingsDetails::fontPickerOpensOnTheNormalWidth_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("style");
    for (const char *family : {"DejaVu Sans", "Verdana"}) {
        QTest::addRow("%s", family) << family << false << false << "Book";
        QTest::addRow("%s bold", family) << family << true << false << "Bold";
        QTest::addRow("%s italic", family) << family << false << true << "Oblique";
        QTest::addRow("%s bold italic", family) << family << true << true << "Bold Oblique";
    }
}

void TestSettingsDetails::fontPickerOpensOnTheNormalWidth()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    const TFont record = SetupFontToFont(recordFont(qPrintable(family), 12, bold, italic, 0));
    if (FontPicker::shownFamily(record.font) != QLatin1String("DejaVu Sans"))
        QSKIP(qPrintable(family + QStringLiteral(" is not shown in DejaVu Sans here")));
    QFETCH(QString, style);
    if (!QFontDatabase::styles(QStringLiteral("DejaVu Sans")).contains(style))
        QSKIP(qPrintable(QStringLiteral("DejaVu Sans has no style \"%1\" here: fonts-dejavu-extra "
                                        "carries it")
                             .arg(style)));
    FontPicker picker(record);
    const FontDialogParts &parts = picker.dialogParts();
    QVERIFY(parts.found());
    QTEST(parts.styles->currentIndex().data().toString(), "style");
    QTEST(picker.findChild<QFontDialog *>()->currentFont().styleName(), "style");
}

QTEST_MAIN(TestSettingsDetails)
#include "test_settings_details.moc"
