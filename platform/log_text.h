#pragma once
#include <string>
#include <string_view>

// What both systems' log writers share: how the log names the player's home.
namespace qs::platform {

// `text` with every path into `home` (the folder itself, or a name under
// it) written from "~" on, as a bug report should show it. `anyCase` for
// Windows, whose paths match in any letter case. An empty or root home
// changes nothing.
std::string WithHomeAsTilde(std::string_view text, std::string_view home, bool anyCase);

// The name of the one older log beside `log`.
inline std::string OlderLog(const std::string& log) { return log + ".1"; }

}  // namespace qs::platform
