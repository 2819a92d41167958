/*
 * Judges a settings record at two levels without changing it. SetupViolation checks the values and
 * the agreement of flags and operation list, and returns the text of the first broken rule.
 * IsSettingsRecord is looser and asks only whether the bytes have the form of a record, so a list
 * that disagrees with the flags can still pass.
 */
#include "settings/setup_check.h"

#include "settings/kinds.h"
#include "settings/setup.h"

#include <algorithm>
#include <iterator>

QString SetupViolation(const TSetup &s)
{
    int used = 0;
    for (const ProblemKind &kind : ProblemKinds) {
        if (!(s.*kind.flag))
            continue;
        // The bound is tested first, so that Ops is not read past its last slot.
        if (used >= OpSlots || s.Ops[used] != kind.code)
            return QStringLiteral("operation list does not match the flags");
        ++used;
    }
    if (used == 0)
        return QStringLiteral("no kind set");
    // At least one kind is set by now; three kinds need OpLast 2.
    if (s.OpLast != used - 1)
        return QStringLiteral("OpLast %1 for %2 kinds").arg(s.OpLast).arg(used);
    for (int i = used; i < OpSlots; ++i) {
        if (s.Ops[i] != opNone)
            return QStringLiteral("slot %1 is not the filler").arg(i);
    }
    if (s.ProblemCount < 1 || s.ProblemCount > MostProblems)
        return QStringLiteral("problem count %1").arg(s.ProblemCount);
    for (int v : {int(s.FirstMin), int(s.FirstMax), int(s.SecondMin), int(s.SecondMax)}) {
        if (v < -RangeLimit || v > RangeLimit)
            return QStringLiteral("range value %1").arg(v);
    }
    if (s.FirstMin > s.FirstMax || s.SecondMin > s.SecondMax)
        return QStringLiteral("a minimum above its maximum");
    // Only the range 0 … 0 is refused; 0 … 10 still offers divisors.
    if (s.UseDiv && s.SecondMin == 0 && s.SecondMax == 0)
        return QStringLiteral("division with only zero divisors");
    if (s.UseRoman && !ReachesRomanNumerals(s.FirstMin, s.FirstMax))
        return QStringLiteral("Roman numerals outside 1 … %1").arg(LargestRomanPosed);
    return {};
}

namespace {

bool isColorReference(TColor color)
{
    // The top byte decides: 0 is a plain RGB colour, and the only other value accepted is the
    // system colour marker.
    const TColor kind = color & 0xFF000000u;
    return kind == 0 || kind == clSystemColor;
}

bool isFontDescription(const TSetupFont &font)
{
    return font.NameLength <= sizeof font.Name && isColorReference(font.Color);
}

} // namespace

bool IsSettingsRecord(const TSetup &s)
{
    if (!isFontDescription(s.LabelFont) || !isFontDescription(s.WindowFont) ||
        !isColorReference(s.BackgroundColor) || !isColorReference(s.WindowColor) ||
        s.OpLast >= OpSlots)
        return false;
    // The filler opNone is 4 and so passes too.
    for (const std::uint8_t code : s.Ops) {
        if (code > opWords)
            return false;
    }
    return std::any_of(std::begin(ProblemKinds), std::end(ProblemKinds),
                       [&](const ProblemKind &kind) { return s.*kind.flag != 0; });
}
