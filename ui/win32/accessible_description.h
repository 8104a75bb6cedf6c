#pragma once
#include <windows.h>

#include <string>

namespace qs::win32 {

// Sets what screen readers give as a control's description (UTF-8), beside
// the name they take from its window text. Where the system offers no way to
// annotate a control, nothing changes.
void SetAccessibleDescription(HWND control, const std::string& utf8);

}  // namespace qs::win32
