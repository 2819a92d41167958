#include "settings/settings_file.h"

#include "platform/seam.h"
#include "settings/setup.h"
#include "settings/store.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// Other users' files are never touched, in the spirit of the kernel's
// protected_symlinks and protected_fifos: a folder such as /tmp lets anyone
// plant a "Default" folder with a link to the user's own files in it.
bool trustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

QString joined(const QString &head, const QString &tail)
{
    return tail.isEmpty() ? head : IncludeBackslash(head) + tail;
}

// Follows the path one name at a time; true when every symbolic link on the
// way, and in the links' targets, belongs to the user or to root. Sets
// `resolved` to the path with its links followed, so that a file is
// replaced where it really lies and the user's own link stays a link.
bool noForeignLinks(const QString &path, QString *resolved = nullptr, int depth = 0)
{
    if (depth > 40)
        return false;
    const QStringList names = path.split(QLatin1Char('/'));
    QString prefix = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty() || names[i] == QLatin1String("."))
            continue;
        const QString here = prefix.isEmpty() ? names[i] : joined(prefix, names[i]);
        struct stat st {};
        if (::lstat(QFile::encodeName(here).constData(), &st) != 0)
            break; // nothing lies here, so nothing further can be a link
        if (S_ISLNK(st.st_mode)) {
            if (!trustedOwner(st.st_uid))
                return false;
            char buffer[4096];
            const ssize_t n =
                ::readlink(QFile::encodeName(here).constData(), buffer, sizeof buffer - 1);
            if (n < 0)
                return false;
            QString target = QFile::decodeName(QByteArray(buffer, n));
            if (!target.startsWith(QLatin1Char('/')))
                target = joined(QFileInfo(here).path(), target);
            return noForeignLinks(joined(target, names.mid(i + 1).join(QLatin1Char('/'))),
                                  resolved, depth + 1);
        }
        prefix = here;
    }
    if (resolved)
        *resolved = path;
    return true;
}

