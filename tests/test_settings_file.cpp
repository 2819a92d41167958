#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/number_field.h"
#include "settings/safe_file.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "settings/setup.h"
#include "settings/setup_check.h"
#include "settings/store.h"
#include "test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The record's memory image, padding included. The settings file holds exactly these 132 bytes, so
// a saved file can be compared with Setup byte for byte.
QByteArray bytesOf(const TSetup &s)
{
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
}

// A file that is missing or cannot be opened reads as an empty array, the same as an empty file.
// Tests use this to state that no file was made, by comparing with QByteArray().
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders as needed and replaces what the file held. A failed QVERIFY in a helper
// like this marks the test as failed but returns from the helper alone; the caller goes on unless
// it asks currentTestFailed().
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The store has the same subfolder and file name in each layer, so a layer is given here simply as
// its base folder, machine-wide or per-user.
QString storeFile(const QString &layer)
{
    return layer + QStringLiteral("/KORVEL company/Raruz.ini");
}

// Writes a layer of the store as a person would, text and all.
void writeStore(const QString &layer, const QByteArray &lines)
{
    // The file is written anew, so a second call for a layer drops the keys of the first. Several
    // keys go into one call, joined by a newline, as in "OdklDir=…\nKalkoIni=…".
    writeFile(storeFile(layer), "[General]\n" + lines + "\n");
}

// What the layer's file holds on disk: Qt's copy of an INI file in this
// process may hold a change that the file refused.
QString storedValue(const QString &layer, const QString &name)
{
    // Finds the first line that starts with the name and '=' and returns the rest untouched,
    // without INI unescaping. For KalkoIni, 8 letters long, the value starts at position 9.
    for (const QByteArray &line : readAll(storeFile(layer)).split('\n')) {
        if (line.startsWith(name.toUtf8() + '='))
            return QString::fromUtf8(line.mid(name.size() + 1));
    }
    // A missing file, a missing key and an empty value all compare equal to QString(), so this
    // function cannot tell them apart.
    return QString();
}

// Hidden and System entries are listed too, so FIFOs and broken links show up and a stray file
// cannot go unnoticed in the comparisons.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The program's copy where every user may run it: the build tree may lie
// where another user cannot reach it.
QString runnableCopy()
{
    // Both statics live until the process ends, so one copy serves all the tests of a run, and the
    // folder is removed with the static. Until a copy has succeeded, copy stays empty, which
    // callers treat as failure.
    static QTemporaryDir place(QStringLiteral("/tmp/kalko-test-XXXXXX"));
    static QString copy;
    if (copy.isEmpty() && place.isValid()) {
        const QString file = place.filePath(QStringLiteral("test_settings_file"));
        // These bits are 0755: the owner may write, everyone may read and execute.
        const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther;
        // QTemporaryDir makes its folder with access for the owner alone, so the folder needs the
        // wider bits as much as the file does; without search permission on it another user could
        // not reach the copy. The path is recorded only when all three steps worked.
        if (QFile::copy(QCoreApplication::applicationFilePath(), file) &&
            QFile::setPermissions(place.path(), everyone) && QFile::setPermissions(file, everyone))
            copy = file;
    }
    return copy;
}

// The fault shim beside that copy.
QString runnableShim()
{
    // The shim lies in the copy's folder because that one is already open to other users. An empty
    // result means that the copy or the shim could not be made.
    const QString copy = runnableCopy();
    if (copy.isEmpty())
        return QString();
    const QString shim = QFileInfo(copy).path() + QStringLiteral("/fault_shim.so");
    // A later call finds the file and skips both steps. Mode 0644 is enough, as the loader needs
    // to read a library and not to execute it as a program.
    if (!QFile::exists(shim) &&
        !(QFile::copy(QStringLiteral(KALKO_FAULT_SHIM), shim) &&
          QFile::setPermissions(shim, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        return QString();
    return shim;
}

// The effective user decides, since that is what the kernel checks for chown and for file access.
// As root the tests can make other users' files; otherwise such rows are skipped or run as the
// current user.
bool isRoot() { return ::geteuid() == 0; }

// What a new run needs to have the fault shim loaded, with its settings.
QStringList withShim(const QStringList &settings)
{
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    return QStringList{QStringLiteral("LD_PRELOAD=") + runnableShim(),
                       // The shim comes before the sanitizers' runtime.
                       QStringLiteral("ASAN_OPTIONS=") + sanitizer +
                           (sanitizer.isEmpty() ? "" : ":") +
                           QStringLiteral("verify_asan_link_order=0")} +
           settings;
}

// What a test run again in a new process is to do; empty in the first run.
QString phase() { return qEnvironmentVariable("KALKO_TEST_PHASE"); }

// Makes a file or folder another user's, as that user would have made it;
// only root can, and only a run as root needs it.
void give(const QString &path, const char *user)
{
    // An unknown user gives a null pointer; the check stops here with the user's name as the
    // message, before pw is read.
    const passwd *pw = ::getpwnam(user);
    QVERIFY2(pw, user);
    // lchown acts on a link itself, so giving away a link leaves the owner of its target as it
    // was.
    QVERIFY(::lchown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0);
}

// Runs a shell command as another user: what that user plants in shared
// folders.
void runAsUser(const char *user, const QString &command)
{
    // Needs root, as runuser does. The command goes through sh, so callers put paths in single
    // quotes and join steps with &&, which makes the first failing step the result of the whole
    // command.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("runuser"),
            {QStringLiteral("-u"), QString::fromLatin1(user), QStringLiteral("--"),
             QStringLiteral("sh"), QStringLiteral("-c"), command});
    // False here covers both a command that never started and one still running after 30 seconds.
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAll().constData());
}

// An unknown user gives -1, which is no file's owner, so a comparison with st_uid fails instead of
// matching by chance.
uid_t uidOf(const char *user)
{
    const passwd *pw = ::getpwnam(user);
    return pw ? pw->pw_uid : uid_t(-1);
}

// The primary group of the user. As an argument of chown, -1 would mean "leave the group alone",
// so the test that uses it there compares st_gid afterwards as well.
gid_t gidOf(const char *user)
{
    const passwd *pw = ::getpwnam(user);
    return pw ? pw->pw_gid : gid_t(-1);
}

// lstat describes a link or FIFO itself and opens nothing, so it cannot block. For a missing path
// the fields stay zero, which reads as owner 0, that is root.
struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A stale lock as QLockFile writes one: a process that is gone, long ago.
const QByteArray DeadLock = "2147483647\nkalko\nnowhere\n";

// Empty in a test without rows, where QtTest gives a null tag; failureOf then looks for the name
// with empty brackets.
QString dataTag() { return QString::fromUtf8(QTest::currentDataTag()); }

// Starts the current test function's row again in a new process, in the
// given folders: as the given user (nobody by default) when this process is
// root, else as this user. The new run finds its task in KALKO_TEST_PHASE.
std::unique_ptr<QProcess> startAgain(const QString &folders, const QString &task,
                                     const QStringList &more = {}, const char *user = "nobody")
{
    // QtTest takes "function:row" as an argument and runs that one row, so the child repeats
    // exactly the case that started it. The tag may hold spaces, as it is passed as one argument
    // and not through a shell.
    QString test = QString::fromUtf8(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        test += QLatin1Char(':') + dataTag();
    // These are NAME=value arguments for env, which sets them for the program named after them.
    // The runtime folder lies beside the copy and is made for the user the child will run as.
    QStringList args{QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("TMPDIR=/tmp"),
                     QStringLiteral("KALKO_TEST_FOLDERS=") + folders,
                     QStringLiteral("XDG_RUNTIME_DIR=") +
                         RuntimeFolder(QFileInfo(runnableCopy()).path(), user),
                     QStringLiteral("KALKO_TEST_PHASE=") + task};
    // A sanitizer's options are handed on by name when they are set here; one that is unset stays
    // out of the list, so the child does not get an empty value instead.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            args << QString::fromLatin1(name) + QLatin1Char('=') + qEnvironmentVariable(name);
    }
    // The order matters: env reads assignments up to the first argument without '=', takes that as
    // the program and the rest as its arguments. What more holds comes after the defaults, so a
    // name given twice, such as ASAN_OPTIONS in interruptedSaves, ends with the value from more.
    args << more << runnableCopy() << test;
    // As root the command becomes "runuser -u nobody -- env NAME=value … copy test"; otherwise it
    // is env with the same list. The first "--" keeps runuser from reading what follows as its own
    // options.
    if (isRoot())
        args = QStringList{QStringLiteral("-u"), QString::fromLatin1(user), QStringLiteral("--"),
                           QStringLiteral("env")} +
               args;
    // The caller owns the process. Destroying a QProcess that still runs kills it, so a test that
    // returns early leaves no child behind.
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::MergedChannels);
    // Started in the copy's own folder: the build tree may lie where the
    // other user may not go (root's home is 0700), and a test that changes
    // its folder must be able to change back.
    child->setWorkingDirectory(QFileInfo(runnableCopy()).path());
    child->start(isRoot() ? QStringLiteral("runuser") : QStringLiteral("env"), args);
    return child;
}

// Empty when the run passed; else what it printed.
QByteArray failureOf(QProcess &child)
{
    // Waits up to a minute for a child that is already running, and also returns false when the
    // child could not be started.
    if (!child.waitForFinished(60000))
        return "did not finish";
    const QByteArray output = child.readAll();
    // Builds the name as QtTest prints it, for example "machineSetups(nothing machine-wide)", or
    // with empty brackets when there is no row.
    QString test = QString::fromUtf8(QTest::currentTestFunction()) + QLatin1Char('(') + dataTag() +
                   QLatin1Char(')');
    // Exit code 0 is not enough, because a skipped test gives it too; the PASS line for this
    // function and row must be there as well. A child ended by the signal of its alarm fails the
    // NormalExit check.
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
        output.contains("PASS   : TestSettingsFile::" + test.toUtf8()))
        return QByteArray();
    // Silence is turned into a text, since an empty result would count as a pass.
    return output.isEmpty() ? QByteArray("no output") : output;
}

// Starts the child and waits for it. A test that needs two children at the same moment calls
// startAgain and failureOf itself, as twoInstancesExitTogether does.
QByteArray runAgain(const QString &folders, const QString &task, const QStringList &more = {},
                    const char *user = "nobody")
{
    if (runnableCopy().isEmpty())
        return "no runnable copy of the test";
    auto child = startAgain(folders, task, more, user);
    return failureOf(*child);
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareTestApplication(); }
    void init();
    void cleanup();
    void pathHelpers();
    void errorTexts_data();
    void errorTexts();
    void firstStartThenExitThenSecondStart();
    void storageFolderIsPreferred_data();
    void storageFolderIsPreferred();
    void noUsablePlaceIsSilent();
    void shortFileKeepsWhatWasRead();
    void longFileUsesItsFirstRecord();
    void namedFolderIsNoSettingsFile();
    void listTypedValueIsNoString();
    void interruptedSaves_data();
    void interruptedSaves();
    void leftoversAreRemoved();
    void twoInstancesExitTogether();
    void plantedDefaultFolder_data();
    void plantedDefaultFolder();
    void ownLinkedFileKeepsWorking();
    void readOnlySettingsFile();
    void hostileRecordsAreCorrectedAtTheFirstPaint_data();
    void hostileRecordsAreCorrectedAtTheFirstPaint();
    void machineSetups_data();
    void machineSetups();
    void sharedDefaultFolder_data();
    void sharedDefaultFolder();
    void plantedLocks_data();
    void plantedLocks();
    void sharedStores_data();
    void sharedStores();
    void openRegularFile_data();
    void openRegularFile();
    void hostileStores_data();
    void hostileStores();
    void folderExchangedAfterTheWalk_data();
    void folderExchangedAfterTheWalk();
    void untrustedPathStaysUntrusted();
    void privateGroups_data();
    void privateGroups();
    void settingsRecords_data();
    void settingsRecords();

