#pragma once
#include <windows.h>

#include <string>

namespace qs::win32 {

// An edition's button: an owner-drawn push button that shows only its picture.
// Hidden until the availability refresh offers the edition. `name` is its
// window text: never drawn, it is what screen readers announce, so it holds
// no "&" (no mnemonic).
HWND CreatePictureButton(HWND parent, int id, HINSTANCE instance, int left, int top, int width, int height,
                         const std::wstring& name);

// Paints the button: the picture from 3 px above and left of its corner (one
// pixel further right and down while pressed), and the dotted focus rectangle
// 4 px inside its edge while it holds the keyboard focus; `active`, the mark
// of the edition whose data is "Data", a thin yellow line inside its bottom
// edge; `asDefault`, the default button's thin light frame inside its edge.
// Lengths at 96 dpi, scaled to `dpi`, for which the picture is already sized.
void DrawPictureButton(const DRAWITEMSTRUCT& item, HBITMAP picture, int dpi, bool active, bool asDefault);

}  // namespace qs::win32
