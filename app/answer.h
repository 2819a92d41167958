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

// The longest answer the error box quotes whole.
constexpr qsizetype LongestQuotedAnswer = 40;

// "'1-2' is not a valid integer value"; a longer text is quoted by its first
// LongestQuotedAnswer characters and "…".
QString NotAnIntegerMessage(const QString &text);
