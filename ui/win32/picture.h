#pragma once
#include <windows.h>

namespace qs::win32 {

// A PNG picture from the program's resources (type RCDATA) as a 32-bit DIB
// section, decoded by the Windows Imaging Component; null where it can't be
// (no COM on this thread, no decoder). Needs COM initialised on the thread.
HBITMAP LoadPngPicture(HINSTANCE instance, int id);

// A new DIB section of `width` x `height` holding `picture` resampled to it,
// smoothly; null when it could not be made.
HBITMAP ScaledPicture(HBITMAP picture, int width, int height);

}  // namespace qs::win32
