#pragma once

#include "settings/setup.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// The kinds of problem, in the order the operation list takes them and the
// dialog shows them. Everything that lists the kinds reads this table: a new
// kind is a row here, a flag in the record and what app/exam.cpp asks of it.
struct ProblemKind {
    std::uint8_t code;
    std::uint8_t TSetup::*flag;
    const char *checkBox; // object name of its box in the settings dialog
    const char *caption;  // that box's text
    const char *summary;  // its words in "Zkoušení proběhlo z …"
    char symbol;          // the operator an arithmetic problem shows; none for reading
};

inline constexpr ProblemKind ProblemKinds[] = {
    {opAdd, &TSetup::UseAdd, "CheckBox1", "Sčítání", "sčítání", '+'},
    {opSub, &TSetup::UseSub, "CheckBox2", "Odčítání", "odčítání", '-'},
    {opMul, &TSetup::UseMul, "CheckBox3", "Násobení", "násobení", 'x'},
    {opDiv, &TSetup::UseDiv, "CheckBox4", "Dělení", "dělení", ':'},
    {opRoman, &TSetup::UseRoman, "CheckBox6", "Římská čísla", "římských čísel", '\0'},
    {opWords, &TSetup::UseWords, "CheckBox7", "Čísla slovy", "čísel slovy", '\0'},
};

constexpr std::size_t KindCount = std::size(ProblemKinds);
static_assert(KindCount <= OpSlots, "the operation list holds every kind once");

// The row of a kind, by its code.
constexpr std::size_t KindIndex(std::uint8_t code)
{
    std::size_t i = 0;
    while (i < KindCount && ProblemKinds[i].code != code)
        ++i;
    return i;
}

constexpr const ProblemKind &Kind(std::uint8_t code) { return ProblemKinds[KindIndex(code)]; }

// The kind the defaults and an empty choice fall back to.
constexpr std::uint8_t FallbackKind = opAdd;
static_assert(KindIndex(FallbackKind) < KindCount);
