#pragma once
#include <string>
#include <string_view>

// The window speaks UTF-16 to Windows ("W" functions) so that its Russian texts
// read correctly whatever the system's ANSI code page; the logic speaks UTF-8.
namespace qs::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The running executable's full path, as UTF-8.
std::string ExecutablePath();

}  // namespace qs::win32