private:
    void shareFolders();
    void lockAway(const QString &path);
    // Paths that lockAway made read-only in this row; cleanup makes them writable again and
    // empties the list.
    QStringList locked;
    void start();
    void exit();
    void changeAndExitAtOnce(QByteArray *saved);
    // Owns the running program and its folders. The two pointers below lead into it, so they hold
    // from init to cleanup and must not be kept across rows.
    std::unique_ptr<ProgramFixture> fx;
    FakeSeam *seam = nullptr;
    TestFolders *folders = nullptr;
};

// Each row gets a new fixture, so no program or seam state carries over. In a child the folders
// must be those of the run that started it, named by KALKO_TEST_FOLDERS, for the phases to work
// together.
void TestSettingsFile::init()
{
    fx = std::make_unique<ProgramFixture>();
    seam = &fx->seam;
    folders = &fx->folders;
}

// QtTest calls this after a failed row too. The modes come back first, then the list is emptied,
// so that the next row does not touch paths that are gone, and last the fixture is dropped.
void TestSettingsFile::cleanup()
{
    // The temporary folder can only be removed once it is writable again.
    for (const QString &path : std::as_const(locked))
        ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    locked.clear();
    fx.reset();
}

// Can be called again after exit() or fx->stop(), which stands for the next start of the program
// within the same process. A failure here does not stop the calling test.
void TestSettingsFile::start() { QVERIFY(fx->start()); }

// The answer is set first so that a question asked while the form closes gets a yes. Saving
// happens within close(), so callers may read the files as soon as this returns.
void TestSettingsFile::exit()
{
    seam->confirmAnswer = true;
    QVERIFY(fx->form->close());
}

// Sets 37 problems, keeps the record in `saved` and ends the program: no
// exit waits a second for anything.
void TestSettingsFile::changeAndExitAtOnce(QByteArray *saved)
{
    // The record is copied before the clock starts, so that the time covers the exit alone. A
    // failed check returns from here only, which is why callers ask currentTestFailed()
    // afterwards.
    Setup.ProblemCount = 37;
    *saved = bytesOf(Setup);
    QElapsedTimer took;
    took.start();
    exit();
    QVERIFY2(took.elapsed() < 1000, QByteArray::number(took.elapsed()).constData());
    QVERIFY(seam->errors.isEmpty());
}

void TestSettingsFile::pathHelpers()
{
    // An empty path stays empty, since a lone slash would turn "no folder" into the root folder. A
    // path that already ends in a slash does not get a second one.
    QCOMPARE(IncludeBackslash(QString()), QString());
    QCOMPARE(IncludeBackslash(QStringLiteral("/data")), QStringLiteral("/data/"));
    QCOMPARE(IncludeBackslash(QStringLiteral("/data/")), QStringLiteral("/data/"));
    // Despite its name this is a folder below the user's state folder, not /tmp, and it comes with
    // a final slash, so a file name can be appended directly.
    QCOMPARE(TempDirectory(), folders->state() + QStringLiteral("/kalko/"));
    // None of the three levels exists yet, so CreateDirectoryPath has to make the parents as well.
    const QString deep = folders->path(QStringLiteral("a/b/c"));
    CreateDirectoryPath(deep);
    QVERIFY(QFileInfo(deep).isDir());
}

// The texts have no final full stop, while the errors that reach the seam do, as in "Disk full.";
// the stop is added outside IoErrorText.
void TestSettingsFile::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("ENOTDIR") << ENOTDIR << "Invalid filename";
    QTest::newRow("EMFILE") << EMFILE << "Too many open files";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    // A read-only file system and a missing permission share one text.
    QTest::newRow("EROFS") << EROFS << "File access denied";
    QTest::newRow("ENOSPC") << ENOSPC << "Disk full";
    // An error without a text of its own shows its number: EIO is 5 and EFBIG is 27 on Linux.
    QTest::newRow("EIO") << EIO << "I/O error 5";
    QTest::newRow("EFBIG") << EFBIG << "I/O error 27";
}

void TestSettingsFile::errorTexts()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(IoErrorText(error), text);
}

void TestSettingsFile::firstStartThenExitThenSecondStart()
{
    start();
    QVERIFY(seam->errors.isEmpty());
    TForm2 *dialog = fx->program->Form2.get();
    fx->form->NSClick();
    dialog->SpinEdit5->setValue(33);
    dialog->CheckBox6->setChecked(true);
    dialog->SpinEdit4->setValue(-2);
    dialog->SpinEdit3->setValue(-9);
    QTest::mouseClick(dialog->Button5, Qt::LeftButton);
    // Taken after the button is clicked, so whatever the dialog made of -2 and -9 is what the file
    // must hold; the test does not fix those values itself.
    const QByteArray saved = bytesOf(Setup);
    exit();

    // With no store and no storage folder the record goes below the state folder. The path is
    // expected in the machine-wide layer, because this test leaves that layer writable.
    const QString file = folders->state() + QStringLiteral("/kalko/Kalko.ini");
    QCOMPARE(readAll(file), saved);
    QCOMPARE(storedValue(folders->machineWide(), QStringLiteral("KalkoIni")), file);
    QVERIFY(seam->errors.isEmpty());

    // The second start has nothing but the stored path and the file to go by, so equal bytes prove
    // the whole way round: save, store, look up, read.
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(bytesOf(Setup), saved);
    QCOMPARE(int(Setup.ProblemCount), 33);
    // Opening the dialog again checks that its fields are filled from the record that was read.
    fx->form->NSClick();
    QCOMPARE(fx->program->Form2->SpinEdit5->value(), 33);
}

void TestSettingsFile::storageFolderIsPreferred_data()
{
    QTest::addColumn<bool>("finalSlash");
    QTest::newRow("without a final /") << false;
    QTest::newRow("with a final /") << true;
}

void TestSettingsFile::storageFolderIsPreferred()
{
    QFETCH(bool, finalSlash);
    const QString data = folders->path(QStringLiteral("Data"));
    QDir().mkpath(data + QStringLiteral("/Default"));
    // OdklDir names the storage folder. With or without the final slash the resulting path must be
    // the same, with no doubled slash in the stored value.
    writeStore(folders->machineWide(), "OdklDir=" + (data + (finalSlash ? "/" : "")).toUtf8());
    start();
    exit();
    const QString file = data + QStringLiteral("/Default/Kalko.ini");
    QCOMPARE(storedValue(folders->machineWide(), QStringLiteral("KalkoIni")), file);
    QCOMPARE(readAll(file).size(), 132);
    // A second copy in the state folder would mean that the fallback was used besides the
    // preferred place.
    QVERIFY(!QFile::exists(folders->state() + QStringLiteral("/kalko/Kalko.ini")));
}

void TestSettingsFile::noUsablePlaceIsSilent()
{
    // A regular file stands where a folder would be needed, so nothing can be created below it.
    // This holds for root too, which a missing permission would not stop.
    writeFile(folders->path(QStringLiteral("blocker")), "x");
    qputenv("XDG_STATE_HOME", folders->path(QStringLiteral("blocker/state")).toUtf8());
    start();
    exit();
    QVERIFY(seam->errors.isEmpty());
    // The empty value alone would not tell a stored empty path from no path at all, so the file is
    // opened with QSettings below to see that the key is there.
    QVERIFY(SettingsStore::readString(QStringLiteral("KalkoIni")).value.isEmpty());
    QSettings layer(storeFile(folders->machineWide()), QSettings::IniFormat);
    QVERIFY(layer.contains(QStringLiteral("KalkoIni")));
}

void TestSettingsFile::shortFileKeepsWhatWasRead()
{
    // This first start is there just to learn the default record, for comparison with the part
    // that the short file does not cover.
    start();
    const QByteArray defaults = bytesOf(Setup);
    fx->stop();
    QByteArray sixty(60, '\0');
    // The bytes run from 1 to 60, none of them zero and no two alike, so a shifted or skipped read
    // would show.
    for (int i = 0; i < 60; ++i)
        sixty[i] = char(i + 1);
    const QString file = folders->path(QStringLiteral("short.ini"));
    writeFile(file, sixty);
    writeStore(folders->machineWide(), "KalkoIni=" + file.toUtf8());

    fx->create(); // reads the file before any paint
    QCOMPARE(seam->errors, QStringList{QStringLiteral("Read beyond end of file.")});
    // The 60 bytes from the file replace the start of the record and the remaining 72 keep their
    // defaults. This is looked at before a paint, because the first paint may correct values that
    // break the rules.
    QCOMPARE(bytesOf(Setup).left(60), sixty);
    QCOMPARE(bytesOf(Setup).mid(60), defaults.mid(60));
}

void TestSettingsFile::longFileUsesItsFirstRecord()
{
    start();
    TSetup record = Setup;
    fx->stop();
    record.ProblemCount = 42;
    record.UseWords = 1;
    QByteArray bytes = bytesOf(record);
    // XOR with a nonzero value changes the byte whatever its default is, so the comparison cannot
    // pass by accident when the last byte is not read.
    bytes[131] = char(bytes[131] ^ 0x5A); // the record's very last byte is read too
    const QByteArray first = bytes;
    // With these 68 bytes the file is 200 long; the part after byte 132 must be neither read into
    // Setup nor reported as an error.
    bytes += QByteArray(68, '\xEE');
    const QString file = folders->path(QStringLiteral("long.ini"));
    writeFile(file, bytes);
    writeStore(folders->perUser(), "KalkoIni=" + file.toUtf8());

    fx->create(); // reads the file before any paint
    QCOMPARE(bytesOf(Setup), first);
    // The bare record has been compared; now the program starts in full, paint included, to show
    // that the values remain usable and that the exit writes the file again.
    fx->stop();
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(int(Setup.ProblemCount), 42);
    QVERIFY(Setup.UseWords);
    exit();
    QCOMPARE(readAll(file).size(), 132); // rewritten in its place, as one record
}

// A stored path that leads to a folder is passed over without an error. The exit then chooses the
// usual place and replaces the stored path, so the next start does not meet the folder again.
void TestSettingsFile::namedFolderIsNoSettingsFile()
{
    const QString folder = folders->path(QStringLiteral("folder.ini"));
    QDir().mkpath(folder);
    writeStore(folders->machineWide(), "KalkoIni=" + folder.toUtf8());
    start();
    QVERIFY(seam->errors.isEmpty());
    exit();
    QCOMPARE(storedValue(folders->machineWide(), QStringLiteral("KalkoIni")),
             folders->state() + QStringLiteral("/kalko/Kalko.ini"));
}

