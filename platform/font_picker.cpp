#include "platform/font_picker.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace {

QStringList itemsOf(const QListView *list)
{
    QStringList items;
    const QAbstractItemModel *model = list->model();
    for (int row = 0; model && row < model->rowCount(); ++row)
        items << model->index(row, 0).data().toString();
    return items;
}

template <typename T> T *at(const QGridLayout *grid, int row, int column)
{
    const QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<T *>(item->widget()) : nullptr;
}

// Shows the style list's names in Czech; the list itself keeps the font's
// names, by which Qt's dialog picks the style.
class CzechStyleNames final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return CzechStyleName(QStyledItemDelegate::displayText(value, locale));
    }
};

// Whether a style is of another width than the family's normal one. Qt
// tells a style's weight and slant, not its width: its name does.
bool namesAWidth(const QString &style)
{
    static const QRegularExpression width(
        QStringLiteral("condensed|expanded|narrow|compressed|extended|wide"),
        QRegularExpression::CaseInsensitiveOption);
    return style.contains(width);
}

// The style list's model as Qt's dialog reads and writes it, the font's
// names; a screen reader is given the names the list shows.
class CzechAccessibleStyles final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::AccessibleTextRole)
            return CzechStyleName(QStringListModel::data(index, Qt::DisplayRole).toString());
        return QStringListModel::data(index, role);
    }
};

