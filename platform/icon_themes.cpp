#include "platform/icon_themes.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

bool Stat(const QString &path, struct stat &into)
{
    return ::stat(QFile::encodeName(path).constData(), &into) == 0;
}

bool Newer(const struct stat &a, const struct stat &b)
{
    return a.st_mtim.tv_sec != b.st_mtim.tv_sec ? a.st_mtim.tv_sec > b.st_mtim.tv_sec
                                                : a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// A GTK icon cache (icon-theme.cache), as gtk-update-icon-cache writes it:
// big-endian, a hash of icon names, each with the folders that hold it.
class GtkIconCache {
public:
    explicit GtkIconCache(const QString &themeFolder)
        : folder(themeFolder), file(themeFolder + QStringLiteral("/icon-theme.cache"))
    {
        if (!file.open(QIODevice::ReadOnly) || file.size() < 12)
            return;
        size = static_cast<quint32>(std::min<qint64>(file.size(), 0xffffffff));
        data = file.map(0, size);
        valid = data && read16(0) == 1;
    }

    bool usable() const { return valid; }

    // Whether it is not older than its theme folder or any folder it lists:
    // a picture added since would be missing from it. Asked once a run, as Qt
    // does; a cache may list very many folders.
    bool current()
    {
        if (!dated) {
            dated = false;
            struct stat cache, top;
            if (!valid || !Stat(file.fileName(), cache) || !Stat(folder, top) || Newer(top, cache))
                return false;
            const quint32 list = read32(8);
            const quint32 count = read32(list);
            for (quint32 i = 0; valid && i < count; ++i) {
                const char *name = string(read32(list + 4 + 4 * i));
                struct stat sub;
                if (name && Stat(folder + QLatin1Char('/') + QString::fromUtf8(name), sub)
                    && Newer(sub, cache))
                    return false;
            }
            dated = valid;
        }
        return *dated;
    }

    // Whether the cache names this icon at all (usable() tells whether the
    // answer can be trusted).
    bool lists(const QByteArray &name)
    {
        if (!valid || name.isEmpty())
            return false;
        quint32 hash = static_cast<signed char>(name[0]);
        for (int i = 1; i < name.size(); ++i)
            hash = (hash << 5) - hash + static_cast<signed char>(name[i]);
        const quint32 table = read32(4);
        const quint32 buckets = read32(table);
        if (!valid || buckets == 0) {
            valid = false;
            return false;
        }
        quint32 icon = read32(table + 4 + 4 * (hash % buckets));
        // All ones ends a chain. A broken chain that loops is cut off after
        // as many steps as the file has room for entries and taken to list no
        // more: Qt's own reader would loop for ever at the first paint.
        for (quint32 steps = 0; valid && icon != none && steps < size / 12; ++steps) {
            const char *found = string(read32(icon + 4));
            if (found && name == found)
                return true;
            icon = read32(icon);
        }
        return false;
    }

private:
    quint32 read16(quint32 at)
    {
        if (at > size - 2) {
            valid = false;
            return 0;
        }
        return quint32(data[at]) << 8 | data[at + 1];
    }
    quint32 read32(quint32 at)
    {
        if (at > size - 4) {
            valid = false;
            return 0;
        }
        return quint32(data[at]) << 24 | quint32(data[at + 1]) << 16 | quint32(data[at + 2]) << 8
               | data[at + 3];
    }
    // A name stored in the cache, ended within the file.
    const char *string(quint32 at)
    {
        if (!valid || at >= size || !memchr(data + at, 0, size - at)) {
            valid = false;
            return nullptr;
        }
        return reinterpret_cast<const char *>(data + at);
    }

    static constexpr quint32 none = 0xffffffff;

    QString folder;
    QFile file;
    std::optional<bool> dated;
    const uchar *data = nullptr;
    quint32 size = 0;
    bool valid = false;
};

// Each theme folder's cache, read once a run.
GtkIconCache &CacheOf(const QString &folder)
{
    static std::map<QString, std::unique_ptr<GtkIconCache>> caches;
    std::unique_ptr<GtkIconCache> &cache = caches[folder];
    if (!cache)
        cache = std::make_unique<GtkIconCache>(folder);
    return *cache;
}

// The themes a theme inherits, as Qt's INI reader takes them from the
// "Inherits" key of the "[Icon Theme]" group; nullopt for anything that
// reader might take otherwise (a byte-order mark, CR line ends, escapes, a
// comment after the value, the group or the key given twice).
std::optional<QStringList> inheritedThemes(const QString &index)
{
    QFile file(index);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    if (text.startsWith("\xEF\xBB\xBF") || text.contains('\r'))
        return std::nullopt;
    std::optional<QByteArray> inherits;
    int groups = 0;
    bool inGroup = false;
    // A line at a time without copying it: hicolor's index has thousands.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(at, end - at).trimmed();
        at = end + 1;
        if (line.startsWith('[')) {
            if (line.contains('%') || line.contains('\\'))
                return std::nullopt;
            inGroup = line == "[Icon Theme]";
            groups += inGroup;
            continue;
        }
        const qsizetype equals = inGroup ? line.indexOf('=') : -1;
        if (equals < 0)
            continue;
        const QByteArrayView key = line.first(equals).trimmed();
        if (key.contains('%') || key.contains('\\'))
            return std::nullopt;
        if (key != "Inherits")
            continue;
        const QByteArrayView value = line.sliced(equals + 1);
        if (inherits || value.contains('"') || value.contains('\\') || value.contains(';')
            || value.contains('%'))
            return std::nullopt;
        inherits = value.toByteArray();
    }
    if (groups > 1)
        return std::nullopt;
    QStringList themes;
    for (const QByteArray &theme : inherits.value_or(QByteArray()).split(','))
        if (!theme.trimmed().isEmpty())
            themes << QString::fromUtf8(theme.trimmed());
    return themes;
}