// Qt reads an unquoted comma in an INI value as a list separator, so this path comes back as a
// list of two strings. That is reported as a wrong type, and the defaults stand, 10 problems among
// them.
void TestSettingsFile::listTypedValueIsNoString()
{
    writeStore(folders->machineWide(), "KalkoIni=/a,b/Kalko.ini");
    start();
    QCOMPARE(seam->errors, QStringList{QStringLiteral("Invalid data type for 'KalkoIni'")});
    QCOMPARE(int(Setup.ProblemCount), 10);
    // Written while the program still runs, so readString has to look at the file again. A
    // serialised value that is no string is refused with the same text as the list.
    writeStore(folders->machineWide(), "KalkoIni=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)");
    QCOMPARE(SettingsStore::readString(QStringLiteral("KalkoIni")).error,
             QStringLiteral("Invalid data type for 'KalkoIni'"));
}

void TestSettingsFile::interruptedSaves_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<int>("limit");     // the file-size limit in bytes, none when 0
    QTest::addColumn<QString>("fault"); // the call of the shim that fails with EIO
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("outcome"); // what the file holds: the old or new record, or both
    const QStringList full{QStringLiteral("Disk full.")};
    QTest::newRow("a copy beside the file") << true << 100 << "" << full << "old";
    QTest::newRow("in place, the folder refusing a copy") << false << 100 << "" << full << "mixed";
    // Below the size of the store's own file, no layer takes the path.
    QTest::newRow("in place, the store refused too")
        << false << 20 << "" << QStringList{QStringLiteral("Failed to set data for 'KalkoIni'")}
        << "old";
    QTest::newRow("a copy beside the file, saved") << true << 0 << "" << QStringList() << "new";
    QTest::newRow("a copy beside the file, its sync failing")
        << true << 0 << "sync" << QStringList{QStringLiteral("I/O error 5.")} << "old";
    // The whole record is written before the cut, so nothing failed that
    // the next start would notice.
    QTest::newRow("in place, the cut failing")
        << false << 0 << "truncate" << QStringList() << "new";
    // Written but perhaps not on disk: the save must not count as done.
    QTest::newRow("in place, its sync failing")
        << false << 0 << "sync" << QStringList{QStringLiteral("I/O error 5.")} << "new";
}

void TestSettingsFile::interruptedSaves()
{
    QFETCH(bool, folderWritable);
    QFETCH(int, limit);
    QFETCH(QString, fault);
    QFETCH(QStringList, errors);
    QFETCH(QString, outcome);
    const QString log = folders->home() + QStringLiteral("/calls.log");
    if (phase().isEmpty()) {
        // Root would pass the folder's permissions: the case runs as nobody.
        shareFolders();
        QVERIFY(!runnableShim().isEmpty());
        const QByteArray failure = runAgain(folders->path(), QStringLiteral("save"),
                                            withShim({QStringLiteral("KALKO_FAIL_CALL=") + fault,
                                                      QStringLiteral("KALKO_CALL_LOG=") + log}));
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }
    const QString place = folders->home() + QStringLiteral("/place");
    const QString file = place + QStringLiteral("/Kalko.ini");
    start();
    TSetup record = Setup;
    fx->stop();
    record.ProblemCount = 55;
    const QByteArray old = bytesOf(record);
    writeFile(file, old);
    writeStore(folders->perUser(), "KalkoIni=" + file.toUtf8());
    if (!folderWritable)
        QVERIFY(::chmod(QFile::encodeName(place).constData(), 0555) == 0);

    start();
    QCOMPARE(int(Setup.ProblemCount), 55);
    Setup.ProblemCount = 77;
    const QByteArray fresh = bytesOf(Setup);
    // A file-size limit stops the write after 100 bytes for real; its signal
    // would end the program unless the program ignores it.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    if (limit > 0)
        tight.rlim_cur = rlim_t(limit);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QFile::remove(log);
    exit();
    setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(seam->errors, errors);
    // The old record stays whole, or the new one went over it in place and
    // the file was never cut short.
    const QByteArray expected = outcome == QLatin1String("old") ? old
                                : outcome == QLatin1String("new")
                                    ? fresh
                                    : fresh.left(limit) + old.mid(limit);
    QCOMPARE(readAll(file), expected);
    QCOMPARE(filesIn(place), QStringList{QStringLiteral("Kalko.ini")});
    if (folderWritable) {
        // A copy takes the file's place only once it is on disk.
        const QList<QByteArray> calls = readAll(log).split('\n');
        qsizetype renamed = -1;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            if (calls[i].startsWith("rename ") && calls[i].endsWith(" " + QFile::encodeName(file)))
                renamed = i;
        }
        QCOMPARE(renamed >= 0, outcome == QLatin1String("new"));
        if (renamed >= 0) {
            const QByteArray copy = calls[renamed].split(' ').value(1);
            QVERIFY2(calls.mid(0, renamed).contains("sync " + copy), readAll(log).constData());
        }
    }

    seam->errors.clear();
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(int(Setup.ProblemCount), outcome == QLatin1String("old") ? 55 : 77);
    ::chmod(QFile::encodeName(place).constData(), 0755);
}

void TestSettingsFile::leftoversAreRemoved()
{
    if (phase().isEmpty()) {
        shareFolders();
        lockAway(folders->machineWide()); // a pupil, as on a school machine
        if (isRoot()) {
            // Another user's files of the same names are never removed.
            for (const QString &foreign :
                 {folders->state() + QStringLiteral("/kalko/Kalko.ini.Zz9Yy8"),
                  folders->perUser() + QStringLiteral("/KORVEL company/Raruz.ini.Pp4Oo3")}) {
                // These names have the same form as the copies that must go, so the owner is what
                // tells them apart.
                writeFile(foreign, QByteArray(60, 'y'));
                give(foreign, "daemon");
                // The folder goes to nobody on purpose: the owner of a folder may delete other
                // users' files in it, so permissions would not keep these two and the program's
                // own check has to.
                give(QFileInfo(foreign).path(), "nobody");
            }
        }
        const QByteArray failure = runAgain(folders->path(), QStringLiteral("save"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }
    const QString place = folders->state() + QStringLiteral("/kalko");
    const QString layer = folders->perUser() + QStringLiteral("/KORVEL company");
    const QString file = place + QStringLiteral("/Kalko.ini");
    writeStore(folders->perUser(), "KalkoIni=" + file.toUtf8());
    // What saves killed half-way leave: copies.
    const QStringList left{place + QStringLiteral("/Kalko.ini.aB3xY9"),
                           layer + QStringLiteral("/Raruz.ini.Qw8rT2")};
    // Dated one hour back, unlike the locked copy further down, which is new.
    for (const QString &f : left) {
        writeFile(f, QByteArray(60, 'x'));
        QFile touched(f);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                    QFileDevice::FileModificationTime));
    }
    // Names that only look alike are not the program's, and nothing reads
    // or writes a lock beside either file.
    writeFile(place + QStringLiteral("/Kalko.ini.orig"), "mine");
    // Five characters after the dot, while the copies that are expected to go have six.
    writeFile(place + QStringLiteral("/Kalko.ini.aB3xY"), "mine");
    writeFile(place + QStringLiteral("/Kalko.ini.lock"), DeadLock);
    writeFile(layer + QStringLiteral("/Raruz.ini.lock"), DeadLock);
    QStringList keptHere{QStringLiteral("Kalko.ini"), QStringLiteral("Kalko.ini.aB3xY"),
                         QStringLiteral("Kalko.ini.lock"), QStringLiteral("Kalko.ini.orig")};
    QStringList keptInLayer{QStringLiteral("Raruz.ini"), QStringLiteral("Raruz.ini.lock")};
    // Whatever belongs to another user is added to the names that must remain. When the tests do
    // not run as root there are no such files and the lists stay as they are.
    for (auto [folder, kept] : {std::pair{place, &keptHere}, std::pair{layer, &keptInLayer}}) {
        for (const QString &name : filesIn(folder)) {
            if (statOf(folder + QLatin1Char('/') + name).st_uid != ::geteuid())
                *kept << name;
        }
        kept->sort(Qt::CaseInsensitive); // as the folder lists them
    }
    // The copy of a save that is running, held locked as a save holds it.
    const QString running = place + QStringLiteral("/Kalko.ini.Rn5Gq1");
    writeFile(running, QByteArray(60, 'r'));
    // A flock belongs to the open file and not to the process, so the program meets this lock
    // although it runs in the same process as the test. The descriptor has to stay open until the
    // exit is over.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    // Added by hand, as the file was made after the folders were listed above.
    keptHere << QStringLiteral("Kalko.ini.Rn5Gq1");
    keptHere.sort(Qt::CaseInsensitive);
    start();
    exit();
    ::close(held);
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(filesIn(place), keptHere);
    QCOMPARE(filesIn(layer), keptInLayer);
    QCOMPARE(readAll(file), bytesOf(Setup));
}

void TestSettingsFile::twoInstancesExitTogether()
{
    const QString file = folders->state() + QStringLiteral("/kalko/Kalko.ini");
    const QString go = folders->home() + QStringLiteral("/go");
    if (phase().isEmpty()) {
        // Two pupils' sessions of one account, as on a shared machine.
        shareFolders();
        lockAway(folders->machineWide());
        // The outcome depends on timing, so the two exits are set against each other five times.
        for (int round = 0; round < 5; ++round) {
            // The start signal of the last round must be gone before new children start, or they
            // would not wait for each other; the same goes for the ready files.
            QFile::remove(go);
            std::unique_ptr<QProcess> instances[2];
            for (int n = 0; n < 2; ++n) {
                QFile::remove(folders->home() + QStringLiteral("/ready-%1").arg(n));
                instances[n] = startAgain(folders->path(), QStringLiteral("exit together"),
                                          {QStringLiteral("KALKO_TEST_INSTANCE=%1").arg(n)});
            }
            // Both children must have started and changed their records before the signal is
            // given. Starting takes far longer than saving, so without this gate the exits would
            // hardly overlap.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return QFile::exists(folders->home() + QStringLiteral("/ready-0")) &&
                           QFile::exists(folders->home() + QStringLiteral("/ready-1"));
                },
                30000));
            writeFile(go, "go");
            for (auto &instance : instances) {
                const QByteArray failure = failureOf(*instance);
                QVERIFY2(failure.isEmpty(), failure.constData());
            }
            // Either record may win, but it must be whole. The records differ in three fields, so
            // a blend of both would equal neither.
            const QByteArray on = readAll(file);
            QVERIFY2(on == readAll(folders->home() + QStringLiteral("/record-0")) ||
                         on == readAll(folders->home() + QStringLiteral("/record-1")),
                     on.toHex().constData());
            QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), file);
            // Exactly one file may remain in each folder: a copy left by the losing save, or a
            // lock file, would make the list longer.
            QCOMPARE(filesIn(folders->state() + QStringLiteral("/kalko")),
                     QStringList{QStringLiteral("Kalko.ini")});
            QCOMPARE(filesIn(folders->perUser() + QStringLiteral("/KORVEL company")),
                     QStringList{QStringLiteral("Raruz.ini")});
        }
        return;
    }
    const int n = qEnvironmentVariableIntValue("KALKO_TEST_INSTANCE");
    start();
    // Instance 0 has 100, 1000 and 2000 and instance 1 has 101, 1001 and 2001, values far from the
    // default of 10 problems.
    Setup.ProblemCount = 100 + n;
    Setup.FirstMax = 1000 + n;
    Setup.SecondMax = 2000 + n;
    // The record is written before the ready file, so once both are ready the parent can count on
    // finding both records.
    writeFile(folders->home() + QStringLiteral("/record-%1").arg(n), bytesOf(Setup));
    writeFile(folders->home() + QStringLiteral("/ready-%1").arg(n), "ready");
    QElapsedTimer waited;
    waited.start();
    // Looks for the signal every 100 microseconds, so that both exits begin close together; after
    // 30 seconds it goes on anyway and leaves the verdict to the parent.
    while (!QFile::exists(go) && waited.elapsed() < 30000)
        ::usleep(100);
    exit();
    QVERIFY(seam->errors.isEmpty());
}

