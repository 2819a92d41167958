#include "settings/settings_file.h"

#include "platform/seam.h"
#include "settings/setup.h"
#include "settings/store.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString KalkoIni = QStringLiteral("KalkoIni");
const QString OdklDir = QStringLiteral("OdklDir");
const QString FileName = QStringLiteral("Kalko.ini");

bool fileExists(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool directoryExists(const QString &path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// Opening reports a missing folder on the path apart from a missing file.
QString openErrorText(int error, const QString &path)
{
    if (error == ENOENT)
        return directoryExists(QFileInfo(path).path()) ? QStringLiteral("File not found")
                                                       : QStringLiteral("Invalid filename");
    return IoErrorText(error);
}

} // namespace

QString IoErrorText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
    case ELOOP:
        return QStringLiteral("Invalid filename");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}

QString IncludeBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString TempDirectory()
{
    // The user's own cache folder: /tmp is shared by every user, and a fixed
    // name there lets anyone plant a file or a link in the program's way.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return IncludeBackslash(cache);
}

void CreateDirectoryPath(const QString &path)
{
    if (path.isEmpty() || directoryExists(path))
        return;
    QDir().mkpath(path); // failures show in the existence test that follows
}

void LoadSetupFile()
{
    const SettingsStore::Read p = SettingsStore::readString(KalkoIni);
    if (!p.error.isEmpty()) {
        ShowError(p.error);
        return;
    }
    if (!fileExists(p.value))
        return;

    // Opened for reading and writing, as the runtime opens a record file: a
    // file the user may not write is refused here already.
    const QByteArray name = QFile::encodeName(p.value);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        ShowError(openErrorText(errno, p.value));
        return;
    }
    char record[sizeof(TSetup)];
    std::size_t got = 0;
    int readError = 0;
    while (got < sizeof record) {
        const ssize_t n = ::read(fd, record + got, sizeof record - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = errno;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    // What was read replaces the first bytes of Setup, even when it is short.
    std::memcpy(&Setup, record, got);
    const int closeResult = ::close(fd);
    const int closeError = errno;
    if (readError)
        ShowError(IoErrorText(readError));
    else if (got < sizeof record)
        ShowError(QStringLiteral("Read beyond end of file"));
    else if (closeResult != 0)
        ShowError(IoErrorText(closeError));
}

void SaveSetupFile()
{
    SettingsStore::Read p = SettingsStore::readString(KalkoIni);
    if (!p.error.isEmpty()) {
        ShowError(p.error);
        return;
    }
    QString path = p.value;
    if (!fileExists(path)) {
        const SettingsStore::Read storage = SettingsStore::readString(OdklDir);
        if (!storage.error.isEmpty()) {
            ShowError(storage.error);
            return;
        }
        const QString d = IncludeBackslash(storage.value) + QStringLiteral("Default/");
        const QString t = TempDirectory();
        if (directoryExists(d)) {
            path = d + FileName;
        } else if (directoryExists(t)) {
            path = t + FileName;
        } else {
            CreateDirectoryPath(t);
            path = directoryExists(t) ? t + FileName : QString();
        }
    }
    if (!SettingsStore::writeString(KalkoIni, path)) {
        ShowError(QStringLiteral("Failed to set data for '%1'").arg(KalkoIni));
        return;
    }
    if (path.isEmpty())
        return;

    // The new record goes to a file beside the old one and replaces it only
    // once all of it is on disk, so a failed write keeps the old settings.
    QSaveFile file(path);
    // A writable file in a folder the user may not write can only be
    // replaced in place.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that the write call itself says how much of the record
    // reached the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return; // a file that cannot be created is passed over in silence
    errno = 0;
    const qint64 written = file.write(reinterpret_cast<const char *>(&Setup), sizeof Setup);
    const int writeError = errno;
    if (written != qint64(sizeof Setup)) {
        file.cancelWriting();
        // Some of the record written is a full disk, as the runtime has it.
        ShowError(written > 0 || writeError == 0 ? QStringLiteral("Disk full")
                                                 : IoErrorText(writeError));
        return;
    }
    errno = 0;
    if (!file.commit())
        ShowError(IoErrorText(errno != 0 ? errno : EIO));
}
