#pragma once
#include <windows.h>

#include <string>

#include "os.h"

namespace qs::win32 {

enum class Elevation {
    kNotOffered,  // the launcher already runs as administrator: the refusal stands as it is
    kDeclined,    // the player said no, here or at the system's prompt, or the start failed
    kStarted,     // the launcher runs again as administrator: this instance should quit
};

// After a refusal for lack of rights: unless the launcher already runs as
// administrator, asks (Yes/No, below the refusal's text) whether to start it
// again as administrator with `arguments`. No, or a refused prompt, changes
// nothing; another failure of the start is shown in an error box.
Elevation OfferElevation(HWND owner, platform::Os& os, const std::wstring& refusal, const std::string& arguments);

}  // namespace qs::win32
