#include "test_support.h"

#include "app/exam.h"
#include "app/program.h"
#include "settings/setup.h"
#include "settings/store.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

TestFolders::TestFolders()
{
    for (const QString &sub : {machineWide(), perUser(), cache()})
        QDir().mkpath(sub);
    qputenv("XDG_CONFIG_DIRS", machineWide().toUtf8());
    qputenv("XDG_CONFIG_HOME", perUser().toUtf8());
    qputenv("XDG_CACHE_HOME", cache().toUtf8());
    SettingsStore::setFolders(machineWide(), perUser());
}

QString TestFolders::path(const QString &relative) const
{
    return relative.isEmpty() ? dir.path() : dir.path() + QLatin1Char('/') + relative;
}

void PrepareTestApplication()
{
    QLocale::setDefault(QLocale::c());
    PrepareApplication(*qApp);
}

void ResetProgramState()
{
    Exam = ExamState{};
    Setup = TSetup{};
}
