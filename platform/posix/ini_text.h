#pragma once
#include <string>
#include <string_view>

// The INI format on bytes, as the Windows profile functions see it.
namespace qs::platform::posix::ini {

// The value GetPrivateProfileStringA gives with "" as default and a 2048-byte buffer.
std::string ReadValue(std::string_view content, std::string_view section, std::string_view key);

// The file's content with one key set; every other line kept byte for byte.
std::string WriteValue(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value);

}  // namespace qs::platform::posix::ini
