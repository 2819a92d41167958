#include "settings/store.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString StoreName = QStringLiteral("KORVEL company/Raruz.ini");

// Qt keeps one object per INI path for the whole process, and a change that
// a file refused stays pending in it. Asking the system first keeps such a
// change from ever being made: a file is written only where this user may
// write both it and its folder (Qt replaces the file through a copy beside
// it), or may create the missing folders.
bool mayWrite(const QString &file)
{
    const QByteArray name = QFile::encodeName(file);
    QString folder = QFileInfo(file).absolutePath();
    if (::access(name.constData(), F_OK) == 0)
        return ::access(name.constData(), W_OK) == 0 &&
               ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    while (!QFileInfo(folder).exists()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return false;
        folder = parent;
    }
    return QFileInfo(folder).isDir() &&
           ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Qt serialises its writes of an INI file with a lock file "<file>.lock"
// beside it, and waits for it without end: a FIFO of that name would stop the
// program when Qt reads it, and another user's lock that this user may not
// remove (a sticky folder) would never go away. Only a missing lock or one
// of this user's own is left to Qt; otherwise the file counts as unwritable.
bool lockIsSafe(const QString &file)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(file + QStringLiteral(".lock")).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool store(const QString &file, const QString &name, const QString &value)
{
    if (!mayWrite(file) || !lockIsSafe(file))
        return false;
    SettingsStore::removeLeftovers(file);
    QSettings s(file, QSettings::IniFormat);
    s.setValue(name, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

namespace SettingsStore {

QStringList xdgList(const char *variable, const QString &fallback)
{
    QStringList entries;
    for (const QString &entry : qEnvironmentVariable(variable).split(QLatin1Char(':'))) {
        if (QDir::isAbsolutePath(entry))
            entries << QDir::cleanPath(entry);
    }
    if (entries.isEmpty())
        entries << fallback;
    return entries;
}

QString xdgHome(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::homePath() + QLatin1Char('/') + underHome;
}

QString machineWideFile()
{
    const QStringList entries = xdgList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString &entry : entries) {
        const QString file = entry + QLatin1Char('/') + StoreName;
        if (QFileInfo(file).isFile())
            return file;
    }
    return entries.first() + QLatin1Char('/') + StoreName;
}

QString perUserFile()
{
    return xdgHome("XDG_CONFIG_HOME", QStringLiteral(".config")) + QLatin1Char('/') + StoreName;
}

Read readString(const QString &name)
{
    for (const QString &file : {perUserFile(), machineWideFile()}) {
        const QSettings s(file, QSettings::IniFormat);
        if (!s.contains(name))
            continue;
        const QVariant v = s.value(name);
        if (v.typeId() != QMetaType::QString)
            return {QString(), QStringLiteral("Invalid data type for '%1'").arg(name)};
        return {v.toString(), QString()};
    }
    return {};
}

bool writeString(const QString &name, const QString &value)
{
    const QString user = perUserFile();
    if (store(machineWideFile(), name, value)) {
        // A per-user value would hide the machine-wide one from now on.
        if (mayWrite(user) && lockIsSafe(user)) {
            removeLeftovers(user);
            QSettings s(user, QSettings::IniFormat);
            if (s.contains(name))
                s.remove(name);
        }
        return true;
    }
    return store(user, name, value);
}

void removeLeftovers(const QString &file)
{
    if (!lockIsSafe(file))
        return;
    // Every save of this file, the program's and Qt's, holds the lock while
    // its copy exists; a lock that a live process holds means such a save
    // is running. QLockFile takes over a lock whose process has died.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (lock.tryLock(0))
        removeCopies(file);
}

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
        struct stat named {};
        // Only this user's own regular files: never anything planted.
        if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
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

void removeOldLock(const QString &file)
{
    const QByteArray path = QFile::encodeName(file + QStringLiteral(".lock"));
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(path.constData());
}

} // namespace SettingsStore
