#pragma once
#include <windows.h>

// What the window's parts share: its style, its controls' ids, its timers.
namespace qs::win32 {

// Resizable, minimisable, never maximised by its own button.
inline constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;

// Clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape.
inline constexpr int kMessageId = 10;
inline constexpr int kFirstButtonId = 100;
inline constexpr int kChooseFolderId = 200;
inline constexpr UINT_PTR kTimerId = 1;
inline constexpr UINT_PTR kBlinkTimerId = 2;

}  // namespace qs::win32
