#include "settings/store.h"

#include "settings/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString StoreName = QStringLiteral("KORVEL company/Raruz.ini");

// No one but the user and root may have written what the file holds: it is
// theirs, and no other user may write it. A group the user alone belongs
// to, as each user's own group is on many systems, is the user.
bool onlyTrustedMayWrite(const struct stat &st)
{
    if (!SafeFile::trustedOwner(st.st_uid) || (st.st_mode & S_IWOTH))
        return false;
    if (!(st.st_mode & S_IWGRP))
        return true;
    const passwd *user = ::getpwuid(::geteuid());
    const group *owners = ::getgrgid(st.st_gid);
    return user && owners && st.st_uid == ::geteuid() && owners->gr_gid == user->pw_gid &&
           std::strcmp(owners->gr_name, user->pw_name) == 0 &&
           !(owners->gr_mem && owners->gr_mem[0]);
}

// A store file larger than this is no store, and is left unread: a real one
// is a few lines, and Qt would take its time over a hostile one.
constexpr qint64 MaxFileSize = 64 * 1024;

struct Layer {
    bool usable = false; // a regular file, read whole, no larger than MaxFileSize
    bool trusted = false;
    QByteArray text;
    mode_t mode = 0;
};

// Reads a layer's file through one descriptor, so what is judged is what is
// read.
Layer readLayer(const QString &resolved)
{
    Layer layer;
    const OpenedFile f = OpenRegularFile(resolved, O_RDONLY | O_NOFOLLOW);
    if (f.fd < 0)
        return layer;
    struct stat st = {};
    if (::fstat(f.fd, &st) == 0 && st.st_size <= MaxFileSize) {
        QByteArray text(MaxFileSize + 1, Qt::Uninitialized);
        qint64 got = 0;
        // One byte more than a store may have: a file that has grown past
        // it fills the buffer before its end and stays unusable.
        while (got < text.size()) {
            const ssize_t n = ::read(f.fd, text.data() + got, std::size_t(text.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                layer.usable = n == 0;
                break;
            }
            got += n;
        }
        text.truncate(got);
        layer.trusted = onlyTrustedMayWrite(st);
        layer.text = text;
        layer.mode = st.st_mode;
    }
    ::close(f.fd);
    return layer;
}

// Qt reads and writes INI text only in a file that it opens by name itself,
// following links and waiting for locks; it is given a private copy, so
// that the store's own file is only ever opened as above.
class Scratch {
public:
    explicit Scratch(const QByteArray &text)
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
            dir.emplace(runtime + QStringLiteral("/kalko-XXXXXX"));
        if (!dir || !dir->isValid())
            dir.emplace();
        QFile f(file());
        ok = dir->isValid() && f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }
    bool valid() const { return ok; }
    QString file() const { return dir->filePath(QStringLiteral("Raruz.ini")); }
    QByteArray text() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    std::optional<QTemporaryDir> dir;
    bool ok = false;
};

// Sets or, without a value, removes one value of a layer; false when the
// layer refuses it.
bool store(const QString &file, const QString &name, const std::optional<QString> &value)
{
    QString target;
    if (!SafeFile::noForeignLinks(file, &target))
        return false;
    const QByteArray path = QFile::encodeName(target);
    struct stat st = {};
    Layer layer;
    if (::lstat(path.constData(), &st) == 0) {
        // Qt's rule, kept: a file the user may not write is not replaced.
        if (!S_ISREG(st.st_mode) || ::access(path.constData(), W_OK) != 0)
            return false;
        layer = readLayer(target);
        if (!layer.usable)
            return false;
    } else if (errno != ENOENT) {
        return false;
    } else if (!value) {
        return true; // nothing to remove
    } else if (!QDir().mkpath(QFileInfo(target).path())) {
        return false;
    }
    QByteArray text;
    {
        const Scratch scratch(layer.text);
        if (!scratch.valid())
            return false;
        QSettings s(scratch.file(), QSettings::IniFormat);
        if (value)
            s.setValue(name, *value);
        else if (s.contains(name))
            s.remove(name);
        else
            return true;
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
        text = scratch.text();
    }
    const mode_t mode = layer.usable ? (layer.mode & 07777) : SafeFile::defaultMode();
    return SafeFile::replaceByCopy(target, text, [mode](int fd) {
               (void)::fchmod(fd, mode);
           }).how == SafeFile::Copied::Done;
}

// A file that may serve as a layer: what the readers would take.
bool isStoreFile(const QString &file)
{
    QString resolved;
    struct stat st = {};
    return SafeFile::noForeignLinks(file, &resolved) &&
           ::lstat(QFile::encodeName(resolved).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size <= MaxFileSize;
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
        if (isStoreFile(file))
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
        QString resolved;
        if (!SafeFile::noForeignLinks(file, &resolved))
            continue;
        const Layer layer = readLayer(resolved);
        if (!layer.usable)
            continue;
        const Scratch scratch(layer.text);
        if (!scratch.valid())
            continue;
        const QSettings s(scratch.file(), QSettings::IniFormat);
        if (!s.contains(name))
            continue;
        const QVariant v = s.value(name);
        if (v.typeId() != QMetaType::QString)
            return {QString(), QStringLiteral("Invalid data type for '%1'").arg(name),
                    layer.trusted};
        return {v.toString(), QString(), layer.trusted};
    }
    return {};
}

bool writeString(const QString &name, const QString &value)
{
    if (store(machineWideFile(), name, value)) {
        // A per-user value would hide the machine-wide one from now on.
        store(perUserFile(), name, std::nullopt);
        return true;
    }
    return store(perUserFile(), name, value);
}

} // namespace SettingsStore
