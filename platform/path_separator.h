#pragma once

namespace qs::platform {

// The separator this build's paths are written with.
#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

}  // namespace qs::platform
