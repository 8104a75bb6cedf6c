#include "win32/shell_library.h"

#include <string>

namespace qs::platform::win32 {

FARPROC ShellProc(const char* name) {
    // From the system folder by its full path: never a planted copy beside the exe.
    static const HMODULE shell = [] {
        wchar_t folder[MAX_PATH];
        const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return static_cast<HMODULE>(nullptr);
        return LoadLibraryW((std::wstring(folder, n) + L"\\shell32.dll").c_str());
    }();
    if (!shell) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return GetProcAddress(shell, name);
}

}  // namespace qs::platform::win32
