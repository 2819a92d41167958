#include "settings/settings_file.h"

#include "platform/seam.h"
#include "settings/setup.h"
#include "settings/store.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

// A folder of the user's own or root's, reached without another user's link.
bool trustedFolder(const QString &folder)
{
    struct stat st = {};
    return SafeFile::noForeignLinks(folder) &&
           ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           SafeFile::trustedOwner(st.st_uid);
}

// A relative path comes only from the Default/ rule without OdklDir, and
// names a folder in whatever the working directory is: at every start the
// folder must be the user's or root's.
bool mayUse(const QString &path, QString *resolved = nullptr)
{
    if (QDir::isRelativePath(path) && !trustedFolder(QFileInfo(path).path()))
        return false;
    return SafeFile::noForeignLinks(path, resolved);
}

QByteArray setupBytes() { return QByteArray(reinterpret_cast<const char *>(&Setup), sizeof Setup); }

// The text for a write of the record that stopped: part of it written, or a
// size limit met, is a full disk.
QString writeErrorText(int error, std::size_t done)
{
    if (done > 0 || error == -1 || error == EFBIG)
        return QStringLiteral("Disk full");
    return IoErrorText(error);
}

using Saved = SafeFile::Copied; // how a save went, through a copy or in place

struct SaveResult {
    Saved how;
    QString error;
};

// A file made in a folder that others may write too, such as a storage
// folder for a whole class, is made as widely writable as the folder is:
// every user who may save there may then read it (it is opened for writing
// too) and save it again. In the user's own folders the umask holds.
mode_t newFileMode(const struct stat &folder)
{
    mode_t mode = SafeFile::defaultMode();
    if (folder.st_mode & S_IWOTH)
        mode |= 0666;
    else if (folder.st_mode & S_IWGRP)
        mode |= 0660;
    return mode;
}

// Only a member of the group may give a file to it; where the user is none,
// the mode alone has to do.
void tryGroup(int fd, gid_t group)
{
    if (::fchown(fd, uid_t(-1), group) != 0)
        return;
}

// Gives a new file the mode above and, in a folder of a group, that group.
void shareNewFile(int fd, const struct stat &folder)
{
    if (folder.st_mode & S_IWGRP)
        tryGroup(fd, folder.st_gid);
    (void)::fchmod(fd, newFileMode(folder));
}

// A path from a store layer that others may change is trusted with no file
// but a settings record: it may name a file that holds one, or an empty or
// missing one, never another file of the user's.
bool mayReplace(off_t size, bool trusted)
{
    return trusted || size == 0 || size == off_t(sizeof(TSetup));
}

// Rewrites a file whose folder refuses a new file, or another user's: the
// record goes over the old bytes first and the file is cut to length only
// then, so a save that is stopped half-way still leaves a whole record's
// length behind. An existing file is opened without O_CREAT, which the
// kernel refuses for another user's file in a sticky shared folder
// (protected_regular); a missing one is only ever made new.
SaveResult saveInPlace(const QString &target, const struct stat &folder, bool trusted)
{
    OpenedFile f = OpenRegularFile(target, O_WRONLY | O_NOFOLLOW);
    bool made = false;
    if (f.fd < 0 && f.error == ENOENT) {
        f = OpenRegularFile(target, O_WRONLY | O_NOFOLLOW | O_CREAT | O_EXCL);
        made = f.fd >= 0;
    }
    if (f.fd < 0)
        return {Saved::NotCreated, QString()};
    struct stat st = {};
    if (::fstat(f.fd, &st) != 0 || !mayReplace(st.st_size, trusted)) {
        ::close(f.fd);
        return {Saved::NotCreated, QString()};
    }
    if (made)
        shareNewFile(f.fd, folder);
    std::size_t done = 0;
    const int written = SafeFile::writeAll(f.fd, setupBytes(), &done);
    QString error = written == 0 ? QString() : writeErrorText(written, done);
    if (error.isEmpty() && ::ftruncate(f.fd, off_t(sizeof Setup)) != 0) {
        // The whole record is in place: what a failed cut leaves after it
        // is never read, so the save has not failed.
    }
    if (::close(f.fd) != 0 && error.isEmpty())
        error = IoErrorText(errno);
    return {error.isEmpty() ? Saved::Done : Saved::Failed, error};
}

