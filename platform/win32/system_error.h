#pragma once
#include <windows.h>

#include "os.h"

namespace qs::platform::win32 {

// The language of the reasons below from now on; until set, Windows picks.
void SetReasonLanguage(Language language);

// A failed call's Status: its error code with the system's text for it in
// the launcher's language, or where Windows has none in it, in the language
// Windows picks by itself.
Status ErrorStatus(DWORD error);

// The same for GetLastError(), read at once.
inline Status LastErrorStatus() { return ErrorStatus(GetLastError()); }

}  // namespace qs::platform::win32
