// Loaded into a run of a test through LD_PRELOAD: makes one system call fail
// for the settings file and its copies, notes the order of the calls that
// put a file in place, and can exchange two paths at the moment a file is
// opened, as another user racing the program would.
//   KALKO_SHIM_NAME     the file name concerned, "Kalko.ini" when unset
//   KALKO_FAIL_CALL     "sync" (fsync and fdatasync) or "truncate" fails with EIO
//   KALKO_CALL_LOG      a file that gets one line per call: "sync <path>",
//                       "truncate <path>", "rename <from> <to>"
//   KALKO_EXCHANGE      "<path>:<path>", exchanged once (renameat2
//                       RENAME_EXCHANGE) just before the open of a concerned
//                       file that KALKO_EXCHANGE_AT names: "create" (a new
//                       file, the copy of a save) or "write" (an existing
//                       file opened for writing), "write:2" the second such
//                       open, and so on
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <unistd.h>

namespace {

bool concerned(const char *path)
{
    const char *name = std::getenv("KALKO_SHIM_NAME");
    const std::string part = std::string("/") + (name ? name : "Kalko.ini");
    return std::strstr(path, part.c_str()) != nullptr;
}

// The full path of a name relative to a folder descriptor.
std::string fullPath(int folder, const char *name)
{
    if (name[0] == '/' || folder == AT_FDCWD)
        return name;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n < 0)
        return name;
    return std::string(path, std::size_t(n)) + "/" + name;
}

bool pathOf(int fd, char *path, std::size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, size - 1);
    if (n < 0)
        return false;
    path[n] = '\0';
    return concerned(path);
}

void note(const char *what, const char *path, const char *to = nullptr)
{
    const char *log = std::getenv("KALKO_CALL_LOG");
    if (!log)
        return;
    const int saved = errno;
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::dprintf(fd, to ? "%s %s %s\n" : "%s %s\n", what, path, to);
        ::close(fd);
    }
    errno = saved;
}

bool failing(const char *call)
{
    const char *which = std::getenv("KALKO_FAIL_CALL");
    return which && std::strcmp(which, call) == 0;
}

template <typename Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// 0 when the call is to go on to the real one.
int intercepted(int fd, const char *what)
{
    char path[4096];
    if (!pathOf(fd, path, sizeof path))
        return 0;
    note(what, path);
    if (!failing(what))
        return 0;
    errno = EIO;
    return -1;
}

// Exchanges the two paths of KALKO_EXCHANGE once, when a concerned file is
// opened the way KALKO_EXCHANGE_AT names.
void exchangeBefore(const std::string &path, bool creating)
{
    static int seen = 0;
    const char *at = std::getenv("KALKO_EXCHANGE_AT");
    const char *paths = std::getenv("KALKO_EXCHANGE");
    const char *kind = creating ? "create" : "write";
    const std::size_t length = std::strlen(kind);
    if (!at || !paths || !concerned(path.c_str()) || std::strncmp(at, kind, length) != 0)
        return;
    const int nth = at[length] == ':' ? std::atoi(at + length + 1) : 1;
    const char *colon = std::strchr(paths, ':');
    if (!colon || ++seen != nth)
        return;
    const int saved = errno;
    const std::string first(paths, std::size_t(colon - paths));
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, colon + 1, RENAME_EXCHANGE) != 0)
        ::dprintf(2, "fault shim: exchanging %s failed: %s\n", paths, std::strerror(errno));
    errno = saved;
}

void beforeOpen(int folder, const char *name, int flags)
{
    const bool creating = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    if (creating || (flags & O_ACCMODE) != O_RDONLY)
        exchangeBefore(fullPath(folder, name), creating);
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : 0;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    beforeOpen(AT_FDCWD, path, flags);
    return next(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static const auto next = real<int (*)(const char *, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    beforeOpen(AT_FDCWD, path, flags);
    return next(path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    beforeOpen(folder, path, flags);
    return next(folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    static const auto next = real<int (*)(int, const char *, int, ...)>("openat64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    beforeOpen(folder, path, flags);
    return next(folder, path, flags, mode);
}

// The C library makes its temporary files without going through open().
int mkostemp(char *pattern, int flags)
{
    static const auto next = real<int (*)(char *, int)>("mkostemp");
    exchangeBefore(pattern, true);
    return next(pattern, flags);
}

int mkostemp64(char *pattern, int flags)
{
    static const auto next = real<int (*)(char *, int)>("mkostemp64");
    exchangeBefore(pattern, true);
    return next(pattern, flags);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    return intercepted(fd, "sync") ? -1 : next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    return intercepted(fd, "sync") ? -1 : next(fd);
}

int ftruncate(int fd, off_t length)
{
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
    return intercepted(fd, "truncate") ? -1 : next(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto next = real<int (*)(int, off64_t)>("ftruncate64");
    return intercepted(fd, "truncate") ? -1 : next(fd, length);
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    if (concerned(to))
        note("rename", from, to);
    return next(from, to);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    const std::string target = fullPath(toFolder, to);
    if (concerned(target.c_str()))
        note("rename", fullPath(fromFolder, from).c_str(), target.c_str());
    return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned)>(
        "renameat2");
    const std::string target = fullPath(toFolder, to);
    if (concerned(target.c_str()))
        note("rename", fullPath(fromFolder, from).c_str(), target.c_str());
    return next(fromFolder, from, toFolder, to, flags);
}
}
