#include "com.h"
#include "windows_api.h"

#include <windows.h>

namespace qs::win32 {

bool UseCom() {
    // Never uninitialised: objects of it (a screen reader's annotations) live as long as the window.
    thread_local const bool started =
        SUCCEEDED(platform::win32::ComInitialize());
    return started;
}

}  // namespace qs::win32
