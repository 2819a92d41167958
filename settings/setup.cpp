/*
 * Fills the program's one settings record with start-up values and converts fonts to and from its
 * fixed byte layout. DefaultSetup sets the flags and then has BuildOps derive the operation list
 * from them, so code that changes a flag must call BuildOps again. The two font functions mirror
 * each other, with names held in code page 1250.
 */
#include "settings/setup.h"

#include "core/cp1250.h"
#include "settings/kinds.h"
#include "settings/standard_values.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>

TSetup Setup{};

void DefaultSetup(const TFont &defaultFont)
{
    Setup.ProblemCount = Standard.problemCount;
    for (const ProblemKind &kind : ProblemKinds)
        Setup.*kind.flag = kind.code == FallbackKind;
    Setup.FirstMin = Standard.firstMin;
    Setup.FirstMax = Standard.firstMax;
    Setup.SecondMin = Standard.secondMin;
    Setup.SecondMax = Standard.secondMax;
    Setup.BackgroundColor = Standard.backgroundColor;
    Setup.WindowColor = Standard.windowColor;
    Setup.LabelFont = FontToSetupFont(defaultFont);
    Setup.WindowFont = Setup.LabelFont;
    BuildOps();
}

void BuildOps()
{
    // Index of the last filled slot. Two flags set leave it at 1, so OpLast is 1 and slots 2 to 5
    // get the filler; with no flag set OpLast wraps to 255, which IsSettingsRecord rejects.
    int i = -1;
    for (const ProblemKind &kind : ProblemKinds) {
        if (Setup.*kind.flag)
            Setup.Ops[++i] = kind.code;
    }
    Setup.OpLast = std::uint8_t(i);
    std::fill(Setup.Ops + i + 1, Setup.Ops + OpSlots, opNone);
}

TSetupFont FontToSetupFont(const TFont &font)
{
    // Zeroed so that the gap and the unused name bytes have fixed values too.
    TSetupFont d{};
    d.Charset = font.charset;
    // Cut after encoding, since the field holds 30 bytes; a full name has no terminating zero, and
    // NameLength alone marks its end.
    const QByteArray name = ToCp1250(font.font.family()).left(int(sizeof d.Name));
    d.NameLength = std::uint8_t(name.size());
    std::memcpy(d.Name, name.constData(), size_t(name.size()));
    d.Color = font.color;
    // A font whose size was never set has the toolkit's default size, which
    // the record writes as 0.
    d.Size = font.font.resolveMask() & QFont::SizeResolved ? std::uint8_t(font.font.pointSize())
                                                           : 0;
    d.Bold = font.font.bold() ? 1 : 0;
    d.Italic = font.font.italic() ? 1 : 0;
    d.Underline = font.font.underline() ? 1 : 0;
    d.StrikeOut = font.font.strikeOut() ? 1 : 0;
    return d;
}

TFont SetupFontToFont(const TSetupFont &d)
{
    TFont f;
    f.charset = d.Charset;
    const int length = std::min<int>(d.NameLength, int(sizeof d.Name));
    f.font = QFont(FromCp1250(QByteArray(d.Name, length)));
    f.color = d.Color;
    if (d.Size > 0) {
        f.font.setPointSize(d.Size);
    } else {
        // 0 is the toolkit's default size. It is shown at that size but kept
        // as "not set", so that the record gets its 0 back.
        f.font.setPointSize(std::max(QGuiApplication::font().pointSize(), 1));
        f.font.setResolveMask(f.font.resolveMask() & ~QFont::SizeResolved);
    }
    f.font.setBold(d.Bold != 0);
    f.font.setItalic(d.Italic != 0);
    f.font.setUnderline(d.Underline != 0);
    f.font.setStrikeOut(d.StrikeOut != 0);
    return f;
}
