#pragma once
#include <functional>
#include <string>
#include <string_view>

// Long paths on the message line, which never wraps: cut in the middle, so
// that the drive or first folders and the file's name can still be read.
namespace qs::ui {

// What stands for the part cut out.
inline constexpr char kEllipsis[] = "\u2026";

// `line` (UTF-8, one line) shortened until `fits` takes it: whole folder
// names are taken out of the middle of its path first (the part up to the
// first folder and the part from the last separator stay), then, where even
// that is too wide or there is no path, characters from the middle of the
// line. A line that fits comes back as it is.
std::string ElideMiddle(std::string_view line, const std::function<bool(std::string_view)>& fits);

}  // namespace qs::ui
