/*
 * Finds a help page by the program's own location and has it opened as a local file; a non-empty
 * folder ends in "/", so paths join by plain concatenation.
 */
#include "about/help.h"

#include "platform/seam.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

QString ParentDirectory(const QString &path)
{
    QString result = path;
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    // "/opt/kalko/bin/" has lost its final "/" and now loses "bin", leaving "/opt/kalko/"; "/"
    // alone gives an empty string.
    while (!result.isEmpty() && !result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString ProgramDirectory()
{
    // On Linux this is read from /proc/self/exe, so links are resolved.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    return program.left(program.lastIndexOf(QLatin1Char('/')) + 1);
}

void OpenHelpPage(const QString &relativePath)
{
    const QString page = ParentDirectory(ProgramDirectory()) + relativePath;
    const QFileInfo info(page);
    if (!info.isFile())
        return;
    Seam::instance().openUrl(QUrl::fromLocalFile(info.absoluteFilePath()), [] {
        Seam::instance().messageBox(QStringLiteral("No web browser is installed."));
    });
}
