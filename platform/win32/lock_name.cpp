#include "win32/lock_name.h"

#include <windows.h>

#include "win32/full_path.h"
#include "win32/wide_text.h"

namespace qs::platform::win32 {

// One name per file or folder for the launcher's locks: the full path, upper-cased as
// Windows matches paths, hashed (FNV-1a 64) since a kernel object's name may
// hold no backslash after its namespace.
std::wstring LockName(const wchar_t* kind, const std::string& path) {
    std::wstring full = FullPath(WideFromAnsi(path));
    if (!full.empty()) {
        const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.data(),
                                    static_cast<int>(full.size()), nullptr, 0, nullptr, nullptr, 0);
        std::wstring upper(static_cast<size_t>(n > 0 ? n : 0), L'\0');
        if (n > 0 && LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.data(),
                                   static_cast<int>(full.size()), upper.data(), n, nullptr, nullptr, 0) == n)
            full = upper;
    }
    unsigned long long hash = 14695981039346656037ull;
    for (wchar_t c : full) {
        for (int byte = 0; byte < 2; ++byte) {
            hash ^= (static_cast<unsigned>(c) >> (8 * byte)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 0xF];
    hex[16] = L'\0';
    return std::wstring(L"Local\\quorvane-shell-") + kind + L"-" + hex;
}

}  // namespace qs::platform::win32
