#include "message_line.h"

#include <cstring>
#include <vector>

#include "gdi.h"
#include "message_look.h"
#include "windows_api.h"
#include "window_logic.h"

namespace qs::win32 {

HWND CreateMessageLine(HWND parent, int id, HINSTANCE instance, int left, int top, int width, int height,
                       const std::wstring& text) {
    return CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | SS_NOTIFY | SS_NOPREFIX, left,
                           top, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           instance, nullptr);
}

std::wstring MessageLineText(std::string_view utf8) {
    const std::vector<std::string> lines = ui::MessageLines(utf8);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    return platform::win32::WideFromUtf8(joined);
}

ui::MessageLayout LaidOutMessage(HWND line, HFONT font, std::string_view utf8, int width, int designedHeight,
                                 int mostHeight) {
    using platform::win32::WideFromUtf8;
    const WindowDc lineDc(line);
    const HDC dc = lineDc.get();
    const Selected chosen(dc, font);
    TEXTMETRICW metrics{};
    // DrawText's line: the font's height and its external leading.
    const int lineHeight = dc && GetTextMetricsW(dc, &metrics) ? metrics.tmHeight + metrics.tmExternalLeading : 1;
    return ui::LayOutMessage(
        utf8, width,
        [&](std::string_view run) {
            const std::wstring wide = WideFromUtf8(run);
            SIZE size{};
            if (!dc || !GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size)) return 0;
            return static_cast<int>(size.cx);
        },
        lineHeight, designedHeight, mostHeight);
}

void DrawMessageLine(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text, ui::Rgb ink) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const ui::Rgb ground = ui::kBackground;
    const Brush background(CreateSolidBrush(RGB(ground.r, ground.g, ground.b)));
    FillRect(dc, &r, background.get());

    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    const Selected chosen(dc, font);
    SetTextColor(dc, RGB(ink.r, ink.g, ink.b));
    SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_NOPREFIX | DT_EXPANDTABS;
    // DT_VCENTER centres single lines only: measure the block and place it.
    RECT block{0, 0, r.right - r.left, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &block, format | DT_CALCRECT);
    const int height = block.bottom - block.top;
    const int top = r.top + ((r.bottom - r.top) - height) / 2;
    RECT place{r.left, top, r.right, top + height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
    RestoreDC(dc, saved);
}

bool CopyText(HWND owner, const std::wstring& text) {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    if (void* to = GlobalLock(memory)) {
        memcpy(to, text.c_str(), bytes);
        GlobalUnlock(memory);
    }
    bool done = false;
    if (OpenClipboard(owner)) {
        // Once set, the memory is the clipboard's.
        done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
    if (!done) GlobalFree(memory);
    return done;
}

}  // namespace qs::win32
