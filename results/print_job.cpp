#include "results/print_job.h"

#include <QFile>
#include <QPrinter>
#include <algorithm>
#include <cups/cups.h>
#include <dlfcn.h>

namespace {

// CUPS's last status of this thread, from the library that Qt's print
// plugin loaded for the job. Linked into the program, the library and its
// own dependencies would be loaded at every start, printing or not; when it
// is not loaded, no job went to CUPS.
QString CupsFailure()
{
    void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return {};
    using LastError = ipp_status_t (*)();
    using LastErrorString = const char *(*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const auto lastErrorString = reinterpret_cast<LastErrorString>(
        dlsym(cups, "cupsLastErrorString"));
    QString failure;
    if (lastError && lastErrorString && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        failure = QString::fromUtf8(lastErrorString());
    dlclose(cups);
    return failure;
}

} // namespace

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
    return CupsFailure();
}
