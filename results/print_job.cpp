#include "results/print_job.h"

#include <QFile>
#include <QPrinter>
#include <algorithm>
#include <cups/cups.h>

bool IsWholePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    // A PDF ends with its end-of-file marker, written last.
    constexpr qint64 tail = 1024;
    if (!file.seek(std::max<qint64>(0, file.size() - tail)))
        return false;
    return file.read(tail).contains("%%EOF");
}

QString JobFailure(const QPrinter &printer)
{
    if (printer.printerState() == QPrinter::Error)
        return QStringLiteral("I/O error 5");
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return IsWholePdf(printer.outputFileName()) ? QString() : QStringLiteral("Disk full");
    // Qt hands the job to CUPS as the painter ends and does not look at the
    // answer; CUPS keeps it as the last status of this thread.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QString::fromUtf8(cupsLastErrorString());
    return {};
}
