#include "platform/seam.h"

#include "platform/font_picker.h"
#include "platform/launch.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

namespace {

// The boxes' button texts are given word for word: Qt's Czech translation,
// loaded for its dialogs, would otherwise turn "&Yes" into "&Ano".
class DesktopSeam final : public Seam {
    // A short text makes a box too narrow for the window manager to show its
    // caption beside the title bar's icon and buttons ("Kalko" became
    // "..."). Qt leaves only 50 pixels for those; the box keeps room for
    // them, the caption set in a title bar's bold type.
    static void keepCaptionWhole(QMessageBox &box)
    {
        auto *grid = qobject_cast<QGridLayout *>(box.layout());
        if (!grid)
            return;
        QFont title = box.font();
        title.setBold(true);
        const QFontMetrics metrics(title);
        const int width = metrics.horizontalAdvance(box.windowTitle()) + 9 * metrics.height();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }

    static void okBox(QMessageBox::Icon icon, const QString &text)
    {
        QMessageBox box(icon, QApplication::applicationDisplayName(), text);
        keepCaptionWhole(box);
        QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
    }

public:
    void errorBox(const QString &text) override { okBox(QMessageBox::Critical, text); }

    void messageBox(const QString &text) override { okBox(QMessageBox::NoIcon, text); }

    bool confirm(const QString &caption, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text);
        keepCaptionWhole(box);
        QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    std::optional<QColor> pickColor(const QColor &initial, QWidget *parent) override
    {
        const QColor c = QColorDialog::getColor(initial, parent);
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    std::optional<TFont> pickFont(const TFont &initial, QWidget *parent) override
    {
        FontPicker picker(initial, parent);
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.chosen();
    }

    bool printDialog(QPrinter *printer, QWidget *parent) override
    {
        // Its page set-up writes the margins in the default locale's
        // numbers ("3.53 mm" under C): Czech ones, whatever the locale, for
        // as long as it is open. The program's own numbers name their locale.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    // QDesktopServices only says whether xdg-open started, not whether it
    // opened anything.
    void openUrl(const QUrl &url, std::function<void()> whenFailed) override
    {
        LaunchUrl(url, std::move(whenFailed));
    }
};

Seam *installed = nullptr;

} // namespace

Seam &Seam::instance()
{
    static DesktopSeam desktop;
    return installed ? *installed : desktop;
}

void Seam::setInstance(Seam *seam) { installed = seam; }

QString WithFullStop(const QString &text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void ShowError(const QString &text) { Seam::instance().errorBox(WithFullStop(text)); }
