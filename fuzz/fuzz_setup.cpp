// Any bytes as the settings file: read as the program reads it (a short file
// fills the first bytes of the defaults), corrected by the first paint's
// apply of the settings dialog, then a short examination on the real window.
#include "app/answer_edit.h"
#include "app/exam.h"
#include "app/main_window.h"
#include "app/program.h"
#include "core/random.h"
#include "settings/settings_dialog.h"
#include "settings/setup.h"
#include "settings/setup_check.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

QApplication *app = nullptr;
Program *program = nullptr;
TSetup defaults;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Point the store somewhere harmless: nothing is saved, nothing real read.
    qputenv("XDG_CONFIG_DIRS", "/nonexistent/kalko-fuzz");
    qputenv("XDG_CONFIG_HOME", "/nonexistent/kalko-fuzz");
    app = new QApplication(*argc, *argv);
    PrepareApplication(*app);
    program = new Program;
    defaults = Setup;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Setup = defaults;
    std::memcpy(&Setup, data, std::min(size, sizeof Setup));
    TForm2 *dialog = program->Form2.get();
    dialog->UlozSetup(TForm2::RecordIntoDialog);
    dialog->UlozSetup(TForm2::DialogIntoRecord);
    const QString violation = SetupViolation(Setup);
    if (!violation.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(violation));
        std::abort();
    }

    TForm1 *form = program->Form1.get();
    SeedRandom(size);
    form->ZK1Click();
    auto *edit1 = form->findChild<AnswerEdit *>(QStringLiteral("Edit1"));
    auto *edit2 = form->findChild<AnswerEdit *>(QStringLiteral("Edit2"));
    for (int i = 0; i < 5 && Exam.TestRunning; ++i) {
        if (Exam.CurrentOp == opDiv && Exam.SecondNumber == 0)
            std::abort();
        if (Exam.CurrentOp == opRoman && Exam.FirstNumber < 1)
            std::abort();
        edit1->setText(QString::number(Exam.ExpectedResult + (i & 1)));
        edit2->setText(QString::number(Exam.ExpectedRemainder));
        form->Button1Click();
        if (Exam.CorrectCount + Exam.WrongCount != Exam.AnsweredCount)
            std::abort();
    }
    form->ZK2Click();
    return 0;
}
