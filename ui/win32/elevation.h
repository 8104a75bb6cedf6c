#pragma once
#include <windows.h>

#include <string>

#include "os.h"

namespace qs::win32 {

// After a refusal for lack of rights: unless the launcher already runs as
// administrator, asks (Yes/No, below the refusal's text) whether to start it
// again as administrator with `arguments`. True when that instance was
// started, and this one should quit. No, or a refused prompt, changes nothing;
// another failure of the start is shown in an error box.
bool OfferElevation(HWND owner, platform::Os& os, const std::wstring& refusal, const std::string& arguments);

}  // namespace qs::win32
