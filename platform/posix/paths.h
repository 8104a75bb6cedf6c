#pragma once
#include <string>
#include <string_view>

// Linux paths taken apart and put together, "/" their one separator. (A
// path the launcher built from a Windows value is spelt for Linux first:
// posix/wine_names.h.)
namespace qs::platform::posix {

// `name` inside `folder`: "" is the working folder, "/" the root.
std::string Joined(const std::string& folder, std::string_view name);

// The path without its closing "/"s; "/" stays the root.
std::string WithoutClosingSlashes(std::string path);

// The path made lexically normal ("a/./b/../c" is "a/c"), without closing "/"s.
std::string NormalPath(const std::string& path);

// The last name of a path: all of it without a "/".
std::string_view NameOf(std::string_view path);

// The folder a path's last name is in: "." without a "/", "/" for a name
// in the root.
std::string FolderOf(std::string_view path);

// The path up to and with its last "/": "" without one. A relative name
// appended to it is taken where the path's own name is.
std::string FolderPartOf(std::string_view path);

}  // namespace qs::platform::posix
