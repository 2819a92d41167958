#pragma once

#include <Qt>

// The frame of a fixed-size dialog: a title with the close button, no
// minimise or maximise button. Customised, so that nothing else is added
// to what is listed: under X the window manager reads it from the window's
// hints, on Wayland Qt's own title bar from the flags themselves.
inline constexpr Qt::WindowFlags FixedDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint |
                                                    Qt::MSWindowsFixedSizeDialogHint;
