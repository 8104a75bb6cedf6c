#pragma once
#include <string_view>

// The two ways Windows matches names without regard to case; every such
// comparison of the Windows build goes through one of them.
namespace qs::platform::win32 {

// INI section and key names as the profile functions match them: the ANSI
// text folded as the invariant locale folds it.
bool SameProfileName(std::string_view a, std::string_view b);

// File names as the file system matches them: UTF-16 units by its own
// upper-case table, no locale.
bool SameFileName(std::wstring_view a, std::wstring_view b);

}  // namespace qs::platform::win32