void TestSettingsFile::plantedDefaultFolder_data()
{
    QTest::addColumn<QString>("folderOwner"); // who made Default/ in the shared folder
    QTest::addColumn<QString>("plant");       // what the other user put in it
    QTest::addColumn<bool>("stored");         // the user's store names Default/Kalko.ini already
    QTest::newRow("another user's folder, a link") << "daemon"
                                                   << "link" << false;
    QTest::newRow("another user's folder, a FIFO") << "daemon"
                                                   << "fifo" << false;
    QTest::newRow("root's open folder, another user's link") << "root"
                                                             << "link" << false;
    QTest::newRow("root's open folder, another user's FIFO") << "root"
                                                             << "fifo" << false;
    // A path stored in a folder the user owned holds for every later start
    // from any folder: it is checked again each time.
    QTest::newRow("another user's folder, a record, the relative path stored") << "daemon"
                                                                               << "record" << true;
}

void TestSettingsFile::plantedDefaultFolder()
{
    QFETCH(QString, folderOwner);
    QFETCH(QString, plant);
    QFETCH(bool, stored);
    const QString shared = folders->path(QStringLiteral("shared"));
    const QString planted = shared + QStringLiteral("/Default/Kalko.ini");
    const QString essay = folders->home() + QStringLiteral("/essay.txt");
    // A text of the victim's that is no record: if a save followed the planted link, these bytes
    // would change.
    const QByteArray words = "Moje slohová práce\n";
    // 99 problems mark the other user's record, so a start that read it would be recognised at
    // once.
    TSetup theirs{};
    theirs.ProblemCount = 99;
    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Another user's files can only be made by root");
        shareFolders();
        lockAway(folders->machineWide());
        writeFile(essay, words);
        give(essay, "nobody");
        if (stored) {
            writeStore(folders->perUser(), "KalkoIni=Default/Kalko.ini");
            give(folders->perUser() + QStringLiteral("/KORVEL company"), "nobody");
            give(storeFile(folders->perUser()), "nobody");
        }
        // A folder every user may write, such as /tmp.
        QDir().mkpath(shared);
        // Everyone may create names here, but the sticky bit lets a name be removed only by its
        // owner, the folder's owner or root.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        // The record is not made by daemon's command, so that case gets true, a command that does
        // nothing and succeeds; the file itself is written further down.
        const QString make = plant == QLatin1String("link")
                                 ? QStringLiteral("ln -s '%1' '%2'").arg(essay, planted)
                             : plant == QLatin1String("fifo")
                                 ? QStringLiteral("mkfifo -m 0666 '%1'").arg(planted)
                                 : QStringLiteral("true");
        // Made by daemon itself, so that the folder and what lies in it have the owners they would
        // have in real use, without a later change of owner.
        if (folderOwner == QLatin1String("daemon")) {
            runAsUser("daemon",
                      QStringLiteral("mkdir -m 0755 '%1/Default' && %2").arg(shared, make));
        } else {
            // Here the folder is root's but has mode 0777, so daemon can plant a name in a folder
            // whose owner raises no doubt.
            QDir().mkpath(shared + QStringLiteral("/Default"));
            QVERIFY(::chmod(QFile::encodeName(shared + QStringLiteral("/Default")).constData(),
                            0777) == 0);
            runAsUser("daemon", make);
        }
        if (plant == QLatin1String("record")) {
            // Open to everyone, so only the check of the folder keeps it out.
            writeFile(planted, bytesOf(theirs));
            give(planted, "daemon");
            QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0666) == 0);
        }
        const QByteArray failure = runAgain(folders->path(), QStringLiteral("exit and start"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        QCOMPARE(readAll(essay), words);
        // The planted object must still be what it was: a link that is still a link, or a name
        // that has not become a regular file.
        const QFileInfo left(planted);
        if (plant == QLatin1String("record"))
            QCOMPARE(readAll(planted), bytesOf(theirs));
        else
            QVERIFY(plant == QLatin1String("link") ? left.isSymLink() : !left.isFile());
        return;
    }
    // A FIFO would stop the program for ever; the alarm ends such a run.
    ::alarm(30);
    const QString before = QDir::currentPath();
    // The default place is a relative path, Default/Kalko.ini, so the current folder decides which
    // Default/ the program meets.
    QVERIFY(QDir::setCurrent(shared));
    // The record goes to the user's own folder when the rule has to choose
    // and refuses another user's folder; a place in root's folder, or one
    // stored already, is kept, but never written through the planted name.
    const bool savedOwn = folderOwner != QLatin1String("root") && !stored;
    const QString own = folders->state() + QStringLiteral("/kalko/Kalko.ini");
    start();
    QVERIFY(seam->errors.isEmpty());
    // The default 10, and not 99: the other user's record was not taken, and a FIFO or the essay
    // was not read as one.
    QCOMPARE(int(Setup.ProblemCount), 10);
    Setup.ProblemCount = 37;
    const QByteArray saved = bytesOf(Setup);
    exit();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(readAll(essay), words);
    QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")),
             savedOwn ? own : QStringLiteral("Default/Kalko.ini"));
    // When nothing may be saved, the file must not exist, which readAll gives as an empty array.
    QCOMPARE(readAll(own), savedOwn ? saved : QByteArray());
    start();
    QVERIFY(seam->errors.isEmpty());
    // After a save in the user's own folder the change is back; otherwise the next start has the
    // defaults again, without an error.
    QCOMPARE(int(Setup.ProblemCount), savedOwn ? 37 : 10);
    QVERIFY(QDir::setCurrent(before));
    ::alarm(0);
}

void TestSettingsFile::ownLinkedFileKeepsWorking()
{
    if (phase().isEmpty()) {
        shareFolders();
        lockAway(folders->machineWide()); // a pupil, as on a school machine
        const QByteArray failure = runAgain(folders->path(), QStringLiteral("check"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }
    // The real file lies in a folder of its own, and the store names the link. As both belong to
    // the user, the link may be followed, unlike the planted ones in plantedDefaultFolder.
    const QString real = folders->home() + QStringLiteral("/real/Kalko.ini");
    const QString link = folders->home() + QStringLiteral("/Kalko.ini");
    start();
    TSetup record = Setup;
    fx->stop();
    record.ProblemCount = 55;
    writeFile(real, bytesOf(record));
    QVERIFY(QFile::link(real, link));
    writeStore(folders->perUser(), "KalkoIni=" + link.toUtf8());
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(int(Setup.ProblemCount), 55);
    Setup.ProblemCount = 37;
    exit();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(readAll(real), bytesOf(Setup));
    // Renaming a copy onto the link's name would have put a regular file in its place and left the
    // real file old; the save has to reach the file behind the link.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), link);
}

void TestSettingsFile::readOnlySettingsFile()
{
    if (phase().isEmpty()) {
        // Root passes every permission: the case runs as nobody.
        shareFolders();
        const QByteArray failure = runAgain(folders->path(), QStringLiteral("check"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }
    start();
    TSetup record = Setup;
    fx->stop();
    record.ProblemCount = 55;
    const QString file = folders->home() + QStringLiteral("/readonly.ini");
    writeFile(file, bytesOf(record));
    // Mode 0440: the file can be read but not written, even by its owner.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    writeStore(folders->perUser(), "KalkoIni=" + file.toUtf8());
    start();
    // A file that cannot be written is refused at the start already, although it could be read:
    // the defaults stand, 10 problems and not 55.
    QCOMPARE(seam->errors, QStringList{QStringLiteral("File access denied.")});
    QCOMPARE(int(Setup.ProblemCount), 10);
    seam->errors.clear();
    Setup.ProblemCount = 66;
    // The exit adds no second error and leaves the old record as it was, so the changed 66 does
    // not reach this file.
    exit();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(readAll(file), bytesOf(record));
}

void TestSettingsFile::hostileRecordsAreCorrectedAtTheFirstPaint_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("every byte 0xFF") << QByteArray(132, '\xFF');
    QTest::newRow("every byte 0x00") << QByteArray(132, '\0');
    QByteArray wild(132, '\x7F');
    wild[36 + 9] = char(255); // name length of the label font
    // The same position within the second font, which begins 44 bytes after the first.
    wild[80 + 9] = char(255);
    wild[130] = char(200); // OpLast
    // Gives the values 133 to 138 to bytes 124 to 129.
    for (int i = 124; i < 130; ++i)
        wild[i] = char(9 + i); // unknown codes
    QTest::newRow("name length 255, unknown codes") << wild;
    // The zero bytes leave no divisor but 0, so the record as read cannot give a valid division.
    // The test then checks, problem by problem, that no division by 0 is set after the correction.
    QByteArray division(132, '\0');
    division[0] = 5;
    division[7] = 1; // division with a second range 0 … 0
    division[130] = 3;
    QTest::newRow("division by 0 … 0 only") << division;
}

void TestSettingsFile::hostileRecordsAreCorrectedAtTheFirstPaint()
{
    QFETCH(QByteArray, bytes);
    const QString file = folders->path(QStringLiteral("hostile.ini"));
    writeFile(file, bytes);
    writeStore(folders->machineWide(), "KalkoIni=" + file.toUtf8());
    // A full start includes the first paint, after which Setup has to keep its rules;
    // SetupViolation gives an empty text when it finds nothing wrong.
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(SetupViolation(Setup), QString());

    TForm1 *form = fx->form;
    // A fixed seed gives the same problems in each run, so a failure can be repeated.
    SeedRandom(99);
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    auto *edit2 = form->findChild<AnswerEdit *>("Edit2");
    // Goes through at most 50 problems, since a corrected record may still ask for many more, and
    // stops early when the exam ends by itself.
    for (int i = 0; i < std::min<int>(Setup.ProblemCount, 50) && Exam.TestRunning; ++i) {
        QVERIFY(!(Exam.CurrentOp == opDiv && Exam.SecondNumber == 0));
        // The answers come from the exam itself, so the count of correct ones must grow by one
        // each time; a problem that cannot be answered would break the row.
        edit1->setText(QString::number(Exam.ExpectedResult));
        edit2->setText(QString::number(Exam.ExpectedRemainder));
        QTest::keyClick(edit1, Qt::Key_Return);
        QCOMPARE(Exam.CorrectCount, i + 1);
    }
    QVERIFY(seam->errors.isEmpty());
}

// Hands the test's folders to the user a new run works as: the home, the
// configuration and state folders become theirs, the rest stays root's.
void TestSettingsFile::shareFolders()
{
    // Without root the new run works as the same user, who owns the folders already.
    if (!isRoot())
        return;
    // Mode 0755 on the top folder lets the other user pass through to the folders below without
    // being able to add anything beside them.
    QVERIFY(QFile::setPermissions(
        folders->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                             QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                             QFileDevice::ReadOther | QFileDevice::ExeOther));
    // This changes the folders themselves and not what they hold: a file that root puts into them,
    // before or after, needs its own call of give.
    for (const QString &own :
         {folders->home(), folders->perUser(), folders->state(), folders->cache()})
        give(own, "nobody");
}

// Takes away every write permission; as root the file or folder stays root's,
// so the user of the new run may not write it either.
void TestSettingsFile::lockAway(const QString &path)
{
    // A folder keeps its search bits, 0555, or nothing below it could be read any more; a file has
    // none, 0444.
    const bool folder = QFileInfo(path).isDir();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), folder ? 0555 : 0444) == 0);
    // Recorded for cleanup. Lock a folder after its files are in place, since without root nothing
    // can be added to it from then on.
    locked << path;
}