// Whether a style slants: Qt counts an italic, not an oblique.
bool slants(const QString &family, const QString &style)
{
    static const QRegularExpression slanted(QStringLiteral("italic|oblique|slanted|inclined"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QFontDatabase::italic(family, style) || style.contains(slanted);
}

// The family's own name for the style nearest to the font's weight and
// slant, at the family's normal width where it has that.
QString nearestStyle(const QString &family, const QFont &font)
{
    QString nearest;
    int nearestDistance = 0;
    for (const QString &style : QFontDatabase::styles(family)) {
        const int distance = std::abs(QFontDatabase::weight(family, style) - font.weight()) +
                             (slants(family, style) != font.italic() ? 1000 : 0) +
                             (namesAWidth(style) ? 2000 : 0);
        if (nearest.isEmpty() || distance < nearestDistance) {
            nearest = style;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

QString CzechStyleName(const QString &style)
{
    // The words fontconfig and the fonts' makers build style names from,
    // as an adjective of "písmo" and, before "kurzíva", of "kurzíva".
    struct Word {
        const char *neuter;
        const char *feminine;
    };
    static const QHash<QString, Word> words{
        {QStringLiteral("thin"), {"tenké", "tenká"}},
        {QStringLiteral("hairline"), {"vlasové", "vlasová"}},
        {QStringLiteral("extralight"), {"extra světlé", "extra světlá"}},
        {QStringLiteral("ultralight"), {"ultra světlé", "ultra světlá"}},
        {QStringLiteral("light"), {"světlé", "světlá"}},
        {QStringLiteral("semilight"), {"polosvětlé", "polosvětlá"}},
        {QStringLiteral("demilight"), {"polosvětlé", "polosvětlá"}},
        {QStringLiteral("book"), {"knižní", "knižní"}},
        {QStringLiteral("medium"), {"střední", "střední"}},
        {QStringLiteral("semibold"), {"polotučné", "polotučná"}},
        {QStringLiteral("demibold"), {"polotučné", "polotučná"}},
        {QStringLiteral("demi"), {"polotučné", "polotučná"}},
        {QStringLiteral("bold"), {"tučné", "tučná"}},
        {QStringLiteral("extrabold"), {"extra tučné", "extra tučná"}},
        {QStringLiteral("ultrabold"), {"ultra tučné", "ultra tučná"}},
        {QStringLiteral("heavy"), {"velmi tučné", "velmi tučná"}},
        {QStringLiteral("black"), {"černé", "černá"}},
        {QStringLiteral("extrablack"), {"extra černé", "extra černá"}},
        {QStringLiteral("ultrablack"), {"ultra černé", "ultra černá"}},
        {QStringLiteral("ultracondensed"), {"ultra zúžené", "ultra zúžená"}},
        {QStringLiteral("extracondensed"), {"extra zúžené", "extra zúžená"}},
        {QStringLiteral("condensed"), {"zúžené", "zúžená"}},
        {QStringLiteral("semicondensed"), {"mírně zúžené", "mírně zúžená"}},
        {QStringLiteral("narrow"), {"úzké", "úzká"}},
        {QStringLiteral("semiexpanded"), {"mírně rozšířené", "mírně rozšířená"}},
        {QStringLiteral("expanded"), {"rozšířené", "rozšířená"}},
        {QStringLiteral("extraexpanded"), {"extra rozšířené", "extra rozšířená"}},
        {QStringLiteral("ultraexpanded"), {"ultra rozšířené", "ultra rozšířená"}},
        {QStringLiteral("oblique"), {"skloněné", "skloněná"}},
        {QStringLiteral("slanted"), {"skloněné", "skloněná"}},
        {QStringLiteral("inclined"), {"skloněné", "skloněná"}},
    };
    // "Semi Bold" and "Semi-Bold" are "SemiBold".
    QStringList parts;
    for (const QString &part : QString(style)
                                   .replace(QLatin1Char('-'), QLatin1Char(' '))
                                   .toLower()
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        static const QStringList prefixes{QStringLiteral("semi"), QStringLiteral("demi"),
                                          QStringLiteral("extra"), QStringLiteral("ultra")};
        if (!parts.isEmpty() && prefixes.contains(parts.last()))
            parts.last() += part;
        else
            parts << part;
    }
    const bool italic = parts.removeAll(QStringLiteral("italic")) > 0;
    static const QStringList plain{QStringLiteral("regular"), QStringLiteral("normal"),
                                   QStringLiteral("roman"), QStringLiteral("plain")};
    // "Regular" says only that nothing else is said.
    const bool saysNothingElse = std::all_of(parts.cbegin(), parts.cend(),
                                             [](const QString &p) { return plain.contains(p); });
    QStringList czech;
    for (const QString &part : std::as_const(parts)) {
        if (plain.contains(part))
            continue;
        const auto word = words.constFind(part);
        if (word == words.cend())
            return style; // a word without a Czech name: the font's own
        czech << QString::fromUtf8(italic ? word->feminine : word->neuter);
    }
    if (italic)
        czech << QStringLiteral("kurzíva");
    else if (saysNothingElse && !parts.isEmpty())
        czech << QStringLiteral("obyčejné");
    if (czech.isEmpty())
        return style;
    QString name = czech.join(QLatin1Char(' '));
    name[0] = name[0].toUpper();
    return name;
}

FontDialogParts FontDialogParts::of(const QFontDialog *dialog)
{
    // Qt lays its dialog out in a grid: the labels in the first row, the
    // chosen family, style and size below them, their lists below those, in
    // every second column.
    FontDialogParts parts;
    const auto *grid = qobject_cast<const QGridLayout *>(dialog->layout());
    if (!grid)
        return parts;
    auto *families = at<QListView>(grid, 2, 0);
    auto *style = at<QLineEdit>(grid, 1, 2);
    auto *styles = at<QListView>(grid, 2, 2);
    auto *sizes = at<QListView>(grid, 2, 4);
    const auto *familyLabel = at<QLabel>(grid, 0, 0);
    const auto *styleLabel = at<QLabel>(grid, 0, 2);
    if (!families || !style || !styles || !sizes || !familyLabel || !styleLabel ||
        familyLabel->buddy() != families || styleLabel->buddy() != styles)
        return parts;
    const QString family = dialog->currentFont().family();
    if (!itemsOf(families).contains(family) || itemsOf(styles) != QFontDatabase::styles(family) ||
        itemsOf(sizes).isEmpty())
        return parts;
    for (const QString &size : itemsOf(sizes)) {
        bool number = false;
        size.toInt(&number);
        if (!number)
            return parts;
    }
    parts.families = families;
    parts.style = style;
    parts.styles = styles;
    parts.sizes = sizes;
    return parts;
}

QString FontPicker::shownFamily(const QFont &font)
{
    // What fontconfig draws the font in, through the substitutions.
    const QString family = QFontInfo(font).family();
    return QFontDatabase::hasFamily(family) ? family : font.family();
}

FontPicker::FontPicker(const TFont &start, QWidget *parent)
    : QDialog(parent), fonts(new QFontDialog(this)), colorButton(new QPushButton(this)),
      initial(start), current(start)
{
    setWindowTitle(QStringLiteral("Vybrat písmo"));
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    shown = initial.font;
    shown.setFamily(shownFamily(initial.font));
    // Qt's dialog picks the style by its name. Without one it makes a name
    // from the weight and slant ("Normal", in Qt's Czech "Normální") that the
    // font's own list need not hold ("Regular"), and takes the list's first
    // style; so it is given the font's own name for the nearest style.
    shown.setStyleName(nearestStyle(shown.family(), shown));
    fonts->setCurrentFont(shown);
    parts = FontDialogParts::of(fonts);
    if (parts.found()) {
        parts.styles->setItemDelegate(new CzechStyleNames(parts.styles));
        // Qt's dialog reaches the list's model as a QStringListModel: one of
        // that kind takes its place, with the same names and choice.
        if (auto *own = qobject_cast<QStringListModel *>(parts.styles->model())) {
            const int row = parts.styles->currentIndex().row();
            auto *czech = new CzechAccessibleStyles(own->stringList(), parts.styles);
            parts.styles->setModel(czech);
            if (row >= 0)
                parts.styles->setCurrentIndex(czech->index(row, 0));
        }
        // The dialog writes the chosen style's name here and never reads it.
        QLineEdit *style = parts.style;
        auto inCzech = [style] {
            const QString czech = CzechStyleName(style->text());
            if (czech != style->text())
                style->setText(czech);
        };
        connect(style, &QLineEdit::textChanged, this, inCzech);
        inCzech();
    }
    // What the dialog made of it: its own list may round a size or a style.
    shown = fonts->currentFont();
    // Enter in its lists accepts the embedded dialog, Escape rejects it:
    // either ends the picker. Enter elsewhere in it (the size box) would be
    // swallowed by it, so it is caught on the way.
    connect(fonts, &QDialog::accepted, this, &QDialog::accept);
    connect(fonts, &QDialog::rejected, this, &QDialog::reject);
    fonts->installEventFilter(this);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Barva:"), this));
    colorRow->addWidget(colorButton);
    colorRow->addStretch();
    colorButton->setText(QStringLiteral("Změnit..."));
    colorButton->setAutoDefault(false);
    connect(colorButton, &QPushButton::clicked, this, &FontPicker::pickColor);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // The cancel word of Qt's Czech colour and print dialogs.
    buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    showColor();
}

void FontPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // As in the standard font dialog, the keyboard starts in the list of
    // families.
    if (parts.found())
        parts.families->setFocus(Qt::OtherFocusReason);
}

bool FontPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fonts && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TFont FontPicker::chosen() const
{
    // The given font, with the colour chosen here and what was changed in
    // the dialog; the same family keeps the record's face name.
    const QFont picked = fonts->currentFont();
    TFont f = current;
    if (picked.family() != shown.family())
        f.font.setFamily(picked.family());
    if (picked.pointSize() != shown.pointSize())
        f.font.setPointSize(picked.pointSize());
    if (picked.bold() != shown.bold())
        f.font.setBold(picked.bold());
    if (picked.italic() != shown.italic())
        f.font.setItalic(picked.italic());
    if (picked.underline() != shown.underline())
        f.font.setUnderline(picked.underline());
    if (picked.strikeOut() != shown.strikeOut())
        f.font.setStrikeOut(picked.strikeOut());
    return f;
}

void FontPicker::pickColor()
{
    const QColor c = QColorDialog::getColor(ColorToQColor(current.color), this);
    if (c.isValid()) {
        current.color = QColorToColor(c);
        showColor();
    }
}

void FontPicker::showColor()
{
    const QColor c = ColorToQColor(current.color);
    colorButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                   .arg(c.name(), c.lightness() < 128 ? "white" : "black"));
}
