// NumberInWords on any 64-bit value and RomanNumeral on any 32-bit value.
#include "numbers/roman.h"
#include "numbers/words.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::int64_t wide = 0;
    std::int32_t narrow = 0;
    // A short input fills only the leading bytes; the zeros set above stand for the rest.
    std::memcpy(&wide, data, std::min(size, sizeof wide));
    // Bytes 9 to 12 feed the numeral; eight bytes or fewer test RomanNumeral(0).
    if (size > sizeof wide)
        std::memcpy(&narrow, data + sizeof wide, std::min(size - sizeof wide, sizeof narrow));

    const QString words = NumberInWords(wide);
    if (words.isEmpty() || words.startsWith(QLatin1Char(' ')) ||
        words.contains(QLatin1String("  ")))
        std::abort();
    if ((wide < 0) != words.startsWith(QStringLiteral("mínus ")))
        std::abort();

    const QString roman = RomanNumeral(narrow);
    // Emptiness must be the opposite of being in range, so equal values abort. The longest numeral
    // has 15 letters: 3888 is MMMDCCCLXXXVIII.
    const bool inRange = narrow >= 1 && narrow <= LargestRoman;
    if (roman.isEmpty() == inRange || roman.size() > 15)
        std::abort();
    for (QChar c : roman) {
        if (!QStringLiteral("IVXLCDM").contains(c))
            std::abort();
    }
    return 0;
}
