#pragma once
#include <string>
#include <string_view>

// Windows paths taken apart and put together: "\" and "/" both separate,
// and a drive's root ("C:\") is a folder of its own. For ANSI and UTF-16
// text alike.
namespace qs::platform::win32 {

template <class Char>
constexpr bool IsSeparator(Char c) {
    return c == Char('\\') || c == Char('/');
}

// The path without its closing separators; a drive's root keeps its own.
template <class Char>
std::basic_string<Char> WithoutClosingSeparators(std::basic_string<Char> path) {
    while (path.size() > 3 && IsSeparator(path.back())) path.pop_back();
    return path;
}

// The folder closed by "\", unless a separator closes it already.
template <class Char>
std::basic_string<Char> WithClosingBackslash(std::basic_string<Char> folder) {
    if (folder.empty() || !IsSeparator(folder.back())) folder += Char('\\');
    return folder;
}

// Where the path's last name starts: after its last separator or a drive's
// colon ("C:name"); 0 without either.
template <class Char>
size_t NameStart(std::basic_string_view<Char> path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1]) || path[i - 1] == Char(':')) return i;
    return 0;
}

// The path's folder part, with its closing separator ("" for a bare name),
// and its last name.
template <class Char>
std::basic_string<Char> FolderPartOf(std::basic_string_view<Char> path) {
    return std::basic_string<Char>(path.substr(0, NameStart(path)));
}
template <class Char>
std::basic_string_view<Char> NameOf(std::basic_string_view<Char> path) {
    return path.substr(NameStart(path));
}

inline std::string FolderPartOf(std::string_view path) { return FolderPartOf<char>(path); }
inline std::wstring FolderPartOf(std::wstring_view path) { return FolderPartOf<wchar_t>(path); }
inline std::string_view NameOf(std::string_view path) { return NameOf<char>(path); }
inline std::wstring_view NameOf(std::wstring_view path) { return NameOf<wchar_t>(path); }

}  // namespace qs::platform::win32
