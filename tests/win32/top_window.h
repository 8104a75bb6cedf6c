#pragma once
#include <windows.h>

namespace qs::test {

// The visible top-level window of the process with that class, if any
// (L"#32770" for a message box).
HWND WindowOf(DWORD process, const wchar_t* className);

}  // namespace qs::test
