#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/random.h"
#include "settings/number_field.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "settings/setup.h"
#include "settings/store.h"
#include "test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const TSetup &s)
{
    return QByteArray(reinterpret_cast<const char *>(&s), sizeof s);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QString storeFile(const QString &layer) { return layer + QStringLiteral("/KORVEL company/Raruz.ini"); }

// Writes a layer of the store as a person would, text and all.
void writeStore(const QString &layer, const QByteArray &lines)
{
    writeFile(storeFile(layer), "[General]\n" + lines + "\n");
}

QString storedValue(const QString &layer, const QString &name)
{
    QSettings s(storeFile(layer), QSettings::IniFormat);
    return s.value(name).toString();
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
    void unwritableMachineWideLayerFallsBackToTheUser();
    void neitherLayerWritableIsReported();
    void noUsablePlaceIsSilent();
    void shortFileKeepsWhatWasRead();
    void longFileUsesItsFirstRecord();
    void namedFolderIsNoSettingsFile();
    void listTypedValueIsNoString();
    void failedWriteKeepsTheOldFile();
    void readOnlySettingsFile();
    void hostileRecordsAreCorrectedAtTheFirstPaint_data();
    void hostileRecordsAreCorrectedAtTheFirstPaint();

private:
    void start();
    void exit();
    std::unique_ptr<ProgramFixture> fx;
    FakeSeam *seam = nullptr;
    TestFolders *folders = nullptr;
};

void TestSettingsFile::init()
{
    fx = std::make_unique<ProgramFixture>();
    seam = &fx->seam;
    folders = &fx->folders;
}

void TestSettingsFile::cleanup() { fx.reset(); }

void TestSettingsFile::start() { QVERIFY(fx->start()); }

void TestSettingsFile::exit()
{
    seam->confirmAnswer = true;
    QVERIFY(fx->form->close());
}

void TestSettingsFile::pathHelpers()
{
    QCOMPARE(IncludeBackslash(QString()), QString());
    QCOMPARE(IncludeBackslash(QStringLiteral("/data")), QStringLiteral("/data/"));
    QCOMPARE(IncludeBackslash(QStringLiteral("/data/")), QStringLiteral("/data/"));
    QCOMPARE(TempDirectory(), folders->cache() + QLatin1Char('/'));
    const QString deep = folders->path(QStringLiteral("a/b/c"));
    CreateDirectoryPath(deep);
    QVERIFY(QFileInfo(deep).isDir());
}

void TestSettingsFile::errorTexts_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOENT") << ENOENT << "File not found";
    QTest::newRow("ENOTDIR") << ENOTDIR << "Invalid filename";
    QTest::newRow("EMFILE") << EMFILE << "Too many open files";
    QTest::newRow("EACCES") << EACCES << "File access denied";
    QTest::newRow("EROFS") << EROFS << "File access denied";
    QTest::newRow("ENOSPC") << ENOSPC << "Disk full";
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
    const QByteArray saved = bytesOf(Setup);
    exit();

    const QString file = folders->cache() + QStringLiteral("/Kalko.ini");
    QCOMPARE(readAll(file), saved);
    QCOMPARE(storedValue(folders->machineWide(), QStringLiteral("KalkoIni")), file);
    QVERIFY(seam->errors.isEmpty());

    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(bytesOf(Setup), saved);
    QCOMPARE(int(Setup.ProblemCount), 33);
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
    writeStore(folders->machineWide(),
               "OdklDir=" + (data + (finalSlash ? "/" : "")).toUtf8());
    start();
    exit();
    const QString file = data + QStringLiteral("/Default/Kalko.ini");
    QCOMPARE(storedValue(folders->machineWide(), QStringLiteral("KalkoIni")), file);
    QCOMPARE(readAll(file).size(), 132);
    QVERIFY(!QFile::exists(folders->cache() + QStringLiteral("/Kalko.ini")));
}

void TestSettingsFile::unwritableMachineWideLayerFallsBackToTheUser()
{
    // Below a regular file no folder can be made, not even by root.
    writeFile(folders->path(QStringLiteral("blocker")), "x");
    const QString machineWide = folders->path(QStringLiteral("blocker/etc-xdg"));
    SettingsStore::setFolders(machineWide, folders->perUser());
    start();
    exit();
    QVERIFY(seam->errors.isEmpty());
    const QString file = folders->cache() + QStringLiteral("/Kalko.ini");
    QCOMPARE(storedValue(folders->perUser(), QStringLiteral("KalkoIni")), file);
    QCOMPARE(SettingsStore::readString(QStringLiteral("KalkoIni")).value, file);
}

void TestSettingsFile::neitherLayerWritableIsReported()
{
    writeFile(folders->path(QStringLiteral("blocker")), "x");
    SettingsStore::setFolders(folders->path(QStringLiteral("blocker/etc")),
                              folders->path(QStringLiteral("blocker/home")));
    start();
    QVERIFY(seam->errors.isEmpty());
    QSignalSpy closed(fx->form, &TForm1::closed);
    exit();
    QCOMPARE(seam->errors, QStringList{QStringLiteral("Failed to set data for 'KalkoIni'")});
    QCOMPARE(closed.count(), 1);
    QVERIFY(!QFile::exists(folders->cache() + QStringLiteral("/Kalko.ini")));
}

void TestSettingsFile::noUsablePlaceIsSilent()
{
    writeFile(folders->path(QStringLiteral("blocker")), "x");
    qputenv("XDG_CACHE_HOME", folders->path(QStringLiteral("blocker/cache")).toUtf8());
    start();
    exit();
    QVERIFY(seam->errors.isEmpty());
    QVERIFY(SettingsStore::readString(QStringLiteral("KalkoIni")).value.isEmpty());
    QSettings layer(storeFile(folders->machineWide()), QSettings::IniFormat);
    QVERIFY(layer.contains(QStringLiteral("KalkoIni")));
}

