#include "platform/seam.h"

#include "platform/font_picker.h"
#include "platform/launch.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QUrl>

namespace {

// The boxes' button texts are given word for word: Qt's Czech translation,
// loaded for its dialogs, would otherwise turn "&Yes" into "&Ano".
class DesktopSeam final : public Seam {
    static void okBox(QMessageBox::Icon icon, const QString &text)
    {
        QMessageBox box(icon, QApplication::applicationDisplayName(), text);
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
        QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    std::optional<QColor> pickColor(const QColor &initial, QWidget *parent) override
    {
        // Qt's own picker, not the desktop's: that one speaks the session's
        // language, not Czech.
        const QColor c =
            QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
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
