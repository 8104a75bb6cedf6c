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

// The text as it fits the line: each line too wide for it cut in the middle
// (see elide_path.h), measured in `font`. `cut` tells whether any was.
std::wstring FittedMessage(HWND line, HFONT font, const std::wstring& text, bool* cut);

// Paints the text in yellow on black (in the trouble colour for a refusal or
// failure), each line centred, the block of lines centred vertically; no word
// wrap, "&" drawn as it stands, anything outside the line cut off.
void DrawMessageLine(const DRAWITEMSTRUCT& item, HFONT font, const std::wstring& text, bool trouble = false);

// Puts the text on the clipboard, as Unicode text; false when it could not.
bool CopyText(HWND owner, const std::wstring& text);

}  // namespace qs::win32
