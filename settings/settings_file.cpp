#include "settings/settings_file.h"

#include "platform/seam.h"
#include "settings/setup.h"
#include "settings/setup_check.h"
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
    const SafeFile::Place place = SafeFile::walk(folder);
    struct stat st = {};
    return place.folder &&
           ::fstatat(place.folder.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(st.st_mode) && SafeFile::trustedOwner(st.st_uid);
}

// What a path from the store leads to, judged once: the folder the walk
// ended in, held open, and the file there as it was opened. Everything done
// to the file afterwards is done to these.
struct Target {
    SafeFile::Place place;
    OpenedFile file; // open when the file exists
    struct stat folder = {};
    // Passed over like a missing file: the walk stopped (another user's
    // link), the path's trust does not reach it, or what lies there is no
    // regular file.
    bool refused = true;
    bool usable = false; // the path may be used for what lies there
};

// A path from a layer that others may write may have been aimed at any file
// of the user's: it is used only for a settings record with no second link,
// or for an empty file another user made for it in a shared folder.
bool holdsRecordForAnyone(const OpenedFile &f)
{
    if (f.st.st_nlink != 1)
        return false;
    if (f.st.st_size == 0)
        return !SafeFile::trustedOwner(f.st.st_uid);
    if (f.st.st_size != off_t(sizeof(TSetup)))
        return false;
    TSetup record;
    std::size_t got = 0;
    return SafeFile::readAll(f.fd.get(), reinterpret_cast<char *>(&record), sizeof record, &got)
               .isEmpty() &&
           got == sizeof record && IsSettingsRecord(record);
}

enum class Use { Reading, Writing };

// Walks to the path and opens what lies there for reading and writing.
// A relative path comes only from the Default/ rule without OdklDir, and
// names a folder in whatever the working directory is: at every start the
// folder must be the user's or root's. A path from a layer open to others
// is written only where no one else can move what it leads to, and never
// by root. A missing file is usable where a new one may be made.
Target judge(const QString &path, bool trusted, Use use)
{
    Target t;
    t.place = SafeFile::walk(path);
    if (!t.place.folder || ::fstat(t.place.folder.get(), &t.folder) != 0)
        return t;
    if (!trusted && use == Use::Writing && (::geteuid() == 0 || !t.place.guarded))
        return t;
    if (QDir::isRelativePath(path) && !t.place.folderTrusted)
        return t;
    t.file = OpenRegularFile(t.place.folder.get(), t.place.name, O_RDWR | O_NOFOLLOW);
    // A link where the walk found none has been put there since.
    t.refused = t.file.refused || t.file.error == ELOOP;
    if (t.file.fd)
        t.usable = trusted || holdsRecordForAnyone(t.file);
    else
        t.usable = t.file.error == ENOENT;
    return t;
}

QByteArray setupBytes() { return QByteArray(reinterpret_cast<const char *>(&Setup), sizeof Setup); }

using SafeFile::SaveResult;
using Saved = SafeFile::Copied; // how a save went, through a copy or in place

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

// Rewrites a file whose folder refuses a new file, or another user's: the
// record goes over the old bytes first and the file is cut to length only
// then, so a save that is stopped half-way still leaves a whole record's
// length behind; it is on disk before the save counts as done. A missing
// file is only ever made new (O_CREAT|O_EXCL): an existing one is opened
// without O_CREAT, which the kernel refuses for another user's file in a
// sticky shared folder (protected_regular).
SaveResult saveInPlace(Target &t)
{
    if (!t.file.fd) {
        t.file = OpenRegularFile(t.place.folder.get(), t.place.name,
                                 O_WRONLY | O_NOFOLLOW | O_CREAT | O_EXCL);
        if (!t.file.fd)
            return {Saved::NotCreated, QString()};
        shareNewFile(t.file.fd.get(), t.folder);
    }
    const int fd = t.file.fd.get();
    QString error = SafeFile::writeAll(fd, setupBytes());
    if (error.isEmpty() && ::ftruncate(fd, off_t(sizeof Setup)) != 0) {
        // The whole record is in place: what a failed cut leaves after it
        // is never read, so the save has not failed.
    }
    if (error.isEmpty() && ::fdatasync(fd) != 0)
        error = IoErrorText(errno);
    const int closed = t.file.fd.close();
    if (error.isEmpty() && closed != 0)
        error = IoErrorText(closed);
    return {error.isEmpty() ? Saved::Done : Saved::Failed, error};
}

