/*
 * Walks the top-level windows and stops at the first visible one with the wanted process and
 * class.
 */
#include "top_window.h"

namespace qs::test {

HWND WindowOf(DWORD process, const wchar_t* className) {
    struct Search {
        DWORD process;
        const wchar_t* className;
        HWND found;
    } search{process, className, nullptr};
    // The callbacks run before EnumWindows returns, so they can safely write to the local search.
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t name[64];
            if (owner == s.process && IsWindowVisible(window) && GetClassNameW(window, name, 64) &&
                lstrcmpW(name, s.className) == 0) {
                s.found = window;
                // Stopping here makes EnumWindows itself return FALSE, so its result cannot signal
                // failure.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace qs::test
