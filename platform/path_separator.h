#pragma once
#include <string>

namespace qs::platform {

// The separator this build's paths are written with.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// Either separator: a Windows path read on Linux keeps its "\".
constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder ready for a name to be appended: as it is when empty or closed
// by a separator of either kind, else closed by "\" when it is written with
// one (C:\Games\Quorvane, on Linux too), else by this build's own separator.
inline std::string WithClosingSeparator(std::string folder) {
    if (!folder.empty() && !IsSeparator(folder.back()))
        folder += folder.find('\\') != std::string::npos ? '\\' : kSeparator;
    return folder;
}

}  // namespace qs::platform
