#include "com.h"
#include "win32/system_library.h"

#include <windows.h>

namespace qs::win32 {

bool UseCom() {
    // Never uninitialised: objects of it (a screen reader's annotations) live as long as the window.
    thread_local const bool started =
        SUCCEEDED(platform::win32::ComInitialize());
    return started;
}

}  // namespace qs::win32
