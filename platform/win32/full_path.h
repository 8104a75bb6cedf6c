#pragma once
#include <string>

namespace qs::platform::win32 {

// The path made full, as Windows would take it (GetFullPathNameW); as given
// when that fails.
std::wstring FullPath(const std::wstring& path);

}  // namespace qs::platform::win32
