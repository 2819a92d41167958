#include "settings/safe_file.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

void UniqueFd::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int UniqueFd::close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(release());
    return result == 0 ? 0 : errno;
}

namespace {

// The most links one walk follows, as the kernel's own limit.
constexpr int MostLinks = 40;

UniqueFd openAt(int folder, const char *name, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return UniqueFd(fd);
}

// Whether no one but the user and root can rename or replace the entry
// `entry` in `folder`: they alone may write the folder, or it is theirs and
// sticky and the entry is theirs too.
bool entryGuarded(const struct stat &folder, const struct stat &entry)
{
    return SafeFile::onlyTrustedMayWrite(folder) ||
           (SafeFile::trustedOwner(folder.st_uid) && (folder.st_mode & S_ISVTX) &&
            SafeFile::trustedOwner(entry.st_uid));
}

QList<QByteArray> namesOf(const QByteArray &path)
{
    QList<QByteArray> names;
    for (const QByteArray &name : path.split('/')) {
        if (!name.isEmpty() && name != ".")
            names << name;
    }
    return names;
}

// A copy's name: the file's name, a dot and six letters or digits.
bool isCopyName(const char *entry, const QByteArray &name)
{
    const std::size_t length = std::strlen(entry);
    if (length != std::size_t(name.size()) + 7 ||
        std::memcmp(entry, name.constData(), std::size_t(name.size())) != 0 ||
        entry[name.size()] != '.')
        return false;
    for (std::size_t i = std::size_t(name.size()) + 1; i < length; ++i) {
        const char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

QByteArray copyName(const QByteArray &name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
        // Without the kernel's numbers the time still makes a name that a
        // second try is unlikely to meet.
        const auto now = quint64(::time(nullptr)) ^ quint64(::getpid()) << 16;
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(now >> (8 * i));
    }
    QByteArray copy = name + '.';
    for (const unsigned char r : random)
        copy += letters[r % (sizeof letters - 1)];
    return copy;
}

// Makes a copy in the folder and locks it (flock) until it has taken the
// file's place: a save that cleans up removes only copies that nobody
// holds, so two saves that end together never take each other's copy for a
// leftover, and a save that dies leaves no lock behind. None when the
// folder takes no new file.
UniqueFd makeLockedCopy(int folder, const QByteArray &name, QByteArray *copy)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        *copy = copyName(name);
        UniqueFd fd = openAt(folder, copy->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW,
                             0600);
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        struct stat st = {};
        // A cleaning save may have locked and removed it before this lock.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &st) == 0 &&
            st.st_nlink > 0)
            return fd;
    }
    return {};
}