// Each index read once a run, as Qt reads it once.
const std::optional<QStringList> &InheritedThemesOf(const QString &index)
{
    static std::map<QString, std::optional<QStringList>> read;
    auto found = read.find(index);
    if (found == read.end())
        found = read.emplace(index, inheritedThemes(index)).first;
    return found->second;
}

} // namespace

IconThemeSearch IconThemeSearch::current()
{
    return {QIcon::themeName(), QIcon::fallbackThemeName(), QIcon::themeSearchPaths(),
            QIcon::fallbackSearchPaths()};
}

bool IconThemesLack(const QString &name, const IconThemeSearch &where)
{
    // Without a theme Qt looks in no theme, quickly; let it.
    if (where.theme.isEmpty() || name.isEmpty())
        return false;
    QList<QByteArray> names; // "a-b-c", "a-b", "a"
    for (QString n = name;; n.truncate(n.lastIndexOf(QLatin1Char('-')))) {
        names << n.toUtf8();
        if (!n.contains(QLatin1Char('-')))
            break;
    }
    for (const QString &folder : where.loosePicturePaths) {
        const QDir dir(folder);
        for (const QByteArray &n : names)
            for (const char *suffix : {".png", ".xpm", ".svg"})
                if (dir.exists(QString::fromUtf8(n) + QLatin1String(suffix)))
                    return false;
    }

    QStringList themes{where.theme};
    QSet<QString> seen;
    while (!themes.isEmpty()) {
        const QString theme = themes.takeFirst();
        if (seen.contains(theme))
            continue;
        seen.insert(theme);
        QString index;
        bool anyFolder = false;
        for (const QString &path : where.themePaths) {
            const QString folder = path + QLatin1Char('/') + theme;
            if (!QFileInfo(folder).isDir())
                continue;
            anyFolder = true;
            GtkIconCache &cache = CacheOf(folder);
            if (!cache.usable())
                return false;
            for (const QByteArray &n : names)
                if (cache.lists(n) || !cache.usable())
                    return false;
            if (!cache.current())
                return false;
            if (index.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/index.theme")))
                index = folder + QStringLiteral("/index.theme");
        }
        if (index.isEmpty()) {
            // Qt searches its fallback theme in place of a missing one.
            if (anyFolder || theme == where.fallbackTheme || where.fallbackTheme.isEmpty())
                return false;
            themes.prepend(where.fallbackTheme);
            continue;
        }
        const std::optional<QStringList> &parents = InheritedThemesOf(index);
        if (!parents)
            return false;
        themes << *parents;
        if (parents->isEmpty() && !where.fallbackTheme.isEmpty())
            themes << where.fallbackTheme;
        themes << QStringLiteral("hicolor");
    }
    return true;
}