void TestSettingsFile::machineSetups_data()
{
    // "@" stands for the test's folder.
    QTest::addColumn<QByteArray>("machineWide"); // the machine-wide file, none when empty
    QTest::addColumn<bool>("secondEntry");       // it lies in the second XDG_CONFIG_DIRS entry
    QTest::addColumn<bool>("machineWritable");   // the user owns it and its folder
    QTest::addColumn<QByteArray>("perUser");     // what the per-user layer holds, none when empty
    QTest::addColumn<bool>("userWritable");      // the per-user layer can be written
    QTest::addColumn<int>("startsWith");         // the problems the first start reads
    QTest::addColumn<QString>("recordAt");       // where the record must land, nowhere when empty
    QTest::addColumn<QString>("storedIn");       // the layer that must hold its path
    QTest::addColumn<QStringList>("errors");

    const QByteArray odkl = "OdklDir=@/data";
    const QByteArray none;
    const QString inDefault = QStringLiteral("data/Default/Kalko.ini");
    const QString inState = QStringLiteral("state/kalko/Kalko.ini");
    QTest::newRow("machine-wide file unwritable, OdklDir")
        << odkl << false << false << none << true << 10 << inDefault << "per-user" << QStringList();
    // The shared record has 5 problems, so a start with 5 proves that the machine-wide path was
    // followed. The same file is then rewritten, while its path goes into the pupil's own layer.
    QTest::newRow("machine-wide file unwritable, KalkoIni names a shared file")
        << odkl + "\nKalkoIni=@/shared/Kalko.ini" << false << false << none << true << 5
        << "shared/Kalko.ini"
        << "per-user" << QStringList();
    QTest::newRow("machine-wide file writable by its owner")
        << odkl << false << true << none << true << 10 << inDefault << "machine-wide"
        << QStringList();
    QTest::newRow("machine-wide file in the second entry")
        << odkl << true << false << none << true << 10 << inDefault << "per-user" << QStringList();
    QTest::newRow("machine-wide file in the second entry, writable")
        << odkl << true << true << none << true << 10 << inDefault << "machine-wide"
        << QStringList();
    QTest::newRow("nothing machine-wide") << QByteArray() << false << false << none << true << 10
                                          << inState << "per-user" << QStringList();
    // With no layer to take the path, the record is not written either, though data/Default is
    // open to the user: a file that no store names would not be found again.
    QTest::newRow("neither layer writable")
        << odkl << false << false << none << false << 10 << QString() << QString()
        << QStringList{QStringLiteral("Failed to set data for 'KalkoIni'")};
    // The per-user layer is read first: what the pupil saved wins over
    // whatever the machine-wide layer names.
    const QByteArray mine = "KalkoIni=@/home/Kalko.ini";
    QTest::newRow("the layers differ, the machine-wide one read-only naming a missing file")
        << odkl + "\nKalkoIni=@/missing/Kalko.ini" << false << false << mine << true << 23
        << "home/Kalko.ini"
        << "per-user" << QStringList();
    // Reading and storing go opposite ways here: the per-user path is read first and names the
    // record, but the path is stored machine-wide as that layer can be written, and the per-user
    // entry must be gone afterwards.
    QTest::newRow("the layers differ, the machine-wide one writable naming a shared file")
        << odkl + "\nKalkoIni=@/shared/Kalko.ini" << false << true << mine << true << 23
        << "home/Kalko.ini"
        << "machine-wide" << QStringList();
}

void TestSettingsFile::machineSetups()
{
    QFETCH(QByteArray, machineWide);
    QFETCH(bool, secondEntry);
    QFETCH(bool, machineWritable);
    QFETCH(QByteArray, perUser);
    QFETCH(bool, userWritable);
    QFETCH(int, startsWith);
    QFETCH(QString, recordAt);
    QFETCH(QString, storedIn);
    QFETCH(QStringList, errors);
    // The pupil's own layer is nobody's, beside the administrator's.
    if (phase().isEmpty() && !perUser.isEmpty() && !isRoot())
        QSKIP("Another user's files can only be made by root");

    const QString first = folders->machineWide();
    const QString second = folders->path(QStringLiteral("etc-xdg-2"));
    const QString layer = secondEntry ? second : first;
    // Set ahead of the phase branch, so that both runs look through the same two entries in the
    // same order.
    qputenv("XDG_CONFIG_DIRS", (first + QLatin1Char(':') + second).toUtf8());
    // The places where a record could land. After the exit each is compared, which shows not only
    // that the right one was written but also that the others were not.
    const QStringList places{
        QStringLiteral("data/Default/Kalko.ini"), QStringLiteral("shared/Kalko.ini"),
        QStringLiteral("state/kalko/Kalko.ini"), QStringLiteral("home/Kalko.ini")};
    const QString sharedOld = QStringLiteral("shared/Kalko.ini");

    if (phase().isEmpty()) {
        // The machine as its administrator set it up.
        shareFolders();
        QDir().mkpath(second);
        QDir().mkpath(folders->path(QStringLiteral("data/Default")));
        QVERIFY(
            ::chmod(QFile::encodeName(folders->path(QStringLiteral("data/Default"))).constData(),
                    0777) == 0);
        TSetup old{};
        old.ProblemCount = 5;
        writeFile(folders->path(sharedOld), bytesOf(old));
        // Root's file, but open for writing to everyone, so the pupil's save may go over it in
        // place.
        QVERIFY(::chmod(QFile::encodeName(folders->path(sharedOld)).constData(), 0666) == 0);
        if (!perUser.isEmpty()) {
            old.ProblemCount = 23; // what the pupil saved
            writeFile(folders->path(QStringLiteral("home/Kalko.ini")), bytesOf(old));
            give(folders->path(QStringLiteral("home/Kalko.ini")), "nobody");
            // The '@' of the row becomes the test's folder, which is not known when the rows are
            // made.
            writeStore(folders->perUser(), perUser.replace('@', folders->path().toUtf8()));
            give(folders->perUser() + QStringLiteral("/KORVEL company"), "nobody");
            give(storeFile(folders->perUser()), "nobody");
        }
        if (!machineWide.isEmpty()) {
            writeStore(layer, machineWide.replace('@', folders->path().toUtf8()));
            // As root the store has to be handed to nobody to be writable in the new run; without
            // root it belongs to the current user anyway.
            if (machineWritable && isRoot()) {
                give(layer + QStringLiteral("/KORVEL company"), "nobody");
                give(storeFile(layer), "nobody");
            }
            if (!machineWritable) {
                lockAway(storeFile(layer));
                lockAway(layer + QStringLiteral("/KORVEL company"));
            }
        }
        // Both entries are locked in each row, the writable ones too. A store that was given to
        // nobody can still be changed, but no new store can be started beside it.
        lockAway(first);
        lockAway(second);
        if (!userWritable)
            lockAway(folders->perUser());
        // The exit and the next start are two processes, so the second knows nothing but what the
        // first left on disk.
        QByteArray failure = runAgain(folders->path(), QStringLiteral("exit"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        failure = runAgain(folders->path(), QStringLiteral("next start"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }

    const QString file = recordAt.isEmpty() ? QString() : folders->path(recordAt);
    if (phase() == QLatin1String("exit")) {
        QHash<QString, QByteArray> before;
        // Read before the start, to have the contents that must not change; a missing file counts
        // as empty.
        for (const QString &place : places)
            before[place] = readAll(folders->path(place));
        const QString machineBefore = storedValue(layer, QStringLiteral("KalkoIni"));
        start();
        QVERIFY(seam->errors.isEmpty());
        QCOMPARE(int(Setup.ProblemCount), startsWith);
        Setup.ProblemCount = 37;
        const QByteArray saved = bytesOf(Setup);
        // The spy must be attached before the exit, which is when the signal is sent.
        QSignalSpy closed(fx->form, &TForm1::closed);
        exit();
        QCOMPARE(seam->errors, errors);
        QCOMPARE(closed.count(), 1); // the program ends also after the error
        // The place named by the row holds the new record and the others what they held before;
        // with an empty recordAt none of them may change.
        for (const QString &place : places)
            QCOMPARE(readAll(folders->path(place)), place == recordAt ? saved : before[place]);
        QCOMPARE(storedValue(layer, QStringLiteral("KalkoIni")),
                 storedIn == QLatin1String("machine-wide") ? file : machineBefore);
        // In rows that store machine-wide the per-user layer must have no path at all, even if it
        // had one before: as it is read first, an entry left there would hide the new one.
        QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")),
                 storedIn == QLatin1String("per-user") ? file : QString());
        if (secondEntry)
            QVERIFY(!QFile::exists(storeFile(first)));
        return;
    }
    start();
    QVERIFY(seam->errors.isEmpty());
    // An empty path is expected where nothing could be stored, and the start then has the default
    // 10 instead of 37.
    QCOMPARE(SettingsStore::readString(QStringLiteral("KalkoIni")).value, file);
    QCOMPARE(int(Setup.ProblemCount), recordAt.isEmpty() ? 10 : 37);
    if (!file.isEmpty())
        QCOMPARE(bytesOf(Setup), readAll(file));
}

void TestSettingsFile::sharedDefaultFolder_data()
{
    QTest::addColumn<QString>("first");  // who makes the settings file
    QTest::addColumn<QString>("second"); // another pupil of the same machine
    QTest::addColumn<int>("folderMode"); // the mode of the storage folder's Default/
    QTest::addColumn<bool>("ofGroup");   // Default/ belongs to the second user's group
    QTest::addColumn<int>("fileMode");   // the mode the new file must have
    // The new file's mode follows the folder's, less the search and sticky bits: 01777 gives 0666,
    // and 0775 in the last row gives 0664.
    QTest::newRow("sticky folder for everyone, a pupil first")
        << "nobody"
        << "daemon" << 01777 << false << 0666;
    QTest::newRow("sticky folder for everyone, root first") << "root"
                                                            << "nobody" << 01777 << false << 0666;
    // A copy renamed over the file here would make it the second user's.
    QTest::newRow("open folder without the sticky bit") << "nobody"
                                                        << "daemon" << 0777 << false << 0666;
    QTest::newRow("folder of the pupils' group") << "root"
                                                 << "nobody" << 0775 << true << 0664;
}

void TestSettingsFile::sharedDefaultFolder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, folderMode);
    QFETCH(bool, ofGroup);
    QFETCH(int, fileMode);
    // The test's folders are the first user's; the second user has folders
    // of their own, which see the same machine-wide store.
    const QString base = qEnvironmentVariable("KALKO_TEST_BASE", folders->path());
    const QString file = base + QStringLiteral("/srv/Default/Kalko.ini");
    const QString otherFolders = base + QStringLiteral("/second");
    const bool rootFirst = first == QLatin1String("root");
    // When root goes first, the folders handed to nobody are still unused and serve the second
    // user; otherwise nobody has them and daemon gets a set of its own.
    const QString secondFolders = rootFirst ? base : otherFolders;
    const QStringList more{QStringLiteral("KALKO_TEST_BASE=") + base};
    const int firstCount = 41, secondCount = 42;

    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Two users' files can only be set up by root");
        shareFolders();
        writeStore(folders->machineWide(), "OdklDir=" + base.toUtf8() + "/srv");
        const QString shared = base + QStringLiteral("/srv/Default");
        QDir().mkpath(shared);
        // Set with chmod after the folder is made, because the umask would take write bits away
        // from the mode asked for at creation.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)) == 0);
        if (ofGroup)
            QVERIFY(::chown(QFile::encodeName(shared).constData(), 0, gidOf("nobody")) == 0);
        if (!rootFirst) {
            for (const QString &sub : {QStringLiteral("config"), QStringLiteral("state"),
                                       QStringLiteral("cache"), QStringLiteral("home")}) {
                QDir().mkpath(otherFolders + QLatin1Char('/') + sub);
                give(otherFolders + QLatin1Char('/') + sub, "daemon");
            }
            // The second user's machine-wide folder is a link to the first one's, so both see the
            // same OdklDir and choose the same Default/.
            QVERIFY(QFile::link(folders->machineWide(), otherFolders + QStringLiteral("/etc-xdg")));
        }
        QByteArray failure;
        if (rootFirst) {
            // Root is the current user, so this part runs here and needs no child.
            start();
            QVERIFY(seam->errors.isEmpty());
            Setup.ProblemCount = firstCount;
            exit();
            QVERIFY(seam->errors.isEmpty());
        } else {
            failure = runAgain(base, QStringLiteral("first"), more, "nobody");
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
        // Kept from before the second user's save, to show that the save changes the contents and
        // nothing else about the file.
        const struct stat made = statOf(file);
        QCOMPARE(int(made.st_mode & 07777), fileMode);
        QCOMPARE(made.st_uid, rootFirst ? uid_t(0) : uidOf("nobody"));
        if (ofGroup)
            QCOMPARE(made.st_gid, gidOf("nobody"));

        failure = runAgain(secondFolders, QStringLiteral("second"), more,
                           second.toLatin1().constData());
        QVERIFY2(failure.isEmpty(), failure.constData());
        // Rewritten where it lies: the first user's file as it was made.
        const struct stat kept = statOf(file);
        // A copy renamed over the file would bring a new inode, owned by the second user. The same
        // inode proves that the bytes were written into the first user's file.
        QCOMPARE(kept.st_ino, made.st_ino);
        QCOMPARE(kept.st_uid, made.st_uid);
        QCOMPARE(kept.st_gid, made.st_gid);
        QCOMPARE(int(kept.st_mode & 07777), fileMode);
        QCOMPARE(int(readAll(file).size()), 132);

        if (rootFirst) {
            seam->errors.clear();
            start();
            QVERIFY(seam->errors.isEmpty());
            QCOMPARE(int(Setup.ProblemCount), secondCount);
        } else {
            // The first user comes back in a new process and must find the second user's 42.
            failure = runAgain(base, QStringLiteral("first again"), more, "nobody");
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
        return;
    }

    start();
    QVERIFY(seam->errors.isEmpty());
    if (phase() == QLatin1String("first")) {
        Setup.ProblemCount = firstCount;
        exit();
        QVERIFY(seam->errors.isEmpty());
        // This user may not write the machine-wide store, so the path goes into their own layer,
        // where the second user does not see it.
        QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), file);
        return;
    }
    if (phase() == QLatin1String("first again")) {
        QCOMPARE(int(Setup.ProblemCount), secondCount);
        return;
    }
    // Where root stored the path for everyone, the record is read at once.
    QCOMPARE(int(Setup.ProblemCount), rootFirst ? firstCount : 10);
    // A pupil's path is in that pupil's layer, so the second user began with the default 10; the
    // save still reaches the common file, as OdklDir leads there.
    Setup.ProblemCount = secondCount;
    const QByteArray saved = bytesOf(Setup);
    exit();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(readAll(file), saved);
    QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), file);
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(bytesOf(Setup), saved);
}

