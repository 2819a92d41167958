#include "settings/store.h"

#include "settings/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString StoreName = QStringLiteral("KORVEL company/Raruz.ini");

// Beside a value that came from a layer others may write and was kept in a
// layer they may not: the next start still takes it as untrusted.
QString untrustedMark(const QString &name) { return QStringLiteral("Untrusted/") + name; }

// A store file larger than this is no store, and is left unread: a real one
// is a few lines, and Qt would take its time over a hostile one.
constexpr qint64 MaxFileSize = 64 * 1024;

struct Layer {
    bool usable = false; // a regular file, read whole, no larger than MaxFileSize
    bool trusted = false;
    QByteArray text;
    struct stat st = {};
};

// Reads an opened layer's file through its descriptor, so what is judged
// is what is read.
Layer readLayer(const OpenedFile &f)
{
    Layer layer;
    if (!f.fd || f.st.st_size > MaxFileSize)
        return layer;
    // One byte more than a store may have: a file that has grown past it
    // fills the buffer before its end and stays unusable.
    QByteArray text(MaxFileSize + 1, Qt::Uninitialized);
    std::size_t got = 0;
    layer.usable =
        SafeFile::readAll(f.fd.get(), text.data(), std::size_t(text.size()), &got).isEmpty() &&
        got < std::size_t(text.size());
    text.truncate(qsizetype(got));
    layer.trusted = SafeFile::onlyTrustedMayWrite(f.st);
    layer.text = text;
    layer.st = f.st;
    return layer;
}

Layer readLayer(const QString &file)
{
    const SafeFile::Place place = SafeFile::walk(file);
    if (!place.folder)
        return {};
    return readLayer(OpenRegularFile(place.folder.get(), place.name, O_RDONLY | O_NOFOLLOW));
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

using Changes = QList<std::pair<QString, std::optional<QString>>>;

// Sets or, without a value, removes values of a layer; false when the layer
// refuses it. The layer's folder is walked to once and the file opened,
// read, judged and replaced relative to it.
bool store(const QString &file, const Changes &changes)
{
    const bool removalOnly = std::all_of(changes.begin(), changes.end(),
                                         [](const auto &change) { return !change.second; });
    SafeFile::Place place = SafeFile::walk(file);
    if (!place.folder && place.error == ENOENT) {
        if (removalOnly)
            return true; // nothing to remove
        if (!QDir().mkpath(QFileInfo(file).path()))
            return false;
        place = SafeFile::walk(file);
    }
    if (!place.folder)
        return false;
    // Qt's rule, kept: a file the user may not write is not replaced.
    const OpenedFile f = OpenRegularFile(place.folder.get(), place.name, O_RDWR | O_NOFOLLOW);
    Layer layer;
    if (f.fd) {
        layer = readLayer(f);
        if (!layer.usable)
            return false;
    } else if (f.error != ENOENT) {
        return false;
    } else if (removalOnly) {
        return true; // nothing to remove
    }
    QByteArray text;
    {
        const Scratch scratch(layer.text);
        if (!scratch.valid())
            return false;
        QSettings s(scratch.file(), QSettings::IniFormat);
        bool changed = false;
        for (const auto &[name, value] : changes) {
            if (value)
                s.setValue(name, *value);
            else if (s.contains(name))
                s.remove(name);
            else
                continue;
            changed = true;
        }
        if (!changed)
            return true;
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
        text = scratch.text();
    }
    // The copy is given what the file that was opened had.
    const bool existed = bool(f.fd);
    const struct stat old = f.st;
    return SafeFile::replaceByCopy(place, text, [&](int fd) {
               if (existed && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
                   // Only a member of the group may give a file to it.
               }
               (void)::fchmod(fd, existed ? (old.st_mode & 07777) : SafeFile::defaultMode());
           }).how == SafeFile::Copied::Done;
}

// A file that may serve as a layer: what the readers would take.
bool isStoreFile(const QString &file)
{
    const SafeFile::Place place = SafeFile::walk(file);
    struct stat st = {};
    return place.folder &&
           ::fstatat(place.folder.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && st.st_size <= MaxFileSize;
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
        const Layer layer = readLayer(file);
        if (!layer.usable)
            continue;
        const Scratch scratch(layer.text);
        if (!scratch.valid())
            continue;
        const QSettings s(scratch.file(), QSettings::IniFormat);
        if (!s.contains(name))
            continue;
        const QVariant v = s.value(name);
        const bool trusted = layer.trusted && !s.contains(untrustedMark(name));
        if (v.typeId() != QMetaType::QString)
            return {QString(), QStringLiteral("Invalid data type for '%1'").arg(name), trusted};
        return {v.toString(), QString(), trusted};
    }
    return {};
}

bool writeString(const QString &name, const QString &value, bool trusted)
{
    const std::optional<QString> mark = trusted ? std::nullopt
                                                : std::optional<QString>(QStringLiteral("true"));
    if (store(machineWideFile(), {{name, value}, {untrustedMark(name), mark}})) {
        // A per-user value would hide the machine-wide one from now on.
        store(perUserFile(), {{name, std::nullopt}, {untrustedMark(name), std::nullopt}});
        return true;
    }
    return store(perUserFile(), {{name, value}, {untrustedMark(name), mark}});
}

} // namespace SettingsStore
