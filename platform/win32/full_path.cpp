#include "win32/full_path.h"

#include <windows.h>

namespace qs::platform::win32 {

std::wstring FullPath(const std::wstring& path) {
    // The size asked first, then the path; again should it have grown between.
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; attempt < 2 && size > 0; ++attempt) {
        std::wstring full(size, L'\0');
        const DWORD n = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
        if (n == 0) break;
        if (n < size) return full.substr(0, n);
        size = n;
    }
    return path;
}

}  // namespace qs::platform::win32
