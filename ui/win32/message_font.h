#pragma once
#include <windows.h>

namespace qs::win32 {

// The message line's font at `dpi`: the system's message font for that
// density, bold, with Cyrillic, no taller than the layout's text height
// scaled to it. Where the system's face can't be had at that size (a bitmap
// face, a system without per-density metrics), a TrueType face that has
// Cyrillic. `weight` FW_NORMAL serves the window's other text. The caller
// deletes it.
HFONT MessageFont(int dpi, int weight = FW_BOLD);

}  // namespace qs::win32
