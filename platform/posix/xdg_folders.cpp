#include "posix/xdg_folders.h"
#include "posix/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qs::platform::posix {
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {}, *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string XdgFolder(const char* value, const std::string& home, std::string_view fallback) {
    if (value && value[0] == '/') return WithoutClosingSlashes(value);
    if (home.empty()) return {};
    std::string folder = WithoutClosingSlashes(home);
    if (folder.back() != '/') folder += '/';
    return WithoutClosingSlashes(folder + std::string(fallback));
}

std::string XdgConfigHome() { return XdgFolder(std::getenv("XDG_CONFIG_HOME"), HomeFolder(), ".config"); }
std::string XdgDataHome() { return XdgFolder(std::getenv("XDG_DATA_HOME"), HomeFolder(), ".local/share"); }
std::string XdgStateHome() { return XdgFolder(std::getenv("XDG_STATE_HOME"), HomeFolder(), ".local/state"); }

}  // namespace qs::platform::posix
