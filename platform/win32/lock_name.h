#pragma once
#include <string>

namespace qs::platform::win32 {

// The name of the named mutex of one file's or folder's lock ("ini",
// "folder"): every spelling of the path meets the same one.
std::wstring LockName(const wchar_t* kind, const std::string& path);

}  // namespace qs::platform::win32
