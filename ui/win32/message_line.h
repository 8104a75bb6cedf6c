#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace qs::win32 {

// The message line: an owner-drawn static that takes mouse messages, so that
// its tooltip can show. Its window text is the text it draws, "&" included:
// that is the name screen readers read out.
HWND CreateMessageLine(HWND parent, int id, HINSTANCE instance, int left, int top, int width, int height,
                       const std::wstring& text);

// The text as the message line draws it: its lines joined by CR LF.
std::wstring MessageLineText(std::string_view utf8);

// Paints the text in yellow on black, each line centred, the block of lines
// centred vertically; no word wrap, "&" drawn as it stands, anything outside
// the line cut off.
void DrawMessageLine(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text);

}  // namespace qs::win32
