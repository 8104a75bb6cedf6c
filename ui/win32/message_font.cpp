#include "message_font.h"

#include <cstdlib>

#include "gdi.h"
#include "scale.h"
#include "window_logic.h"

namespace qs::win32 {

namespace {

// Windows 10 1607 on, and recent Wine; looked up so that the exe still starts
// on Windows 7, where the system's metrics are for the system's density only.
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

int SystemDpi() {
    const WindowDc screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

bool SystemMessageFont(int dpi, LOGFONTW* font) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto forDpi = user32 ? reinterpret_cast<SystemParametersInfoForDpiFn>(reinterpret_cast<void*>(
                                     GetProcAddress(user32, "SystemParametersInfoForDpi")))
                               : nullptr;
    if (forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        *font = metrics.lfMessageFont;
        return true;
    }
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    *font = metrics.lfMessageFont;
    font->lfHeight = MulDiv(font->lfHeight, dpi, SystemDpi());
    return true;
}

// Whether the face Windows chose for `font` has Cyrillic and draws its
// letters at the height asked for: a bitmap face stops at its largest size.
bool DrawsAsAsked(HFONT font, int height) {
    const WindowDc screen(nullptr);
    if (!screen.get()) return true;  // nothing to measure with; the font is still the best guess
    TEXTMETRICW metrics{};
    bool measured;
    int charset;
    {
        const Selected chosen(screen.get(), font);
        measured = GetTextMetricsW(screen.get(), &metrics);
        charset = GetTextCharset(screen.get());
    }
    if (!measured) return true;
    const int em = metrics.tmHeight - metrics.tmInternalLeading;
    return charset == RUSSIAN_CHARSET && std::abs(em - height) <= 1 + height / 10;
}

}  // namespace

HFONT MessageFont(int dpi, int weight) {
    const int height = ui::Scaled(ui::kFontPixelHeight, dpi);
    LOGFONTW font{};
    if (SystemMessageFont(dpi, &font)) {
        // The message line holds four lines of the layout's text height: a
        // larger system font would cut the last one off.
        if (font.lfHeight >= 0 || -font.lfHeight > height) font.lfHeight = -height;
        font.lfWidth = 0;
        font.lfWeight = weight;
        // Cyrillic asked for by name, so a face without it is not chosen.
        font.lfCharSet = RUSSIAN_CHARSET;
        if (Font system(CreateFontIndirectW(&font)); system && DrawsAsAsked(system.get(), -font.lfHeight))
            return system.Release();
    }
    // Tahoma: TrueType with Cyrillic on every Windows since 2000, and in Wine's own fonts.
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_TT_ONLY_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Tahoma");
}

}  // namespace qs::win32
