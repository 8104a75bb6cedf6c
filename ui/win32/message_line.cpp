#include "message_line.h"

#include <cstring>
#include <vector>

#include "elide_path.h"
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

std::wstring FittedMessage(HWND line, HFONT font, const std::wstring& text, bool* cut) {
    using platform::win32::Utf8FromWide;
    using platform::win32::WideFromUtf8;
    if (cut) *cut = false;
    RECT r{};
    GetClientRect(line, &r);
    const WindowDc lineDc(line);
    const HDC dc = lineDc.get();
    if (!dc) return text;
    const Selected chosen(dc, font);
    std::wstring fitted;
    for (const std::string& utf8 : ui::MessageLines(Utf8FromWide(text))) {
        const std::string shown = ui::ElideMiddle(utf8, [&](std::string_view candidate) {
            const std::wstring wide = WideFromUtf8(candidate);
            SIZE size{};
            GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
            return size.cx <= r.right - r.left;
        });
        if (cut && shown != utf8) *cut = true;
        fitted += WideFromUtf8(shown) + L"\r\n";
    }
    fitted.resize(fitted.size() - 2);  // MessageLines gives one line at least
    return fitted;
}

void DrawMessageLine(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text, bool trouble) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    const ui::Rgb ink = trouble ? ui::kTroubleText : ui::kMessageText, ground = ui::kBackground;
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