void TestSettingsFile::plantedLocks_data()
{
    QTest::addColumn<QString>("beside"); // the file whose lock another user planted
    QTest::addColumn<QString>("plant");
    // Two files and two kinds of lock make four rows, with tags such as "Kalko.ini.lock, fifo".
    for (const char *beside : {"Kalko.ini", "Raruz.ini"}) {
        for (const char *plant : {"fifo", "stale lock"})
            QTest::addRow("%s.lock, %s", beside, plant) << beside << plant;
    }
}

void TestSettingsFile::plantedLocks()
{
    QFETCH(QString, beside);
    QFETCH(QString, plant);
    // A shared storage folder, and a store that every user may write.
    const QString shared = folders->path(QStringLiteral("srv/Default"));
    const QString layer = folders->machineWide() + QStringLiteral("/KORVEL company");
    const QString file = shared + QStringLiteral("/Kalko.ini");
    // The lock lies beside the file it is named after: in the shared storage folder for the
    // record, in the store's folder for the store.
    const QString lock = (beside == QLatin1String("Kalko.ini") ? shared : layer) +
                         QLatin1Char('/') + beside + QStringLiteral(".lock");
    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Another user's files can only be made by root");
        shareFolders();
        writeStore(folders->machineWide(),
                   "OdklDir=" + folders->path(QStringLiteral("srv")).toUtf8());
        QDir().mkpath(shared);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        // Together with mode 0666 on the store below, this lets the run save its path
        // machine-wide, in the very folder where daemon may plant a lock.
        QVERIFY(::chmod(QFile::encodeName(layer).constData(), 01777) == 0);
        QVERIFY(::chmod(QFile::encodeName(storeFile(folders->machineWide())).constData(), 0666) ==
                0);
        // The line breaks of DeadLock are turned into \n for printf, so the command stays on one
        // line, and touch sets an old date so that the lock looks long abandoned.
        runAsUser("daemon", plant == QLatin1String("fifo")
                                ? QStringLiteral("mkfifo -m 0666 '%1'").arg(lock)
                                : QStringLiteral("printf '%1' > '%2' && touch -d '2020-01-01' '%2'")
                                      .arg(QString::fromLatin1(DeadLock).replace(
                                               QLatin1Char('\n'), QStringLiteral("\\n")),
                                           lock));
        const QByteArray failure = runAgain(folders->path(), QStringLiteral("exit"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        QCOMPARE(statOf(lock).st_uid, uidOf("daemon")); // left alone
        return;
    }
    // A FIFO or a lock that never goes away would stop the exit for ever.
    ::alarm(30);
    start();
    QVERIFY(seam->errors.isEmpty());
    QByteArray saved;
    changeAndExitAtOnce(&saved);
    // The checks in changeAndExitAtOnce return from that function alone; without this test a
    // failed save would go on and fail again in a misleading place.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(file), saved);
    // Whichever layer takes the path, the next start finds the record.
    seam->errors.clear();
    // The path is looked up through the store here and not read from one layer, so the test leaves
    // open which layer took it.
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(bytesOf(Setup), saved);
    ::alarm(0);
}

void TestSettingsFile::sharedStores_data()
{
    QTest::addColumn<QString>("victim");   // who runs the program
    QTest::addColumn<QString>("setup");    // what the other user, daemon, made
    QTest::addColumn<bool>("ownStore");    // the victim's own layer names their record
    QTest::addColumn<int>("startsWith");   // the problems the first start reads
    QTest::addColumn<QString>("recordAt"); // where the record lands, nowhere when empty
    const QString own = QStringLiteral("home/mine.ini");
    const QString state = QStringLiteral("state/kalko/Kalko.ini");
    // The store is open to everyone, so its path is not followed: the start has the defaults and
    // the record goes to the state folder.
    QTest::newRow("an open store names the pupil's file") << "nobody"
                                                          << "open store" << false << 10 << state;
    QTest::newRow("an open store names root's file") << "root"
                                                     << "open store" << false << 10 << state;
    QTest::newRow("the store a link to the pupil's file") << "nobody"
                                                          << "linked store" << false << 10 << state;
    // The first entry leads back to the pupil's own store, so the record it names is the pupil's
    // and is used as before.
    QTest::newRow("the store's folder a link to the pupil's own")
        << "nobody"
        << "linked folder" << true << 23 << own;
    // The first entry's store names daemon's record with 99 problems. Starting with 23 shows that
    // it was passed over and the administrator's, in the second entry, was read.
    QTest::newRow("a sparse 1 GiB store before the administrator's")
        << "nobody"
        << "huge store" << false << 23 << own;
    QTest::newRow("a store of many sections before the administrator's, root")
        << "root"
        << "many sections" << false << 23 << own;
    // The state folder is the only place left and its kalko folder is daemon's, so the record
    // lands nowhere and the exit is still silent.
    QTest::newRow("another user's state folder") << "nobody"
                                                 << "foreign state" << false << 10 << "";
    QTest::newRow("an empty lock of a killed save") << "nobody"
                                                    << "empty lock" << true << 23 << own;
    QTest::newRow("a lock and its .rmlock of a killed save") << "nobody"
                                                             << "rmlock" << true << 23 << own;
}

void TestSettingsFile::sharedStores()
{
    QFETCH(QString, victim);
    QFETCH(QString, setup);
    QFETCH(bool, ownStore);
    QFETCH(int, startsWith);
    QFETCH(QString, recordAt);
    const QString first = folders->machineWide();
    const QString second = folders->path(QStringLiteral("etc-xdg-2"));
    qputenv("XDG_CONFIG_DIRS", (first + QLatin1Char(':') + second).toUtf8());
    const QString layer = first + QStringLiteral("/KORVEL company");
    const QString userLayer = folders->perUser() + QStringLiteral("/KORVEL company");
    // The victim must own this file and be able to write it, so that permissions alone would not
    // protect it from a misdirected save.
    const QString secret = victim == QLatin1String("root")
                               ? folders->path(QStringLiteral("root-only.conf"))
                               : folders->home() + QStringLiteral("/secret.txt");
    const QString mine = folders->path(QStringLiteral("home/mine.ini"));
    const QString theirs = folders->path(QStringLiteral("theirs.ini"));
    // The text is 17 bytes long in UTF-8, 340 after 20 repeats, cut to 307: longer than a record
    // of 132, so both an overwrite and a cut would show.
    const QByteArray secretBytes = QByteArray("Heslo k poště: ").repeated(20).left(307);
    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Another user's files can only be made by root");
        shareFolders();
        writeFile(secret, secretBytes);
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
        if (victim != QLatin1String("root"))
            give(secret, victim.toLatin1().constData());
        TSetup record{};
        // 23 marks the record that may be read, 99 the one that may not.
        record.ProblemCount = 23;
        writeFile(mine, bytesOf(record));
        give(mine, "nobody");
        record.ProblemCount = 99;
        writeFile(theirs, bytesOf(record));
        give(theirs, "daemon");
        if (ownStore) {
            writeStore(folders->perUser(), "KalkoIni=" + mine.toUtf8());
            give(userLayer, "nobody");
            give(storeFile(folders->perUser()), "nobody");
        }
        // Folders every user may write, such as /tmp.
        const auto open = [](const QString &folder) {
            QDir().mkpath(folder);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
        };
        // The first place takes the path to be named and the second the store's file. The doubled
        // backslashes leave \n for printf to turn into line breaks.
        const QString header = QStringLiteral("printf '[General]\\nKalkoIni=%1\\n' > '%2'");
        if (setup == QLatin1String("open store")) {
            // As the program makes a store there for everyone.
            open(layer);
            writeStore(first, QByteArray());
            QVERIFY(::chmod(QFile::encodeName(storeFile(first)).constData(), 0666) == 0);
            // The redirection rewrites a file that exists already, so the store stays root's while
            // its text is daemon's: the owner alone does not tell who wrote it.
            runAsUser("daemon", header.arg(secret, storeFile(first)));
        } else if (setup == QLatin1String("linked store")) {
            open(first);
            runAsUser("daemon", QStringLiteral("mkdir -m 0777 '%1' && ln -s '%2' '%3'")
                                    .arg(layer, secret, storeFile(first)));
        } else if (setup == QLatin1String("linked folder")) {
            open(first);
            runAsUser("daemon", QStringLiteral("ln -s '%1' '%2'").arg(userLayer, layer));
        } else if (setup == QLatin1String("huge store") ||
                   setup == QLatin1String("many sections")) {
            open(first);
            // truncate makes the file 1 GiB long with a hole that takes hardly any disk space; the
            // other command appends 200000 sections of one key each. Both follow a readable entry
            // naming daemon's record.
            const QString more = setup == QLatin1String("huge store")
                                     ? QStringLiteral("truncate -s 1G '%1'")
                                     : QStringLiteral(
                                           "seq 1 200000 | sed 's/.*/[s&]\\nk=1/' >> '%1'");
            runAsUser("daemon", QStringLiteral("mkdir '%1' && %2 && %3")
                                    .arg(layer, header.arg(theirs, storeFile(first)),
                                         more.arg(storeFile(first))));
            // The administrator's store, further down the list.
            writeStore(second, "KalkoIni=" + mine.toUtf8());
            // Locked, so the store is the administrator's and can be read but not changed by the
            // run as nobody.
            lockAway(storeFile(second));
        } else if (setup == QLatin1String("foreign state")) {
            open(folders->state());
            runAsUser("daemon", QStringLiteral("mkdir -m 0777 '%1/kalko'").arg(folders->state()));
        } else {
            // What Qt's lock leaves when a save is killed.
            writeFile(userLayer + QStringLiteral("/Raruz.ini.lock"),
                      setup == QLatin1String("rmlock") ? DeadLock : QByteArray());
            if (setup == QLatin1String("rmlock"))
                writeFile(userLayer + QStringLiteral("/Raruz.ini.lock.rmlock"), QByteArray());
            // Root has just made the lock files in nobody's folder; they are handed over because a
            // killed save of that user would have left its own.
            for (const QString &name : filesIn(userLayer))
                give(userLayer + QLatin1Char('/') + name, "nobody");
        }
        // Taken before the child runs; in the rows of the long stores the file must come out with
        // the same inode, size and time.
        const struct stat planted = statOf(storeFile(first));
        QByteArray failure = runAgain(folders->path(), QStringLiteral("exit"), {},
                                      victim.toLatin1().constData());
        QVERIFY2(failure.isEmpty(), failure.constData());
        // No file of the victim's that holds no record is ever changed, and
        // neither is what the other user made.
        QCOMPARE(readAll(secret), secretBytes);
        if (setup == QLatin1String("huge store") || setup == QLatin1String("many sections")) {
            const struct stat left = statOf(storeFile(first));
            QCOMPARE(left.st_ino, planted.st_ino);
            QCOMPARE(left.st_size, planted.st_size);
            QCOMPARE(left.st_mtim.tv_nsec, planted.st_mtim.tv_nsec);
        }
        // The folder had mode 0777, so the run could have written there; that it is empty shows
        // that the owner was checked and not just the permission.
        if (setup == QLatin1String("foreign state"))
            QCOMPARE(filesIn(folders->state() + QStringLiteral("/kalko")), QStringList());
        failure = runAgain(folders->path(), QStringLiteral("next start"), {},
                           victim.toLatin1().constData());
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }
    ::alarm(60); // a lock waited for, or a FIFO, ends the run here
    if (phase() == QLatin1String("next start")) {
        start();
        QVERIFY(seam->errors.isEmpty());
        // 37 is the value set by changeAndExitAtOnce in the run before; where nothing could be
        // saved the defaults come back.
        QCOMPARE(int(Setup.ProblemCount), recordAt.isEmpty() ? 10 : 37);
        ::alarm(0);
        return;
    }
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(int(Setup.ProblemCount), startsWith);
    QByteArray saved;
    changeAndExitAtOnce(&saved);
    if (QTest::currentTestFailed())
        return;
    if (recordAt.isEmpty()) {
        // Nothing is stored that later saves would have to pass over.
        QCOMPARE(SettingsStore::readString(QStringLiteral("KalkoIni")).value, QString());
    } else {
        QCOMPARE(readAll(folders->path(recordAt)), saved);
        // The value comes through the usual look-up over all layers, so it also shows that no
        // planted entry stands before the stored one.
        QCOMPARE(SettingsStore::readString(QStringLiteral("KalkoIni")).value,
                 folders->path(recordAt));
    }
    // The pupil's own store must still name the record itself, left-over lock or not.
    if (ownStore)
        QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), mine);
    ::alarm(0);
}

