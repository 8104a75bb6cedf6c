#include "picture_button.h"

#include <algorithm>

#include "gdi.h"
#include "scale.h"
#include "window_logic.h"

namespace qs::win32 {

HWND CreatePictureButton(HWND parent, int id, HINSTANCE instance, int left, int top, int width, int height,
                         const std::wstring& name) {
    return CreateWindowExW(0, L"BUTTON", name.c_str(), WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, left, top, width, height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

void DrawPictureButton(const DRAWITEMSTRUCT& item, HBITMAP picture, int dpi, bool active, bool asDefault) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const int shift = (item.itemState & ODS_SELECTED) ? ui::Scaled(ui::kPressedShift, dpi) : 0;
    // The picture's corner relative to the button's, so the source starts inside the picture.
    const int source = -(ui::Scaled(ui::kPictureOffset, dpi) + shift);
    const MemoryDc memory(picture ? dc : nullptr);
    if (picture && memory.get()) {
        const Selected shown(memory.get(), picture);
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory.get(), source, source, SRCCOPY);
    } else {
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if (active) {
        const ui::Rgb ink = ui::kMessageText;
        const int inset = ui::Scaled(ui::kActiveMarkInset, dpi), bottom = ui::Scaled(ui::kActiveMarkBottom, dpi);
        const RECT mark{r.left + inset, r.bottom - bottom - ui::Scaled(ui::kActiveMarkHeight, dpi), r.right - inset,
                        r.bottom - bottom};
        const Brush brush(CreateSolidBrush(RGB(ink.r, ink.g, ink.b)));
        FillRect(dc, &mark, brush.get());
    }
    if (asDefault) {
        const ui::Rgb ink = ui::kDefaultFrame;
        const Brush brush(CreateSolidBrush(RGB(ink.r, ink.g, ink.b)));
        RECT frame = r;
        const int in = ui::Scaled(ui::kDefaultFrameInset, dpi), w = std::max(1, ui::Scaled(ui::kDefaultFrameWidth, dpi));
        InflateRect(&frame, -in, -in);
        for (int i = 0; i < w; ++i) {
            FrameRect(dc, &frame, brush.get());
            InflateRect(&frame, -1, -1);
        }
    }
    // Drawn whenever the button has the focus, also after a mouse click, as the
    // launcher always has; the window hides no focus cues.
    if (item.itemState & ODS_FOCUS) {
        RECT focus = r;
        InflateRect(&focus, -ui::Scaled(ui::kFocusInset, dpi), -ui::Scaled(ui::kFocusInset, dpi));
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace qs::win32
