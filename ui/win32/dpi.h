#pragma once
#include <windows.h>

namespace qs::win32 {

// The dots per inch the window is shown at: its monitor's where Windows
// tells each window its own (Windows 10 1607 on, recent Wine), else the
// system's.
int WindowDpi(HWND window);

// The outer size of a window of this style whose client area is `client`
// at `dpi`: frame and caption as Windows draws them at that density.
SIZE OuterSize(SIZE client, DWORD style, DWORD exStyle, int dpi);

}  // namespace qs::win32