// Puts the record in the file's place through a copy, so a failed write
// keeps the old settings. Gives NotCreated when the folder takes no new file.
SaveResult saveByCopy(const QString &target, const struct stat *old, const struct stat &folder)
{
    const QByteArray bytes = setupBytes();
    const SafeFile::CopyResult r = SafeFile::replaceByCopy(target, bytes, [&](int fd) {
        if (old) {
            tryGroup(fd, old->st_gid); // the file keeps its group
            (void)::fchmod(fd, old->st_mode & 07777);
        } else {
            shareNewFile(fd, folder);
        }
    });
    if (r.how != Saved::Failed)
        return {r.how, QString()};
    return {Saved::Failed, r.written < std::size_t(bytes.size())
                               ? writeErrorText(r.error, r.written)
                               : IoErrorText(r.error)};
}

SaveResult saveRecord(const QString &path, bool trusted)
{
    QString target;
    if (!mayUse(path, &target))
        return {Saved::NotCreated, QString()};
    const QByteArray name = QFile::encodeName(target);
    struct stat st = {};
    const bool exists = ::lstat(name.constData(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || ::access(name.constData(), W_OK) != 0 ||
                   !mayReplace(st.st_size, trusted)))
        return {Saved::NotCreated, QString()};
    struct stat folder = {};
    if (::stat(QFile::encodeName(QFileInfo(target).path()).constData(), &folder) != 0)
        return {Saved::NotCreated, QString()};
    // A shared file of another user is rewritten where it lies, so it keeps
    // its owner, group and mode and stays writable for everyone it was.
    if (exists && st.st_uid != ::geteuid())
        return saveInPlace(target, folder, trusted);
    const SaveResult copied = saveByCopy(target, exists ? &st : nullptr, folder);
    if (copied.how != Saved::NotCreated)
        return copied;
    return saveInPlace(target, folder, trusted);
}

// Whether a path from such a layer may name what lies there now.
bool mayName(const QString &path, bool trusted)
{
    const QFileInfo info(path);
    return trusted || !info.exists() || (info.isFile() && mayReplace(info.size(), false));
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
    // A folder of the user's own that cleaning tools leave alone: /tmp is
    // shared by every user, and ~/.cache may be emptied at any time.
    return SettingsStore::xdgHome("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/kalko/");
}

void CreateDirectoryPath(const QString &path)
{
    if (path.isEmpty() || directoryExists(path))
        return;
    // Each folder along the path, private as the XDG rules ask; failures
    // show in the existence test that follows.
    const QString q = IncludeBackslash(path);
    for (qsizetype i = 1; i < q.size(); ++i) {
        if (q[i] == QLatin1Char('/'))
            ::mkdir(QFile::encodeName(q.left(i)).constData(), 0700);
    }
}

void LoadSetupFile()
{
    const SettingsStore::Read p = SettingsStore::readString(KalkoIni);
    if (!p.error.isEmpty()) {
        ShowError(p.error);
        return;
    }
    if (!fileExists(p.value) || !mayUse(p.value))
        return; // what the user may not use is passed over like a missing file

    // Opened for reading and writing, though it is only read here: a file
    // this user may not write is not loaded, and the error box says why.
    const OpenedFile f = OpenRegularFile(p.value, O_RDWR);
    if (f.refused)
        return;
    if (f.fd < 0) {
        ShowError(openErrorText(f.error, p.value));
        return;
    }
    const int fd = f.fd;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !mayReplace(st.st_size, p.trusted)) {
        ::close(fd);
        return; // not a record that such a path may name: as if missing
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
    bool trusted = p.trusted;
    // A path that a layer open to others names is not followed to a file
    // that holds no record: a new place is chosen as for a missing file, so
    // the path is not stored again where it would be trusted.
    if (!fileExists(path) || !mayName(path, trusted)) {
        const SettingsStore::Read storage = SettingsStore::readString(OdklDir);
        if (!storage.error.isEmpty()) {
            ShowError(storage.error);
            return;
        }
        const QString d = IncludeBackslash(storage.value) + QStringLiteral("Default/");
        const QString t = TempDirectory();
        trusted = storage.trusted;
        if (directoryExists(d) && trustedFolder(d) && mayName(d + FileName, trusted)) {
            path = d + FileName;
        } else {
            // A state folder of another user is never used, and then no
            // place is stored, so no later save passes over a path it refuses.
            trusted = true;
            CreateDirectoryPath(t);
            path = trustedFolder(t) ? t + FileName : QString();
        }
    }
    if (!SettingsStore::writeString(KalkoIni, path)) {
        ShowError(QStringLiteral("Failed to set data for '%1'").arg(KalkoIni));
        return;
    }
    if (path.isEmpty())
        return;

    const SaveResult saved = saveRecord(path, trusted);
    // A file that cannot be created is passed over in silence.
    if (saved.how == Saved::Failed)
        ShowError(saved.error);
}
