#pragma once

#include <QString>
#include <cstdint>

struct TSetup;

// The state of the examination, read and written by the main window's
// handlers and by the evaluation page.
struct ExamState {
    bool TestRunning = false;
    std::int32_t AnsweredCount = 0;
    std::int32_t CorrectCount = 0;
    std::int32_t WrongCount = 0;
    std::uint8_t CurrentOp = 0;
    std::int32_t FirstNumber = 0;
    std::int32_t SecondNumber = 0;
    std::int32_t ExpectedResult = 0;
    std::int32_t ExpectedRemainder = 0;
    std::int32_t ElementaryScale = 0;
    QString FirstText;
    QString SecondText;
    bool FirstPaintDone = false;
};

extern ExamState Exam;

// Draws the kind and both operands from the settings, in that order.
void DrawProblem(const TSetup &setup);

// Works out the expected answer of the drawn problem. A Roman numeral draws
// its number again from its own bounds; a division draws a zero divisor again.
void ComputeExpected(const TSetup &setup);

// Sets FirstText and SecondText and returns the problem as the pupil sees it.
QString ProblemText();

// The line of the wrong-answer list for problem number `number`.
QString WrongAnswerLine(std::int32_t number, const QString &problem, const QString &answer,
                        const QString &expected);

// "  Zkoušení proběhlo ze sčítání, dělení." and "  Zkouší se ze sčítání, dělení";
// "z" before the other kinds ("  Zkoušení proběhlo z dělení.").
QString ExamSummary(const TSetup &setup);
QString RunningSummary(const QString &examSummary);
