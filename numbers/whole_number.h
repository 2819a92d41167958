#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

// Which signs may stand before the digits.
enum class Signs { MinusOnly, PlusOrMinus };

// The whole number a text stands for: an optional sign and ASCII digits,
// nothing else, whatever the locale. Its magnitude stops growing far beyond
// 32 bits, so a text of any length reads in one pass; nullopt for a text
// that is no whole number (empty, a sign alone, any other character).
std::optional<std::int64_t> WholeNumber(QStringView text, Signs signs);
