#include "com.h"

#include <windows.h>
#include <objbase.h>

namespace qs::win32 {

bool UseCom() {
    // Never uninitialised: objects of it (a screen reader's annotations) live as long as the window.
    thread_local const bool started =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    return started;
}

}  // namespace qs::win32
