#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

struct group;
struct passwd;

// A file descriptor that is closed when it goes, so that no branch closes
// by hand.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);
    // Closes now: 0, or the errno of a close that failed.
    int close();

private:
    int fd_ = -1;
};

// The rules every file the program reads or writes for the settings keeps,
// the settings file and the store's files alike: other users' links are never
// followed, nothing but a regular file is opened, everything is done relative
// to a folder held open from the walk that judged it, and a file is replaced
// through a copy beside it that is on disk before it takes the file's place.
namespace SafeFile {

// The user or root: the owners whose links and folders are trusted.
bool trustedOwner(uid_t uid);
// A group that stands for the user alone: the user's own group, of the
// user's name, with no other members.
bool isPrivateGroup(const struct group &owners, const struct passwd &user);
// No one but the user and root may write what `st` describes.
bool onlyTrustedMayWrite(const struct stat &st);

// Where a walk along a path ended: the folder that holds the file, held
// open, and the file's name in it.
struct Place {
    UniqueFd folder; // none when the walk stopped on the way
    QByteArray name;
    int error = 0; // why it stopped: ENOENT, ENOTDIR, ELOOP (another user's link)…
    // No one but the user and root can change where the path leads: every
    // folder on the way is theirs, and no other user may rename or replace
    // a folder or link on the way (the folder holding it is not writable by
    // others, or is sticky and the entry is the user's or root's).
    bool guarded = false;
    bool folderTrusted = false; // the last folder is the user's or root's
};

// Follows the path from "/" (a relative one from the working directory)
// one name at a time, each opened relative to the folder before it, and
// follows only symbolic links that belong to the user or to root: the
// user's own link stays a link, and the file is replaced where it really
// lies.
Place walk(const QString &path);

// What can fail for the user gives the error box's text, empty when it went
// through; the descriptors that a step hands on (Place, OpenedFile) keep
// the errno beside them, for the caller to tell a missing file from others.

// Writes all of `bytes` from the start of the file. A write that stopped
// part of the way, or at a file-size limit, is a full disk.
QString writeAll(int fd, const QByteArray &bytes);
// Reads from the start of the file until `size` bytes or its end; `got`
// tells how much was read.
QString readAll(int fd, char *buffer, std::size_t size, std::size_t *got);

enum class Copied { Done, NotCreated, Failed };

// How a save went, through a copy or in place; what failed, as the error
// box says it.
struct SaveResult {
    Copied how;
    QString error;
};

// Writes `bytes` to a copy "<name>.XXXXXX" in the folder, syncs it, renames
// it over the file and syncs the folder, so that a failure keeps the old
// file whole. Copies left over by a save that died are removed first.
// `prepare` gives the copy its owner and mode first. NotCreated when the
// folder takes no new file.
SaveResult replaceByCopy(const Place &place, const QByteArray &bytes,
                         const std::function<void(int fd)> &prepare);

// The mode a new file gets where the umask alone decides.
mode_t defaultMode();

} // namespace SafeFile

// The text for a system error number met while opening, reading, writing or
// closing a file, as the error box shows it.
QString IoErrorText(int error);

struct OpenedFile {
    UniqueFd fd;
    int error = 0;        // errno of a failed open
    bool refused = false; // opened, but not a regular file, and closed again
    struct stat st = {};  // what was opened
};
// Opens a file (open(2) flags) without ever blocking, and keeps it open only
// when it is a regular file; `folder` is a descriptor or AT_FDCWD.
OpenedFile OpenRegularFile(int folder, const QByteArray &name, int flags);
OpenedFile OpenRegularFile(const QString &path, int flags);
