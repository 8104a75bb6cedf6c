#pragma once
#include <string>

namespace qs::platform::win32 {

// The name of the copy an INI write edits before it replaces the file at
// `path`: in the same folder, "<name>.qs-<process id>-<number>.tmp", so that
// it clashes with no file of the game and no live writer's copy. Each call
// gives a new number.
std::string IniCopyName(const std::string& path);

// Removes the copies of `path` left by writers that were killed before they
// replaced the file: those whose process is gone. A live writer's copy stays.
// The Linux launcher's temporary files for it (".<name>.XXXXXX") go too once
// a minute old: no live writer keeps one that long.
void RemoveLeftoverIniCopies(const std::string& path);

}  // namespace qs::platform::win32
