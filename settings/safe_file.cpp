#include "settings/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString joined(const QString &head, const QString &tail)
{
    if (tail.isEmpty())
        return head;
    return head.endsWith(QLatin1Char('/')) ? head + tail : head + QLatin1Char('/') + tail;
}

bool noForeignLinksFrom(const QString &path, QString *resolved, int depth)
{
    if (depth > 40)
        return false;
    const QStringList names = path.split(QLatin1Char('/'));
    QString prefix = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty() || names[i] == QLatin1String("."))
            continue;
        const QString here = prefix.isEmpty() ? names[i] : joined(prefix, names[i]);
        struct stat st = {};
        if (::lstat(QFile::encodeName(here).constData(), &st) != 0)
            break; // nothing lies here, so nothing further can be a link
        if (S_ISLNK(st.st_mode)) {
            if (!SafeFile::trustedOwner(st.st_uid))
                return false;
            char buffer[4096];
            const ssize_t n = ::readlink(QFile::encodeName(here).constData(), buffer,
                                         sizeof buffer - 1);
            if (n < 0)
                return false;
            QString target = QFile::decodeName(QByteArray(buffer, n));
            if (!target.startsWith(QLatin1Char('/')))
                target = joined(QFileInfo(here).path(), target);
            return noForeignLinksFrom(joined(target, names.mid(i + 1).join(QLatin1Char('/'))),
                                      resolved, depth + 1);
        }
        prefix = here;
    }
    if (resolved)
        *resolved = path;
    return true;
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
        struct stat st = {};
        // A cleaning save may have locked and removed it before this lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Removes this user's copies "<name>.XXXXXX" that no running save holds
// locked (flock) and so are left over by a save that died.
void removeCopies(const QString &file)
{
    const QFileInfo info(file);
    const QRegularExpression copy(QStringLiteral("^") +
                                  QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir folder = info.absoluteDir();
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!copy.match(entry).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(entry));
        struct stat named = {};
        // Only this user's own regular files: never anything planted.
        if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened = {};
        // A save that is running holds its copy locked until the copy has
        // taken the file's place; what nobody holds is left over by a save
        // that died. The name must still be the file that was locked.
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

} // namespace

namespace SafeFile {

// Other users' files are never touched, in the spirit of the kernel's
// protected_symlinks and protected_fifos: a folder such as /tmp lets anyone
// plant a folder with a link to the user's own files in it.
bool trustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

bool noForeignLinks(const QString &path, QString *resolved)
{
    return noForeignLinksFrom(path, resolved, 0);
}

int writeAll(int fd, const QByteArray &bytes, std::size_t *done)
{
    std::size_t at = 0;
    int error = 0;
    while (at < std::size_t(bytes.size())) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + at, std::size_t(bytes.size()) - at,
                                   off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : -1;
            break;
        }
        at += std::size_t(n);
    }
    if (done)
        *done = at;
    return error;
}

CopyResult replaceByCopy(const QString &target, const QByteArray &bytes,
                         const std::function<void(int fd)> &prepare)
{
    removeCopies(target);
    QByteArray name;
    const int fd = makeLockedCopy(target, &name);
    if (fd < 0)
        return {Copied::NotCreated};
    prepare(fd);
    CopyResult result{Copied::Done};
    result.error = writeAll(fd, bytes, &result.written);
    // On disk before it takes the file's place: a crash after the rename
    // must not leave an empty file where the old one was.
    if (result.error == 0 && ::fsync(fd) != 0)
        result.error = errno;
    if (result.error == 0 && ::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
        result.error = errno;
    if (result.error != 0)
        ::unlink(name.constData());
    if (::close(fd) != 0 && result.error == 0)
        result.error = errno;
    if (result.error != 0)
        result.how = Copied::Failed;
    return result;
}

mode_t defaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace SafeFile

// Opens without blocking, so that a FIFO cannot stop the program, and only
// then checks what was opened.
OpenedFile OpenRegularFile(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return {-1, errno, false};
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {-1, 0, true};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, 0, false};
}
