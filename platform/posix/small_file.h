#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace qs::platform::posix {

// The whole of a small configuration file another program keeps (a game
// manager's YAML, JSON or key list), read without ever waiting on it:
// nullopt for anything but a regular file of at most `maxBytes` (a FIFO,
// a device such as /dev/zero, a loop of links, a folder, one that grew past
// the bound while read) and for one that can't be read.
inline constexpr size_t kSmallFileBytes = size_t{1} << 20;
std::optional<std::string> ReadSmallFile(const std::string& path, size_t maxBytes = kSmallFileBytes);

}  // namespace qs::platform::posix
