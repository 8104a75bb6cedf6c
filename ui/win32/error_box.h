#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace qs::win32 {

// The title of every box the launcher shows: the application title.
std::wstring BoxTitle();

// The launcher's one error display: a message box with the error icon, titled
// with the application title, the text with its closing full stop where due.
// Without a visible owner (an error during start-up) the box stands on its own
// in the taskbar and keeps the thread's windows disabled while it is open.
void ShowErrorBox(HWND owner, std::string_view utf8Text);

}  // namespace qs::win32
