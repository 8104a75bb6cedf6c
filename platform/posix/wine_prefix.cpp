#include "posix/wine_prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "posix/paths.h"
#include "text.h"

namespace fs = std::filesystem;

namespace qs::platform::posix {
namespace {

bool IsPrefixFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "dosdevices", ec) &&
           (fs::is_directory(folder / "drive_c", ec) || fs::is_regular_file(folder / "system.reg", ec));
}

std::string PrefixAbove(fs::path path) {
    for (;;) {
        if (IsPrefixFolder(path)) return path.string();
        const fs::path parent = path.parent_path();
        if (parent == path || parent.empty()) return {};
        path = parent;
    }
}

}  // namespace

std::string DefaultWinePrefix() { return WinePrefixOf(std::getenv("WINEPREFIX"), std::getenv("HOME"), getuid()); }

std::string WinePrefixOf(const char* winePrefix, const char* home, uid_t user) {
    if (winePrefix && *winePrefix) return winePrefix;
    if (home && *home) return std::string(home) + "/.wine";
    if (const passwd* entry = getpwuid(user); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir) + "/.wine";
    return {};
}

std::string WinePrefixHolding(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    const fs::path given = fs::absolute(path, ec);
    if (ec) return {};
    fs::path lexical = given.lexically_normal();
    if (lexical.has_relative_path() && !lexical.has_filename()) lexical = lexical.parent_path();
    std::string prefix = PrefixAbove(lexical);
    if (!prefix.empty()) return prefix;
    // A game reached through a symlink lies in the prefix its real path names.
    const fs::path real = fs::canonical(given, ec);
    if (ec || real == lexical) return {};
    return PrefixAbove(real);
}

std::string DriveRoot(const std::string& prefix, char letter) {
    letter = AsciiLower(letter);
    if (prefix.empty() || letter < 'a' || letter > 'z') return {};
    const fs::path link = fs::path(prefix) / "dosdevices" / (std::string(1, letter) + ":");
    std::error_code ec;
    if (!fs::is_directory(link, ec)) return {};  // no such drive, or its link leads nowhere
    fs::path root = link;
    if (fs::is_symlink(fs::symlink_status(link, ec))) {
        const fs::path target = fs::read_symlink(link, ec);
        if (ec) return {};
        // Keep the prefix's path as the user wrote it ("~/.wine/drive_c", not
        // where its symlinks resolve to) unless the link leads somewhere else.
        root = (target.is_absolute() ? target : link.parent_path() / target).lexically_normal();
        if (!fs::equivalent(root, link, ec)) root = fs::canonical(link, ec);
        if (ec) return {};
    }
    return WithoutClosingSlashes(root.string());
}

}  // namespace qs::platform::posix