void TestSettingsFile::shortFileKeepsWhatWasRead()
{
    start();
    const QByteArray defaults = bytesOf(Setup);
    fx->stop();
    QByteArray sixty(60, '\0');
    for (int i = 0; i < 60; ++i)
        sixty[i] = char(i + 1);
    const QString file = folders->path(QStringLiteral("short.ini"));
    writeFile(file, sixty);
    writeStore(folders->machineWide(), "KalkoIni=" + file.toUtf8());

    ResetProgramState();
    fx->program = std::make_unique<Program>(); // reads the file before any paint
    QCOMPARE(seam->errors, QStringList{QStringLiteral("Read beyond end of file.")});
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
    QByteArray bytes = bytesOf(record) + QByteArray(68, '\xEE');
    const QString file = folders->path(QStringLiteral("long.ini"));
    writeFile(file, bytes);
    writeStore(folders->perUser(), "KalkoIni=" + file.toUtf8());
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(int(Setup.ProblemCount), 42);
    QVERIFY(Setup.UseWords);
    exit();
    QCOMPARE(readAll(file).size(), 132); // rewritten in its place, as one record
}

void TestSettingsFile::namedFolderIsNoSettingsFile()
{
    const QString folder = folders->path(QStringLiteral("folder.ini"));
    QDir().mkpath(folder);
    writeStore(folders->machineWide(), "KalkoIni=" + folder.toUtf8());
    start();
    QVERIFY(seam->errors.isEmpty());
    exit();
    QCOMPARE(storedValue(folders->machineWide(), QStringLiteral("KalkoIni")),
             folders->cache() + QStringLiteral("/Kalko.ini"));
}

void TestSettingsFile::listTypedValueIsNoString()
{
    writeStore(folders->machineWide(), "KalkoIni=/a,b/Kalko.ini");
    start();
    QCOMPARE(seam->errors, QStringList{QStringLiteral("Invalid data type for 'KalkoIni'")});
    QCOMPARE(int(Setup.ProblemCount), 10);
    writeStore(folders->machineWide(), "KalkoIni=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)");
    QCOMPARE(SettingsStore::readString(QStringLiteral("KalkoIni")).error,
             QStringLiteral("Invalid data type for 'KalkoIni'"));
}

void TestSettingsFile::failedWriteKeepsTheOldFile()
{
    start();
    exit();
    const QString file = folders->cache() + QStringLiteral("/Kalko.ini");
    const QByteArray old = readAll(file);
    QCOMPARE(old.size(), 132);

    start();
    Setup.ProblemCount = 77;
    // A file size limit makes every write beyond 100 bytes fail for real.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    exit();
    setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(seam->errors, QStringList{QStringLiteral("Disk full.")});
    QCOMPARE(readAll(file), old);
    const QStringList leftovers =
        QDir(folders->cache()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(leftovers, QStringList{QStringLiteral("Kalko.ini")});
}

void TestSettingsFile::readOnlySettingsFile()
{
    if (geteuid() == 0) {
        // Root passes every permission: run this case again as nobody.
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        QVERIFY2(!runuser.isEmpty(), "runuser is needed to test permissions as root");
        // A copy of this test where nobody may run it, wherever the build lies.
        QTemporaryDir place(QStringLiteral("/tmp/kalko-test-XXXXXX"));
        QVERIFY(place.isValid());
        const QString copy = place.filePath(QStringLiteral("test_settings_file"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                              QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(place.path(), everyone));
        QVERIFY(QFile::setPermissions(copy, everyone));
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(runuser, {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                              QStringLiteral("env"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                              QStringLiteral("TMPDIR=/tmp"), QStringLiteral("HOME=/tmp"),
                              copy, QStringLiteral("readOnlySettingsFile")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestSettingsFile::readOnlySettingsFile()"),
                 output.constData());
        return;
    }
    start();
    TSetup record = Setup;
    fx->stop();
    record.ProblemCount = 55;
    const QString file = folders->path(QStringLiteral("readonly.ini"));
    writeFile(file, bytesOf(record));
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    writeStore(folders->machineWide(), "KalkoIni=" + file.toUtf8());
    start();
    QCOMPARE(seam->errors, QStringList{QStringLiteral("File access denied.")});
    QCOMPARE(int(Setup.ProblemCount), 10);
    seam->errors.clear();
    Setup.ProblemCount = 66;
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
    wild[80 + 9] = char(255);
    wild[130] = char(200);    // OpLast
    for (int i = 124; i < 130; ++i)
        wild[i] = char(9 + i); // unknown codes
    QTest::newRow("name length 255, unknown codes") << wild;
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
    start();
    QVERIFY(seam->errors.isEmpty());
    QCOMPARE(SetupViolation(Setup), QString());

    TForm1 *form = fx->form;
    SeedRandom(99);
    QTest::keyClick(form, Qt::Key_N, Qt::ControlModifier);
    auto *edit1 = form->findChild<AnswerEdit *>("Edit1");
    auto *edit2 = form->findChild<AnswerEdit *>("Edit2");
    for (int i = 0; i < std::min<int>(Setup.ProblemCount, 50) && Exam.TestRunning; ++i) {
        QVERIFY(!(Exam.CurrentOp == opDiv && Exam.SecondNumber == 0));
        edit1->setText(QString::number(Exam.ExpectedResult));
        edit2->setText(QString::number(Exam.ExpectedRemainder));
        QTest::keyClick(edit1, Qt::Key_Return);
        QCOMPARE(Exam.CorrectCount, i + 1);
    }
    QVERIFY(seam->errors.isEmpty());
}

QTEST_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