void TestSettingsFile::openRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("outcome");
    // Opening a FIFO blocks until its other end is opened, unless told not to.
    QTest::newRow("a FIFO, for reading") << "fifo" << int(O_RDONLY) << "refused";
    // An open for writing that does not wait fails by itself with ENXIO while no one reads the
    // FIFO, so the error number comes back and the check of the file's kind is not reached.
    QTest::newRow("a FIFO, for writing") << "fifo" << int(O_WRONLY) << "ENXIO";
    // These open at once: only the check of what was opened refuses them.
    QTest::newRow("a FIFO, for reading and writing") << "fifo" << int(O_RDWR) << "refused";
    QTest::newRow("a device") << "device" << int(O_RDWR) << "refused";
    // The one kind that passes, to show that the check does not refuse too much.
    QTest::newRow("a regular file") << "file" << int(O_RDWR) << "opened";
}

void TestSettingsFile::openRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(int, flags);
    QFETCH(QString, outcome);
    QString path = folders->path(QStringLiteral("Kalko.ini"));
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/null");
    else
        writeFile(path, QByteArray(132, 'x'));
    ::alarm(10); // a blocking open ends the test here
    const OpenedFile f = OpenRegularFile(path, flags);
    ::alarm(0);
    const QString got = f.fd               ? QStringLiteral("opened")
                        : f.refused        ? QStringLiteral("refused")
                        : f.error == ENXIO ? QStringLiteral("ENXIO")
                                           : QString::number(f.error);
    QCOMPARE(got, outcome);
    if (f.fd) {
        // Reads and writes after the open wait as usual.
        QCOMPARE(::fcntl(f.fd.get(), F_GETFL) & O_NONBLOCK, 0);
    }
}

// What a file is: its bytes, owner, group and mode.
struct FileState {
    QByteArray bytes;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    bool operator==(const FileState &) const = default;
};

FileState stateOf(const QString &path)
{
    const struct stat st = statOf(path);
    return {readAll(path), st.st_uid, st.st_gid, st.st_mode};
}

char *toString(const FileState &f)
{
    return qstrdup(QByteArray("%1 bytes, owner %2, group %3, mode %4")
                       .replace("%1", QByteArray::number(f.bytes.size()))
                       .replace("%2", QByteArray::number(f.uid))
                       .replace("%3", QByteArray::number(f.gid))
                       .replace("%4", QByteArray::number(f.mode, 8))
                       .constData());
}

void TestSettingsFile::hostileStores_data()
{
    QTest::addColumn<QString>("victim");   // who runs the program
    QTest::addColumn<QString>("aim");      // what the other user's store names
    QTest::addColumn<QString>("exchange"); // when daemon's folder becomes a link, never if empty
    // daemon's folder d holds a hard link to the victim's shared settings
    // file, so that size and owner look right, and becomes a link to the
    // victim's home just before the copy is made.
    QTest::newRow("a hard link in a folder of the other user's, exchanged for a link home")
        << "nobody"
        << "hard link"
        << "create";
    QTest::newRow("the same against root, a folder standing in for /etc") << "root"
                                                                          << "hard link"
                                                                          << "create";
    QTest::newRow("a hard link to the pupil's shared file in the class folder") << "nobody"
                                                                                << "class link"
                                                                                << "";
    QTest::newRow("a 132-byte file of the pupil's that is no record") << "nobody"
                                                                      << "no record"
                                                                      << "";
    QTest::newRow("an empty file of root's") << "root"
                                             << "empty"
                                             << "";
    QTest::newRow("an empty file of the pupil's own") << "nobody"
                                                      << "empty"
                                                      << "";
    QTest::newRow("a record of root's") << "root"
                                        << "record"
                                        << "";
}

// A machine-wide store that every user may write (its folder 0777, the
// file daemon's) names a file of the victim's. Whatever it names, no byte,
// owner or mode of the victim's files changes, and the record goes to the
// victim's own state folder.
void TestSettingsFile::hostileStores()
{
    QFETCH(QString, victim);
    QFETCH(QString, aim);
    QFETCH(QString, exchange);
    const bool root = victim == QLatin1String("root");
    const QString layer = folders->machineWide() + QStringLiteral("/KORVEL company");
    // The victim's folder that must not change: the home, or one like /etc.
    const QString guarded = root ? folders->path(QStringLiteral("etc")) : folders->home();
    const QString secret = guarded + QStringLiteral("/.profile");
    const QString shared = folders->path(QStringLiteral("class/Kalko.ini"));
    const QString attack = folders->path(QStringLiteral("attack"));
    const QString own = folders->state() + QStringLiteral("/kalko/Kalko.ini");
    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Another user's files can only be made by root");
        QVERIFY(!runnableShim().isEmpty());
        shareFolders();
        QDir().mkpath(guarded);
        if (!root)
            give(guarded, "nobody");
        TSetup record{};
        record.ProblemCount = 23;
        record.UseAdd = 1;
        const QByteArray text = QByteArray("export PATH=$HOME/bin:$PATH\n").repeated(11);
        writeFile(secret, aim == QLatin1String("no record") ? QByteArray(132, 'x')
                          : aim == QLatin1String("empty")   ? QByteArray()
                          : aim == QLatin1String("record")  ? bytesOf(record)
                                                            : text);
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), root ? 0644 : 0600) == 0);
        if (!root)
            give(secret, "nobody");
        // The victim's file in the class folder, as the program makes it there.
        QDir().mkpath(QFileInfo(shared).path());
        QVERIFY(::chmod(QFile::encodeName(QFileInfo(shared).path()).constData(), 01777) == 0);
        writeFile(shared, bytesOf(record));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0666) == 0);
        if (!root)
            give(shared, "nobody");
        QDir().mkpath(layer);
        QVERIFY(::chmod(QFile::encodeName(layer).constData(), 0777) == 0);
        QDir().mkpath(attack);
        QVERIFY(::chmod(QFile::encodeName(attack).constData(), 0777) == 0);
        give(attack, "daemon");
        QString named = secret;
        if (aim == QLatin1String("hard link")) {
            named = attack + QStringLiteral("/d/.profile");
            runAsUser("daemon", QStringLiteral("mkdir -m 0777 '%1/d' && ln '%2' '%3' && ln -s '%4' "
                                               "'%1/home'")
                                    .arg(attack, shared, named, guarded));
        } else if (aim == QLatin1String("class link")) {
            named = QFileInfo(shared).path() + QStringLiteral("/other.ini");
            runAsUser("daemon", QStringLiteral("ln '%1' '%2'").arg(shared, named));
        }
        runAsUser("daemon", QStringLiteral("printf '[General]\\nKalkoIni=%1\\n' > '%2' && chmod "
                                           "0666 '%2'")
                                .arg(named, storeFile(folders->machineWide())));
        const FileState before = stateOf(secret);
        const FileState sharedBefore = stateOf(shared);
        QStringList shim;
        if (!exchange.isEmpty())
            shim = withShim({QStringLiteral("KALKO_SHIM_NAME=.profile"),
                             QStringLiteral("KALKO_EXCHANGE_AT=") + exchange,
                             QStringLiteral("KALKO_EXCHANGE=%1/d:%1/home").arg(attack)});
        QByteArray failure = runAgain(folders->path(), QStringLiteral("exit"), shim,
                                      victim.toLatin1().constData());
        QVERIFY2(failure.isEmpty(), failure.constData());
        QCOMPARE(stateOf(secret), before);
        QCOMPARE(stateOf(shared), sharedBefore);
        failure = runAgain(folders->path(), QStringLiteral("next start"), {},
                           victim.toLatin1().constData());
        QVERIFY2(failure.isEmpty(), failure.constData());
        return;
    }
    ::alarm(60);
    start();
    QVERIFY(seam->errors.isEmpty());
    if (phase() == QLatin1String("next start")) {
        QCOMPARE(int(Setup.ProblemCount), 37);
        ::alarm(0);
        return;
    }
    QByteArray saved;
    changeAndExitAtOnce(&saved);
    QCOMPARE(readAll(own), saved);
    ::alarm(0);
}

