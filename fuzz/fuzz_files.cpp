// Any bytes as the settings store's file and as the settings file, read as
// the program reads them at its start, with no window: thousands of inputs
// a second. The first byte chooses which file the rest of the input is.
#include "platform/seam.h"
#include "settings/settings_file.h"
#include "settings/setup.h"
#include "settings/setup_check.h"
#include "settings/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Answers every box at once and remembers nothing but how many there were.
class QuietSeam final : public Seam {
public:
    int errors = 0;
    void errorBox(const QString &) override { ++errors; }
    void messageBox(const QString &) override {}
    bool confirm(const QString &, const QString &) override { return false; }
    std::optional<QColor> pickColor(const QColor &, QWidget *) override { return {}; }
    std::optional<TFont> pickFont(const TFont &, QWidget *) override { return {}; }
    bool printDialog(QPrinter *, QWidget *) override { return false; }
    void openUrl(const QUrl &, std::function<void()>) override {}
};

QTemporaryDir *folder = nullptr;
QuietSeam *seam = nullptr;
TSetup defaults;

QString storeFile() { return folder->filePath(QStringLiteral("config/KORVEL company/Raruz.ini")); }
QString settingsFile() { return folder->filePath(QStringLiteral("Kalko.ini")); }

void put(const QString &path, const char *data, std::size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(data, qint64(size)) != qint64(size))
        std::abort();
}

void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // In memory where the machine has it: the readers' own scratch copies
    // go to XDG_RUNTIME_DIR too.
    const QString memory = QStringLiteral("/dev/shm");
    folder = QFileInfo(memory).isWritable() ? new QTemporaryDir(memory + "/kalko-fuzz-XXXXXX")
                                            : new QTemporaryDir;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    if (!folder->isValid() || !QDir().mkpath(QFileInfo(storeFile()).path()))
        fail("no folder to work in");
    // Both layers in the private folder: nothing real is read or written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder->filePath(QStringLiteral("config"))));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(folder->filePath(QStringLiteral("etc-xdg"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder->filePath(QStringLiteral("state"))));
    seam = new QuietSeam;
    Seam::setInstance(seam);
    DefaultSetup(DesignFont(TimesNewRomanCE, 77));
    defaults = Setup;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char *rest = reinterpret_cast<const char *>(data) + 1;
    const std::size_t length = size - 1;
    Setup = defaults;
    seam->errors = 0;
    if (data[0] & 1) {
        // The store as anyone may have written it.
        put(storeFile(), rest, length);
        for (const char *name : {"KalkoIni", "OdklDir"}) {
            const SettingsStore::Read read = SettingsStore::readString(QString::fromLatin1(name));
            if (!read.value.isEmpty() && !read.error.isEmpty())
                fail("a value and an error at once");
        }
        LoadSetupFile();
        return 0;
    }
    // The settings file, which the store names.
    const QByteArray line = "[General]\nKalkoIni=" + QFile::encodeName(settingsFile()) + "\n";
    put(storeFile(), line.constData(), std::size_t(line.size()));
    put(settingsFile(), rest, length);
    LoadSetupFile();
    // The bytes read replace the first bytes of the defaults, no more.
    const std::size_t read = std::min(length, sizeof(TSetup));
    const char *setup = reinterpret_cast<const char *>(&Setup);
    if (std::memcmp(setup, rest, read) != 0 ||
        std::memcmp(setup + read, reinterpret_cast<const char *>(&defaults) + read,
                    sizeof(TSetup) - read) != 0)
        fail("the record is not what was read over the defaults");
    if ((length < sizeof(TSetup)) != (seam->errors == 1))
        fail("a short file is reported, and only a short file");
    // Judging it as a record reads only the record.
    (void)IsSettingsRecord(Setup);
    return 0;
}
