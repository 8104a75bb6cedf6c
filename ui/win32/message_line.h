#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "message_layout.h"
#include "window_logic.h"

namespace qs::win32 {

// The message line: an owner-drawn static that takes mouse messages, so that
// its tooltip can show. Its window text is the text it draws, "&" included:
// that is the name screen readers read out.
HWND CreateMessageLine(HWND parent, int id, HINSTANCE instance, int left, int top, int width, int height,
                       const std::wstring& text);

// The text as the message line draws it: its lines joined by CR LF.
std::wstring MessageLineText(std::string_view utf8);

// The text (UTF-8) broken into the lines it is drawn in, `width` wide, as
// measured in `font`, and the area's height for them: at least
// `designedHeight`, at most `mostHeight` (see message_layout.h).
ui::MessageLayout LaidOutMessage(HWND line, HFONT font, std::string_view utf8, int width, int designedHeight,
                                 int mostHeight);

// Paints the text in `ink` on black, each line centred, the block of lines centred vertically; no
// word wrap of its own (the lines come laid out), "&" drawn as it stands,
// anything outside the line cut off.
void DrawMessageLine(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text, ui::Rgb ink);

// Puts the text on the clipboard, as Unicode text; false when it could not.
bool CopyText(HWND owner, const std::wstring& text);

}  // namespace qs::win32