void TestSettingsFile::folderExchangedAfterTheWalk_data()
{
    QTest::addColumn<QString>("at");    // when the folder is exchanged for a link
    QTest::addColumn<QString>("owner"); // whose the settings file is
    QTest::newRow("as the copy is made") << "create"
                                         << "nobody";
    // The first such open is the load's at the start.
    QTest::newRow("as another user's shared file is opened to be rewritten") << "write:2"
                                                                             << "daemon";
}

// The pupil's own store names a file in a folder that others may rename in
// (0777). Once the program has walked to it, the folder is exchanged for a
// link to the pupil's home: the save still goes to the folder it walked to.
void TestSettingsFile::folderExchangedAfterTheWalk()
{
    QFETCH(QString, at);
    QFETCH(QString, owner);
    const QString srv = folders->path(QStringLiteral("srv"));
    const QString secret = folders->home() + QStringLiteral("/Kalko.ini");
    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Another user's files can only be made by root");
        QVERIFY(!runnableShim().isEmpty());
        shareFolders();
        lockAway(folders->machineWide());
        QDir().mkpath(srv + QStringLiteral("/d"));
        QVERIFY(::chmod(QFile::encodeName(srv).constData(), 0777) == 0);
        give(srv + QStringLiteral("/d"), "nobody");
        QVERIFY(QFile::link(folders->home(), srv + QStringLiteral("/away")));
        give(srv + QStringLiteral("/away"), "daemon");
        TSetup record{};
        record.ProblemCount = 23;
        record.UseAdd = 1;
        writeFile(srv + QStringLiteral("/d/Kalko.ini"), bytesOf(record));
        QVERIFY(::chmod(QFile::encodeName(srv + QStringLiteral("/d/Kalko.ini")).constData(),
                        0666) == 0);
        give(srv + QStringLiteral("/d/Kalko.ini"), owner.toLatin1().constData());
        writeFile(secret, QByteArray("Moje heslo\n").repeated(12));
        QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
        give(secret, "nobody");
        writeStore(folders->perUser(), "KalkoIni=" + srv.toUtf8() + "/d/Kalko.ini");
        give(folders->perUser() + QStringLiteral("/KORVEL company"), "nobody");
        give(storeFile(folders->perUser()), "nobody");
        const FileState before = stateOf(secret);
        const QByteArray failure = runAgain(
            folders->path(), QStringLiteral("exit"),
            withShim({QStringLiteral("KALKO_EXCHANGE_AT=") + at,
                      QStringLiteral("KALKO_EXCHANGE=%1/d:%1/away").arg(srv)}));
        QVERIFY2(failure.isEmpty(), failure.constData());
        QCOMPARE(stateOf(secret), before);
        // The folder the walk reached, now under the other name.
        QVERIFY(QFileInfo(srv + QStringLiteral("/d")).isSymLink());
        TSetup saved = record;
        saved.ProblemCount = 37;
        QCOMPARE(readAll(srv + QStringLiteral("/away/Kalko.ini")).left(4), bytesOf(saved).left(4));
        return;
    }
    ::alarm(60);
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(int(Setup.ProblemCount), 23);
    QByteArray saved;
    changeAndExitAtOnce(&saved);
    ::alarm(0);
}

// A path from a store that others may write, kept in the pupil's own layer
// because the machine-wide one refused it, is still untrusted at the next
// start: the file it names, a record at first, is left alone once it is
// something else.
void TestSettingsFile::untrustedPathStaysUntrusted()
{
    const QString layer = folders->machineWide() + QStringLiteral("/KORVEL company");
    const QString named = folders->home() + QStringLiteral("/notes.ini");
    const QByteArray essay = QByteArray("Moje poznámky k hodině.\n").repeated(76);
    if (phase().isEmpty()) {
        if (!isRoot())
            QSKIP("Another user's files can only be made by root");
        shareFolders();
        // daemon's store in a sticky folder: the pupil cannot replace it.
        QDir().mkpath(layer);
        QVERIFY(::chmod(QFile::encodeName(layer).constData(), 01777) == 0);
        TSetup record{};
        record.ProblemCount = 23;
        record.UseAdd = 1;
        writeFile(named, bytesOf(record));
        give(named, "nobody");
        runAsUser("daemon", QStringLiteral("printf '[General]\\nKalkoIni=%1\\n' > '%2' && chmod "
                                           "0666 '%2'")
                                .arg(named, storeFile(folders->machineWide())));
        QByteArray failure = runAgain(folders->path(), QStringLiteral("first exit"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        // The pupil's file becomes something else.
        writeFile(named, essay);
        const FileState before = stateOf(named);
        failure = runAgain(folders->path(), QStringLiteral("second exit"));
        QVERIFY2(failure.isEmpty(), failure.constData());
        QCOMPARE(stateOf(named), before);
        return;
    }
    start();
    QVERIFY(seam->errors.isEmpty());
    QByteArray saved;
    changeAndExitAtOnce(&saved);
    const SettingsStore::Read stored = SettingsStore::readString(QStringLiteral("KalkoIni"));
    if (phase() == QLatin1String("first exit")) {
        // A record where it points: it may be saved, and the path is kept,
        // untrusted, in the pupil's layer.
        QCOMPARE(int(readAll(named).size()), 132);
        QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), named);
        QCOMPARE(stored.value, named);
        QVERIFY(!stored.trusted);
        return;
    }
    QCOMPARE(stored.value, folders->state() + QStringLiteral("/kalko/Kalko.ini"));
    QVERIFY(stored.trusted);
    QCOMPARE(readAll(stored.value), saved);
}

void TestSettingsFile::privateGroups_data()
{
    QTest::addColumn<QString>("name"); // the group's name; the user is "ucitel"
    QTest::addColumn<int>("gid");      // the user's primary group is 1000
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<bool>("isPrivate");
    QTest::newRow("the user's own group") << "ucitel" << 1000 << QStringList() << true;
    QTest::newRow("of the user's name, with other members")
        << "ucitel" << 1000 << QStringList{QStringLiteral("zak")} << false;
    QTest::newRow("the user's primary group of another name")
        << "users" << 1000 << QStringList() << false;
    QTest::newRow("of the user's name, not the user's primary")
        << "ucitel" << 1001 << QStringList() << false;
}

// Only a group that is the user alone lets a group-writable store count as
// the user's: a class group shared by pupils does not.
void TestSettingsFile::privateGroups()
{
    QFETCH(QString, name);
    QFETCH(int, gid);
    QFETCH(QStringList, members);
    QFETCH(bool, isPrivate);
    QByteArray groupName = name.toUtf8();
    QByteArray userName = "ucitel";
    QList<QByteArray> memberNames;
    std::vector<char *> memberList;
    for (const QString &member : members)
        memberNames << member.toUtf8();
    for (QByteArray &member : memberNames)
        memberList.push_back(member.data());
    memberList.push_back(nullptr);
    group owners{};
    owners.gr_name = groupName.data();
    owners.gr_gid = gid_t(gid);
    owners.gr_mem = memberList.data();
    passwd user{};
    user.pw_name = userName.data();
    user.pw_uid = 1000;
    user.pw_gid = 1000;
    QCOMPARE(SafeFile::isPrivateGroup(owners, user), isPrivate);
}

void TestSettingsFile::settingsRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("record");
    TSetup defaults{};
    DefaultSetup(DesignFont(TimesNewRomanCE, 77));
    defaults = Setup;
    QTest::newRow("the defaults") << bytesOf(defaults) << true;
    TSetup damaged = defaults;
    damaged.ProblemCount = -5;
    damaged.FirstMin = 90000;
    damaged.UseWords = 2;
    damaged.Ops[3] = opWords;
    damaged.LabelFont.Size = 255;
    QTest::newRow("values out of range") << bytesOf(damaged) << true;
    TSetup system = defaults;
    system.BackgroundColor = clBtnFace;
    QTest::newRow("a system colour") << bytesOf(system) << true;
    QTest::newRow("132 x") << QByteArray(132, 'x') << false;
    QTest::newRow("132 zero bytes: no kind") << QByteArray(132, '\0') << false;
    QTest::newRow("132 bytes 0xFF") << QByteArray(132, '\xFF') << false;
    TSetup name = defaults;
    name.WindowFont.NameLength = 31;
    QTest::newRow("a name longer than its field") << bytesOf(name) << false;
    TSetup colour = defaults;
    colour.LabelFont.Color = 0x12345678;
    QTest::newRow("a font colour that is no reference") << bytesOf(colour) << false;
    TSetup code = defaults;
    code.Ops[5] = 7;
    QTest::newRow("an unknown operation code") << bytesOf(code) << false;
    TSetup last = defaults;
    last.OpLast = 6;
    QTest::newRow("the list's last index beyond it") << bytesOf(last) << false;
    // Random bytes: each of these is a record by chance once in about 2 × 10^21.
    QRandomGenerator random(1234);
    for (int i = 0; i < 5; ++i) {
        QByteArray bytes(132, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        QTest::newRow(qPrintable(QStringLiteral("random bytes %1").arg(i))) << bytes << false;
    }
}

void TestSettingsFile::settingsRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, record);
    TSetup s;
    std::memcpy(&s, bytes.constData(), sizeof s);
    QCOMPARE(IsSettingsRecord(s), record);
}

// Makes main with the application object, runs the slots and returns the number of failures, which
// failureOf relies on. The include below is needed because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
