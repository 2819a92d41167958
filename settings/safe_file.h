#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

// The rules every file the program reads or writes for the settings keeps,
// the settings file and the store's files alike: other users' links are never
// followed, nothing but a regular file is opened, and a file is replaced
// through a copy beside it that is on disk before it takes the file's place.
namespace SafeFile {

// The user or root: the owners whose links and folders are trusted.
bool trustedOwner(uid_t uid);

// Follows the path one name at a time; true when every symbolic link on the
// way, and in the links' targets, belongs to the user or to root. Sets
// `resolved` to the path with its links followed, so that a file is
// replaced where it really lies and the user's own link stays a link.
bool noForeignLinks(const QString &path, QString *resolved = nullptr);

// Writes all of `bytes` from the start of the file. 0 when all of it was
// written; else the errno of the write that stopped it, or -1 when a write
// took nothing without an error. `done` tells how much was written.
int writeAll(int fd, const QByteArray &bytes, std::size_t *done = nullptr);

enum class Copied { Done, NotCreated, Failed };

struct CopyResult {
    Copied how;
    int error = 0; // as writeAll, or the errno of the sync, rename or close
    std::size_t written = 0;
};

// Writes `bytes` to a copy "<target>.XXXXXX" beside the file, syncs it and
// renames it over the file, so that a failure keeps the old file whole.
// Copies left over by a save that died are removed first.
// `prepare` gives the copy its owner and mode first. NotCreated when the
// folder takes no new file.
CopyResult replaceByCopy(const QString &target, const QByteArray &bytes,
                         const std::function<void(int fd)> &prepare);

// The mode a new file gets where the umask alone decides.
mode_t defaultMode();

} // namespace SafeFile

struct OpenedFile {
    int fd = -1;
    int error = 0;        // errno of a failed open
    bool refused = false; // opened, but not a regular file, and closed again
};
// Opens a file (open(2) flags) without ever blocking, and keeps it open only
// when it is a regular file.
OpenedFile OpenRegularFile(const QString &path, int flags);
