#pragma once
#include <string>
#include <string_view>

namespace qs::platform {

// A system message taken with its inserts unfilled ("Bad EXE format for %1.")
// made whole: each insert ("%1" to "%99", with or without a "!format!") is
// `subject`, the file or program the failed call was about. Without one, an
// insert goes with the blank before it, so no "%1" ever reaches the player.
std::string FillInserts(std::string_view message, std::string_view subject);

}  // namespace qs::platform