// A folder of the user's own or root's, reached without another user's link.
bool trustedFolder(const QString &folder)
{
    struct stat st {};
    return noForeignLinks(folder) && ::stat(QFile::encodeName(folder).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && trustedOwner(st.st_uid);
}

// A relative path comes only from the Default/ rule without OdklDir, and
// names a folder in whatever the working directory is: at every start the
// folder must be the user's or root's.
bool mayUse(const QString &path, QString *resolved = nullptr)
{
    if (QDir::isRelativePath(path) && !trustedFolder(QFileInfo(path).path()))
        return false;
    return noForeignLinks(path, resolved);
}

// Writes all of the record at the start of the file; the text of the error
// when not all of it could be written.
QString writeRecord(int fd)
{
    const char *bytes = reinterpret_cast<const char *>(&Setup);
    std::size_t done = 0;
    while (done < sizeof Setup) {
        const ssize_t n = ::pwrite(fd, bytes + done, sizeof Setup - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : 0;
            // Part of the record written, or a size limit met, is a full
            // disk, as the runtime has it.
            if (done > 0 || error == 0 || error == EFBIG)
                return QStringLiteral("Disk full");
            return IoErrorText(error);
        }
        done += std::size_t(n);
    }
    return QString();
}

enum class Saved { Done, NotCreated, Failed };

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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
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

// Rewrites a file whose folder refuses a new file, or another user's: the
// record goes over the old bytes first and the file is cut to length only
// then, so a save that is stopped half-way still leaves a whole record's
// length behind. An existing file is opened without O_CREAT, which the
// kernel refuses for another user's file in a sticky shared folder
// (protected_regular); a missing one is only ever made new.
SaveResult saveInPlace(const QString &target, const struct stat &folder)
{
    OpenedFile f = OpenRegularFile(target, O_WRONLY | O_NOFOLLOW);
    bool made = false;
    if (f.fd < 0 && f.error == ENOENT) {
        f = OpenRegularFile(target, O_WRONLY | O_NOFOLLOW | O_CREAT | O_EXCL);
        made = f.fd >= 0;
    }
    if (f.fd < 0)
        return {Saved::NotCreated, QString()};
    if (made)
        shareNewFile(f.fd, folder);
    QString error = writeRecord(f.fd);
    if (error.isEmpty() && ::ftruncate(f.fd, off_t(sizeof Setup)) != 0)
        error = IoErrorText(errno);
    if (::close(f.fd) != 0 && error.isEmpty())
        error = IoErrorText(errno);
    return {error.isEmpty() ? Saved::Done : Saved::Failed, error};
}

// Makes a copy "<file>.XXXXXX" and locks it (flock) until it has taken the
// file's place: a save that cleans up removes only copies that nobody
// holds, so two saves that end together never take each other's copy for a
// leftover, and a save that dies leaves no lock behind. -1 when the folder
// takes no new file.
int makeLockedCopy(const QString &target, QByteArray *name)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        *name = QFile::encodeName(target + QStringLiteral(".XXXXXX"));
        const int fd = ::mkostemp(name->data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st {};
        // A cleaning save may have locked and removed it before this lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Writes a copy beside the file and puts it in the file's place once all of
// it is on disk, so a failed write keeps the old settings. Gives NotCreated
// when the folder takes no new file.
SaveResult saveByCopy(const QString &target, const struct stat *old, const struct stat &folder)
{
    QByteArray name;
    const int fd = makeLockedCopy(target, &name);
    if (fd < 0)
        return {Saved::NotCreated, QString()};
    if (old) {
        tryGroup(fd, old->st_gid); // the file keeps its group
        (void)::fchmod(fd, old->st_mode & 07777);
    } else {
        shareNewFile(fd, folder);
    }
    QString error = writeRecord(fd);
    if (error.isEmpty() && ::fsync(fd) != 0)
        error = IoErrorText(errno);
    if (error.isEmpty() && ::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
        error = IoErrorText(errno);
    if (!error.isEmpty())
        ::unlink(name.constData());
    if (::close(fd) != 0 && error.isEmpty())
        error = IoErrorText(errno);
    return {error.isEmpty() ? Saved::Done : Saved::Failed, error};
}

SaveResult saveRecord(const QString &path)
{
    QString target;
    if (!mayUse(path, &target))
        return {Saved::NotCreated, QString()};
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::lstat(name.constData(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || ::access(name.constData(), W_OK) != 0))
        return {Saved::NotCreated, QString()};
    struct stat folder {};
    if (::stat(QFile::encodeName(QFileInfo(target).path()).constData(), &folder) != 0)
        return {Saved::NotCreated, QString()};
    // A shared file of another user is rewritten where it lies, so it keeps
    // its owner, group and mode and stays writable for everyone it was.
    if (exists && st.st_uid != ::geteuid())
        return saveInPlace(target, folder);
    SettingsStore::removeCopies(target);
    SettingsStore::removeOldLock(target);
    const SaveResult copied = saveByCopy(target, exists ? &st : nullptr, folder);
    if (copied.how != Saved::NotCreated)
        return copied;
    return saveInPlace(target, folder);
}

// A file-size limit makes the write fail instead of ending the program, so
// the error is shown as for a full disk.
class IgnoreFileSizeSignal {
public:
    IgnoreFileSizeSignal()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &saved);
    }
    ~IgnoreFileSizeSignal() { ::sigaction(SIGXFSZ, &saved, nullptr); }
    IgnoreFileSizeSignal(const IgnoreFileSizeSignal &) = delete;
    IgnoreFileSizeSignal &operator=(const IgnoreFileSizeSignal &) = delete;

private:
    struct sigaction saved {};
};

} // namespace

// Opens without blocking, so that a FIFO cannot stop the program, and only
// then checks what was opened.
OpenedFile OpenRegularFile(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return {-1, errno, false};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {-1, 0, true};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, 0, false};
}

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

    // Opened for reading and writing, as the runtime opens a record file: a
    // file the user may not write is refused here already.
    const OpenedFile f = OpenRegularFile(p.value, O_RDWR);
    if (f.refused)
        return;
    if (f.fd < 0) {
        ShowError(openErrorText(f.error, p.value));
        return;
    }
    const int fd = f.fd;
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
    // The store's file is written too.
    const IgnoreFileSizeSignal noSignal;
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
        if (directoryExists(d) && trustedFolder(d)) {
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

    const SaveResult saved = saveRecord(path);
    // A file that cannot be created is passed over in silence.
    if (saved.how == Saved::Failed)
        ShowError(saved.error);
}
