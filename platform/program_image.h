#pragma once
#include <cstdint>
#include <functional>
#include <string>

// What a game's program file is, told from its first bytes, so that damaged
// bytes are never handed to the kernel or to Wine.
namespace qs::platform {

enum class ProgramImage {
    kWindows,  // an "MZ" header whose PE signature lies where the header points
    kScript,   // "#!": a script its interpreter runs
    kOther,    // anything else: cut off, overwritten, or no program at all
};

// `read(offset, count)` gives up to `count` bytes of the file from `offset`,
// fewer at its end.
ProgramImage ImageOf(const std::function<std::string(std::uint64_t offset, std::size_t count)>& read);

}  // namespace qs::platform
