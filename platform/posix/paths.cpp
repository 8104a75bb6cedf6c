/*
 * Cuts and joins Linux paths purely as text, mostly at the last "/"; the disk is not consulted, so
 * links stay unresolved.
 */
#include "posix/paths.h"

#include <filesystem>

namespace qs::platform::posix {

std::string Joined(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    return folder + (folder.back() == '/' ? "" : "/") + std::string(name);
}

std::string WithoutClosingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string NormalPath(const std::string& path) {
    // lexically_normal keeps a closing "/": "a/b/.." becomes "a/", which is then cut to "a".
    return WithoutClosingSlashes(std::filesystem::path(path).lexically_normal().string());
}

std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // For "/a" the slash is at 0, and cutting before it would leave "" instead of the root.
    return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

std::string FolderPartOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace qs::platform::posix
