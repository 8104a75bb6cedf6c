#pragma once
#include <windows.h>

#include <string_view>

#include "os.h"

namespace qs::platform::win32 {

// The language of the reasons below from now on; until set, Windows picks.
void SetReasonLanguage(Language language);

// A failed call's Status: its error code with the system's text for it in
// the launcher's language, or where Windows has none in it, in the language
// Windows picks by itself. `subject` (UTF-8) is the file or program the call
// was about, which the text names where it has a place for one ("Bad EXE
// format for %1.").
Status ErrorStatus(DWORD error, std::string_view subject = {});

// The same for GetLastError(), read at once.
inline Status LastErrorStatus(std::string_view subject = {}) { return ErrorStatus(GetLastError(), subject); }

}  // namespace qs::platform::win32
