#pragma once

#include "core/colorref.h"
#include "core/tfont.h"
#include "numbers/roman.h"

#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The settings record. Its bytes are also the whole settings file, so the
// layout is fixed to the byte and little-endian on every host.

enum : std::uint8_t {
    opAdd = 0,
    opSub = 1,
    opMul = 2,
    opDiv = 3,
    opNone = 4, // filler for the unused slots of Ops
    opRoman = 5,
    opWords = 6,
};

constexpr int OpSlots = 6;

// The bounds the settings dialog keeps the record within: each range value
// lies in -RangeLimit … RangeLimit, the number of problems in 1 … MostProblems.
constexpr int RangeLimit = 44500;
constexpr int MostProblems = 10000;

// Roman numerals are posed only where the first range reaches into the
// numbers they are shown for, 1 … LargestRomanPosed.
constexpr bool ReachesRomanNumerals(std::int32_t firstMin, std::int32_t firstMax)
{
    return firstMax >= 1 && firstMin <= LargestRomanPosed;
}

struct TSetupFont {
    quint32_le Color;
    std::uint8_t Size;
    std::uint8_t Bold;
    std::uint8_t Italic;
    std::uint8_t Underline;
    std::uint8_t StrikeOut;
    std::uint8_t NameLength;
    char Name[30]; // code page 1250
    std::uint8_t Charset;
    std::uint8_t Gap[3];
};

struct TSetup {
    qint32_le ProblemCount;
    std::uint8_t UseAdd;
    std::uint8_t UseSub;
    std::uint8_t UseMul;
    std::uint8_t UseDiv;
    std::uint8_t UseRoman;
    std::uint8_t UseWords;
    std::uint8_t Gap1[2];
    qint32_le FirstMin;
    qint32_le FirstMax;
    qint32_le SecondMin;
    qint32_le SecondMax;
    quint32_le BackgroundColor;
    quint32_le WindowColor;
    TSetupFont LabelFont;
    TSetupFont WindowFont;
    std::uint8_t Ops[OpSlots];
    std::uint8_t OpLast;
    std::uint8_t Gap2;
};

static_assert(std::is_standard_layout_v<TSetup> && std::is_trivially_copyable_v<TSetup>);
static_assert(sizeof(TSetupFont) == 44);
static_assert(offsetof(TSetupFont, Color) == 0);
static_assert(offsetof(TSetupFont, Size) == 4);
static_assert(offsetof(TSetupFont, Bold) == 5);
static_assert(offsetof(TSetupFont, Italic) == 6);
static_assert(offsetof(TSetupFont, Underline) == 7);
static_assert(offsetof(TSetupFont, StrikeOut) == 8);
static_assert(offsetof(TSetupFont, NameLength) == 9);
static_assert(offsetof(TSetupFont, Name) == 10);
static_assert(offsetof(TSetupFont, Charset) == 40);
static_assert(sizeof(TSetup) == 132);
static_assert(offsetof(TSetup, ProblemCount) == 0);
static_assert(offsetof(TSetup, UseAdd) == 4);
static_assert(offsetof(TSetup, UseWords) == 9);
static_assert(offsetof(TSetup, FirstMin) == 12);
static_assert(offsetof(TSetup, FirstMax) == 16);
static_assert(offsetof(TSetup, SecondMin) == 20);
static_assert(offsetof(TSetup, SecondMax) == 24);
static_assert(offsetof(TSetup, BackgroundColor) == 28);
static_assert(offsetof(TSetup, WindowColor) == 32);
static_assert(offsetof(TSetup, LabelFont) == 36);
static_assert(offsetof(TSetup, WindowFont) == 80);
static_assert(offsetof(TSetup, Ops) == 124);
static_assert(offsetof(TSetup, OpLast) == 130);

// The one settings record of the running program.
extern TSetup Setup;

// The start-up defaults; both fonts are described from the given default font.
void DefaultSetup(const TFont &defaultFont);

// Rebuilds Ops and OpLast from the six Use* flags, in the fixed order.
void BuildOps();

TSetupFont FontToSetupFont(const TFont &font);
// Never reads beyond the name field, whatever its length byte says.
TFont SetupFontToFont(const TSetupFont &description);
