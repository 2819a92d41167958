// Loaded into a run of a test through LD_PRELOAD: makes one system call fail
// for the settings file and its copies, and notes the order of the calls
// that put a file in place.
//   KALKO_FAIL_CALL  "sync" (fsync and fdatasync) or "truncate" fails with EIO
//   KALKO_CALL_LOG   a file that gets one line per call: "sync <path>",
//                    "truncate <path>", "rename <from> <to>"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool concerned(const char *path) { return std::strstr(path, "/Kalko.ini") != nullptr; }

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

} // namespace

extern "C" {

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
    if (concerned(to))
        note("rename", from, to);
    return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned)>(
        "renameat2");
    if (concerned(to))
        note("rename", from, to);
    return next(fromFolder, from, toFolder, to, flags);
}
}
