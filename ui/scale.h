#pragma once
#include "window_logic.h"

// The window's layout scaled to a screen's pixel density. Every length of the
// layout is in pixels at 96 dots per inch; at that density nothing changes.
namespace qs::ui {

inline constexpr int kDesignDpi = 96;

// A length or coordinate at `dpi`, rounded to the nearest pixel (halves away
// from zero, as Windows' MulDiv rounds).
int Scaled(int pixels, int dpi);

// A rectangle at `dpi`: its edges are scaled, so rectangles that meet at 96
// dpi still meet.
Rect Scaled(Rect r, int dpi);

// Of the drawings of a picture (1: the 96-dpi one, 2: the one at twice its
// size), the one nearest `dpi`; half way between, the larger, which scales
// down more cleanly than the smaller scales up.
int PictureScale(int dpi);

}  // namespace qs::ui
