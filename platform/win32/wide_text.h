#pragma once
#include <string>
#include <string_view>

// Windows' own text is UTF-16 ("W" functions). The launcher's settings and
// paths are ANSI, in the system's code page, as the "A" functions take them;
// its own texts are UTF-8. The names say which is which.
namespace qs::platform::win32 {

std::wstring WideFromAnsi(std::string_view ansi);
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The running executable's full path, however long.
std::string AnsiModulePath();
std::wstring WideModulePath();

}  // namespace qs::platform::win32
