#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

// What may be typed into an answer box: digits, "-" and Backspace.
bool KeyPasses(QChar typed);

// A text that enables "OK": not empty, not a lone "-", only digits and "-".
bool IsAcceptableAnswer(const QString &text);

// An optional "-" then digits, within 32 bits; nullopt for anything else.
std::optional<std::int32_t> ConvertAnswer(const QString &text);

// The most an answer box holds. A valid answer has at most 11 characters
// (leading zeros aside); an answer box lays out its whole text again at
// every key, so a pasted document of megabytes would leave the box seconds
// behind each key. This many still answer a key at once; a paste beyond it
// is cut here, and judged as any other answer.
constexpr int LongestAnswer = 32767;

// The longest answer the error box quotes whole.
constexpr qsizetype LongestQuotedAnswer = 40;

// "'1-2' is not a valid integer value"; a longer text is quoted by its first
// LongestQuotedAnswer characters and "…".
QString NotAnIntegerMessage(const QString &text);