// Puts the record in the file's place through a copy, so a failed write
// keeps the old settings; the copy takes the group and mode of the file
// that was opened. Gives NotCreated when the folder takes no new file.
SaveResult saveByCopy(const Target &t)
{
    return SafeFile::replaceByCopy(t.place, setupBytes(), [&](int fd) {
        if (t.file.fd) {
            tryGroup(fd, t.file.st.st_gid); // the file keeps its group
            (void)::fchmod(fd, t.file.st.st_mode & 07777);
        } else {
            shareNewFile(fd, t.folder);
        }
    });
}

SaveResult saveRecord(Target &t)
{
    if (!t.usable)
        return {Saved::NotCreated, QString()};
    // A shared file of another user is rewritten where it lies, so it keeps
    // its owner, group and mode and stays writable for everyone it was.
    if (t.file.fd && t.file.st.st_uid != ::geteuid())
        return saveInPlace(t);
    const SaveResult copied = saveByCopy(t);
    if (copied.how != Saved::NotCreated)
        return copied;
    return saveInPlace(t);
}

} // namespace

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
    if (!fileExists(p.value))
        return;
    // What the user may not use is passed over like a missing file. It is
    // opened for reading and writing, though it is only read here: a file
    // this user may not write is not loaded, and the error box says why.
    const Target t = judge(p.value, p.trusted, Use::Reading);
    if (t.refused)
        return;
    if (!t.file.fd) {
        ShowError(openErrorText(t.file.error, p.value));
        return;
    }
    if (!t.usable)
        return; // not a record that such a path may name: as if missing
    char record[sizeof(TSetup)];
    std::size_t got = 0;
    const QString readError = SafeFile::readAll(t.file.fd.get(), record, sizeof record, &got);
    // What was read replaces the first bytes of Setup, even when it is short.
    std::memcpy(&Setup, record, got);
    if (!readError.isEmpty())
        ShowError(readError);
    else if (got < sizeof record)
        ShowError(QStringLiteral("Read beyond end of file"));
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
    Target target = judge(path, trusted, Use::Writing);
    // A path that a layer open to others names is not followed to a file
    // that holds no record: a new place is chosen as for a missing file, so
    // the path is not stored again where it would be trusted.
    if (!fileExists(path) || (!trusted && !target.usable)) {
        const SettingsStore::Read storage = SettingsStore::readString(OdklDir);
        if (!storage.error.isEmpty()) {
            ShowError(storage.error);
            return;
        }
        const QString d = IncludeBackslash(storage.value) + QStringLiteral("Default/");
        const QString t = TempDirectory();
        trusted = storage.trusted;
        target = judge(d + FileName, trusted, Use::Writing);
        if (directoryExists(d) && trustedFolder(d) && (trusted || target.usable)) {
            path = d + FileName;
        } else {
            // A state folder of another user is never used, and then no
            // place is stored, so no later save passes over a path it refuses.
            trusted = true;
            CreateDirectoryPath(t);
            target = judge(t + FileName, trusted, Use::Writing);
            path = trustedFolder(t) ? t + FileName : QString();
        }
    }
    if (!SettingsStore::writeString(KalkoIni, path, trusted)) {
        ShowError(QStringLiteral("Failed to set data for '%1'").arg(KalkoIni));
        return;
    }
    if (path.isEmpty())
        return;

    const SaveResult saved = saveRecord(target);
    // A file that cannot be created is passed over in silence.
    if (saved.how == Saved::Failed)
        ShowError(saved.error);
}
