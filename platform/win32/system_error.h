#pragma once
#include <windows.h>

#include "os.h"

namespace qs::platform::win32 {

// A failed call's Status: its error code with the system's text for it in
// the user's language.
Status ErrorStatus(DWORD error);

// The same for GetLastError(), read at once.
inline Status LastErrorStatus() { return ErrorStatus(GetLastError()); }

}  // namespace qs::platform::win32
