#pragma once

#include "core/colorref.h"

#include <cstdint>

// The standard values, written once: what a fresh start's record holds
// (DefaultSetup), what "Standardní nastavení" puts back into the settings
// dialog, and what its number fields start at.
struct StandardValues {
    std::int32_t problemCount = 10;
    std::int32_t firstMin = 0;
    std::int32_t firstMax = 10;
    std::int32_t secondMin = 0;
    std::int32_t secondMax = 10;
    TColor backgroundColor = clSilver;
    TColor windowColor = clWhite;
    // The standard fonts are Times New Roman CE at two designed heights
    // that really differ: the record's default comes from the main window's
    // hidden Label11, 77 px (58 points), while the dialog's button puts back
    // the font of its own hidden Label8, 75 px (56 points).
    int recordFontPixels = 77;
    int dialogFontPixels = 75;
};

inline constexpr StandardValues Standard{};