// Removes this user's copies "<name>.XXXXXX" in the folder that no running
// save holds locked (flock) and so are left over by a save that died.
void removeCopies(int folder, const QByteArray &name)
{
    UniqueFd listing = openAt(folder, ".", O_RDONLY | O_DIRECTORY);
    if (!listing)
        return;
    DIR *entries = ::fdopendir(listing.get());
    if (!entries)
        return;
    listing.release(); // closedir closes it
    while (const dirent *entry = ::readdir(entries)) {
        if (!isCopyName(entry->d_name, name))
            continue;
        UniqueFd fd = openAt(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        struct stat opened = {};
        // Only this user's own regular files: never anything planted.
        if (!fd || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid())
            continue;
        // A save that is running holds its copy locked until the copy has
        // taken the file's place; what nobody holds is left over by a save
        // that died. The name must still be the file that was locked.
        struct stat named = {};
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

} // namespace

namespace SafeFile {

// Other users' files are never touched, in the spirit of the kernel's
// protected_symlinks and protected_fifos: a folder such as /tmp lets anyone
// plant a folder with a link to the user's own files in it.
bool trustedOwner(uid_t uid) { return uid == ::geteuid() || uid == 0; }

bool isPrivateGroup(const struct group &owners, const struct passwd &user)
{
    return owners.gr_gid == user.pw_gid && owners.gr_name && user.pw_name &&
           std::strcmp(owners.gr_name, user.pw_name) == 0 && !(owners.gr_mem && owners.gr_mem[0]);
}

// A group the user alone belongs to, as each user's own group is on many
// systems, is the user.
bool onlyTrustedMayWrite(const struct stat &st)
{
    if (!trustedOwner(st.st_uid) || (st.st_mode & S_IWOTH))
        return false;
    if (!(st.st_mode & S_IWGRP))
        return true;
    const passwd *user = ::getpwuid(::geteuid());
    const group *owners = ::getgrgid(st.st_gid);
    return user && owners && st.st_uid == ::geteuid() && isPrivateGroup(*owners, *user);
}

Place walk(const QString &path)
{
    Place place;
    QByteArray bytes = QFile::encodeName(path);
    if (bytes.isEmpty()) {
        place.error = ENOENT;
        return place;
    }
    if (!bytes.startsWith('/')) {
        // Judged from the root, as the folders lie now.
        char here[PATH_MAX];
        if (!::getcwd(here, sizeof here)) {
            place.error = errno;
            return place;
        }
        bytes = QByteArray(here) + '/' + bytes;
    }
    QList<QByteArray> todo = namesOf(bytes);
    UniqueFd folder;
    struct stat folderStat = {};
    // The walk starts at "/", and so again after a link to an absolute path.
    auto fromRoot = [&] {
        folder = openAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY);
        return folder && ::fstat(folder.get(), &folderStat) == 0;
    };
    if (!fromRoot()) {
        place.error = errno;
        return place;
    }
    bool guarded = trustedOwner(folderStat.st_uid);
    int links = 0;
    while (!todo.isEmpty()) {
        const QByteArray name = todo.takeFirst();
        const bool last = todo.isEmpty();
        UniqueFd next = openAt(folder.get(), name.constData(), O_PATH | O_NOFOLLOW);
        if (!next) {
            if (errno == ENOENT && last) {
                // The file is missing; its folder is known.
                place.name = name;
                break;
            }
            place.error = errno;
            return place;
        }
        struct stat st = {};
        if (::fstat(next.get(), &st) != 0) {
            place.error = errno;
            return place;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = trustedOwner(st.st_uid) && ++links <= MostLinks
                                  ? ::readlinkat(next.get(), "", target, sizeof target)
                                  : -1;
            if (n <= 0 || n == ssize_t(sizeof target)) {
                place.error = ELOOP;
                return place;
            }
            guarded = guarded && entryGuarded(folderStat, st);
            const QByteArray to(target, n);
            todo = namesOf(to) + todo;
            if (to.startsWith('/') && !fromRoot()) {
                place.error = errno;
                return place;
            }
            continue;
        }
        if (last) {
            place.name = name;
            break;
        }
        if (!S_ISDIR(st.st_mode)) {
            place.error = ENOTDIR;
            return place;
        }
        // ".." goes back to a folder already passed, whose entry was judged
        // on the way down.
        if (name != "..")
            guarded = guarded && entryGuarded(folderStat, st) && trustedOwner(st.st_uid);
        folder = std::move(next);
        folderStat = st;
    }
    if (place.name.isEmpty() || place.name == "..") {
        place.error = EISDIR;
        return place;
    }
    place.folder = std::move(folder);
    place.guarded = guarded;
    place.folderTrusted = trustedOwner(folderStat.st_uid);
    return place;
}

QString writeAll(int fd, const QByteArray &bytes)
{
    std::size_t at = 0;
    while (at < std::size_t(bytes.size())) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + at, std::size_t(bytes.size()) - at,
                                   off_t(at));
        if (n > 0) {
            at += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Part of it written, a write that took nothing, or a size limit
        // met: the disk is full as far as the record is concerned.
        if (n == 0 || at > 0 || errno == EFBIG)
            return QStringLiteral("Disk full");
        return IoErrorText(errno);
    }
    return {};
}

QString readAll(int fd, char *buffer, std::size_t size, std::size_t *got)
{
    *got = 0;
    while (*got < size) {
        const ssize_t n = ::pread(fd, buffer + *got, size - *got, off_t(*got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return IoErrorText(errno);
        if (n == 0)
            break;
        *got += std::size_t(n);
    }
    return {};
}

SaveResult replaceByCopy(const Place &place, const QByteArray &bytes,
                         const std::function<void(int fd)> &prepare)
{
    const int folder = place.folder.get();
    removeCopies(folder, place.name);
    QByteArray name;
    UniqueFd fd = makeLockedCopy(folder, place.name, &name);
    if (!fd)
        return {Copied::NotCreated, {}};
    prepare(fd.get());
    QString error = writeAll(fd.get(), bytes);
    // On disk before it takes the file's place: a crash after the rename
    // must not leave an empty file where the old one was.
    if (error.isEmpty() && ::fsync(fd.get()) != 0)
        error = IoErrorText(errno);
    if (error.isEmpty() &&
        ::renameat(folder, name.constData(), folder, place.name.constData()) != 0)
        error = IoErrorText(errno);
    if (!error.isEmpty())
        ::unlinkat(folder, name.constData(), 0);
    const int closed = fd.close();
    if (error.isEmpty() && closed != 0)
        error = IoErrorText(closed);
    if (!error.isEmpty())
        return {Copied::Failed, error};
    // The rename itself on disk. Some file systems take no sync of a
    // folder; the file is whole either way.
    if (UniqueFd listing = openAt(folder, ".", O_RDONLY | O_DIRECTORY))
        (void)::fsync(listing.get());
    return {Copied::Done, {}};
}

mode_t defaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace SafeFile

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

// Opens without blocking, so that a FIFO cannot stop the program, and only
// then checks what was opened.
OpenedFile OpenRegularFile(int folder, const QByteArray &name, int flags)
{
    OpenedFile f;
    f.fd = openAt(folder, name.constData(), flags | O_NONBLOCK, 0600);
    if (!f.fd) {
        f.error = errno;
        return f;
    }
    if (::fstat(f.fd.get(), &f.st) != 0 || !S_ISREG(f.st.st_mode)) {
        f.fd.reset();
        f.refused = true;
        return f;
    }
    ::fcntl(f.fd.get(), F_SETFL, ::fcntl(f.fd.get(), F_GETFL) & ~O_NONBLOCK);
    return f;
}

OpenedFile OpenRegularFile(const QString &path, int flags)
{
    return OpenRegularFile(AT_FDCWD, QFile::encodeName(path), flags);
}
