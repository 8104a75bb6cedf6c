#pragma once
#include <windows.h>

#include <string>

#include "main.h"

// What a test sees of the window from outside, as a screen reader or the
// window manager would.
namespace qs::test {

// The window itself: its message line's parent.
inline HWND FormWindow(const TFormMain& form) { return GetParent(form.LMess); }

// The message line's whole text, as screen readers read it.
inline std::wstring FormMessage(const TFormMain& form) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(form.LMess)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(form.LMess, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace qs::test
