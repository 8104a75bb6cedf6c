#include "posix/game_manager_prefixes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <set>

#include "error.h"
#include "posix/config_text.h"
#include "posix/paths.h"
#include "posix/small_file.h"
#include "posix/wine_names.h"
#include "posix/wine_registry.h"
#include "posix/xdg_folders.h"
#include "text.h"

namespace fs = std::filesystem;

namespace qs::platform::posix {
namespace {

bool HasRegistry(const fs::path& prefix) {
    std::error_code ec;
    return fs::is_regular_file(prefix / "system.reg", ec);
}

// The folders directly inside `place`, by name.
std::vector<fs::path> FoldersIn(const fs::path& place) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (fs::directory_iterator it(place, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind)) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The regular files directly inside `place` whose names end in `extension`, by name.
std::vector<fs::path> FilesIn(const fs::path& place, const char* extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(place, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind) && it->path().extension() == extension) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The folders in order, each once.
std::vector<fs::path> Distinct(std::initializer_list<fs::path> folders) {
    std::vector<fs::path> kept;
    for (const fs::path& folder : folders)
        if (!folder.empty() && std::find(kept.begin(), kept.end(), folder) == kept.end()) kept.push_back(folder);
    return kept;
}

// Steam's own folders, each library listed once whatever links lead to it.
std::vector<fs::path> SteamLibraries(const ToolPlaces& places) {
    const fs::path h(places.home);
    std::vector<fs::path> libraries;
    std::set<std::string> seen;
    const auto add = [&](const fs::path& library) {
        std::error_code ec;
        const fs::path real = fs::canonical(library, ec);
        if (ec || !fs::is_directory(real / "steamapps", ec)) return;
        if (seen.insert(real.string()).second) libraries.push_back(library);
    };
    for (const fs::path& root :
         {h / ".steam/steam", h / ".local/share/Steam", h / ".var/app/com.valvesoftware.Steam/data/Steam"}) {
        add(root);
        for (const char* list : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
            if (const auto text = ReadSmallFile(root / list))
                for (const std::string& path : VdfPaths(*text))
                    if (!path.empty() && path.front() == '/') add(path);
    }
    return libraries;
}

}  // namespace

ToolPlaces ToolPlacesOf(const std::string& home, const char* dataHome, const char* configHome) {
    return {home, XdgFolder(dataHome, home, ".local/share"), XdgFolder(configHome, home, ".config")};
}

ToolPlaces ToolPlacesFromEnvironment() {
    const char* home = std::getenv("HOME");
    return ToolPlacesOf(home ? home : "", std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"));
}

std::string WithHome(const std::string& path, const std::string& home) {
    if (path == "~") return home;
    if (path.starts_with("~/")) return home + path.substr(1);
    return path;
}

std::string LutrisPrefix(const std::string& gameFileText, const std::string& home) {
    return WithHome(YamlValue(gameFileText, {"game", "prefix"}), home);
}

std::vector<std::string> LutrisGameFiles(const ToolPlaces& places) {
    std::vector<std::string> files;
    if (places.home.empty()) return files;
    const fs::path h(places.home);
    for (const fs::path& lutris :
         Distinct({fs::path(places.configHome) / "lutris", h / ".config/lutris", fs::path(places.dataHome) / "lutris",
                   h / ".local/share/lutris", h / ".var/app/net.lutris.Lutris/config/lutris",
                   h / ".var/app/net.lutris.Lutris/data/lutris"}))
        for (const fs::path& file : FilesIn(lutris / "games", ".yml")) files.push_back(file.string());
    return files;
}

std::vector<std::string> BottlesDataFolders(const ToolPlaces& places) {
    std::vector<std::string> folders;
    if (places.home.empty()) return folders;
    const fs::path h(places.home);
    for (const fs::path& data : Distinct({h / ".var/app/com.usebottles.bottles/data/bottles",
                                          fs::path(places.dataHome) / "bottles", h / ".local/share/bottles"}))
        folders.push_back(data.string());
    return folders;
}

std::vector<std::string> HeroicGameConfigs(const ToolPlaces& places) {
    std::vector<std::string> files;
    if (places.home.empty()) return files;
    const fs::path h(places.home);
    for (const fs::path& heroic : Distinct({fs::path(places.configHome) / "heroic", h / ".config/heroic",
                                            h / ".var/app/com.heroicgameslauncher.hgl/config/heroic"}))
        for (const fs::path& file : FilesIn(heroic / "GamesConfig", ".json")) files.push_back(file.string());
    return files;
}

std::vector<HeroicGame> HeroicGamesIn(const std::string& jsonText, const std::string& home) {
    std::vector<HeroicGame> games;
    const std::optional<Json> config = ParseJson(jsonText);
    if (!config || config->kind != Json::Kind::kObject) return games;
    for (const Json& game : config->items) {
        if (game.kind != Json::Kind::kObject) continue;
        std::string prefix = WithHome(game.String({"winePrefix"}), home);
        if (prefix.empty() || prefix.front() != '/') continue;
        const std::string type = game.String({"wineVersion", "type"});
        const bool proton = type == "proton";
        if (proton) prefix += "/pfx";
        games.push_back({std::move(prefix), game.String({"wineVersion", "bin"}), game.String({"wineVersion", "name"}),
                         proton});
    }
    return games;
}

namespace {

// The key's longest name, in lower case, as system.reg spells it somewhere in
// any letter case; "" where it is no plain ASCII (the file escapes others).
std::string Needle(const std::string& key) {
    std::string longest, name;
    for (size_t i = 0; i <= key.size(); ++i) {
        if (i == key.size() || key[i] == '\\') {
            if (name.size() > longest.size()) longest = name;
            name.clear();
        } else {
            const auto c = static_cast<unsigned char>(key[i]);
            if (c < 0x20 || c >= 0x7f || c == '"') return {};
            name += AsciiLower(key[i]);
        }
    }
    return longest;
}

// Whether the file holds `needle` in any letter case: a look through its bytes
// in blocks, many times cheaper than reading its lines, so that the prefixes
// without the game cost little.
bool MayHold(const fs::path& file, const std::string& needle) {
    if (needle.empty()) return true;
    const int fd = OpenSmallFile(file.string(), kRegistryFileLimit);
    if (fd < 0) return false;  // no hive the reader could read either
    std::vector<char> block(size_t{1} << 20);
    size_t kept = 0;
    bool found = false;
    for (;;) {
        const ssize_t got = read(fd, block.data() + kept, block.size() - kept);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const size_t end = kept + static_cast<size_t>(got);
        for (size_t i = kept; i < end; ++i) block[i] = AsciiLower(block[i]);
        if (std::string_view(block.data(), end).find(needle) != std::string_view::npos) {
            found = true;
            break;
        }
        // A name cut by the block's end is found in the next.
        kept = std::min(needle.size() - 1, end);
        std::memmove(block.data(), block.data() + end - kept, kept);
    }
    close(fd);
    return found;
}

}  // namespace

std::vector<std::string> GameManagerPrefixes(const ToolPlaces& places) {
    std::vector<std::string> prefixes;
    if (places.home.empty()) return prefixes;
    std::set<std::string> seen;
    const auto add = [&](const fs::path& folder) {
        const std::string path = NormalPath(folder.string());
        if (HasRegistry(path) && seen.insert(path).second) prefixes.push_back(path);
    };
    const fs::path h(places.home);
    for (const fs::path& folder : FoldersIn(h / "Games")) add(folder);
    for (const std::string& file : LutrisGameFiles(places))
        if (const auto text = ReadSmallFile(file))
            if (const std::string prefix = LutrisPrefix(*text, places.home); !prefix.empty() && prefix.front() == '/')
                add(prefix);
    for (const std::string& data : BottlesDataFolders(places)) {
        for (const fs::path& folder : FoldersIn(fs::path(data) / "bottles")) add(folder);
        if (const auto text = ReadSmallFile(data + "/data.yml"))
            if (const std::string custom = WithHome(YamlValue(*text, {"custom_bottles_path"}), places.home);
                !custom.empty() && custom.front() == '/')
                for (const fs::path& folder : FoldersIn(custom)) add(folder);
    }
    for (const char* place : {".local/share/wineprefixes", ".PlayOnLinux/wineprefix"})
        for (const fs::path& folder : FoldersIn(h / place)) add(folder);
    for (const std::string& file : HeroicGameConfigs(places))
        if (const auto text = ReadSmallFile(file))
            for (const HeroicGame& game : HeroicGamesIn(*text, places.home)) add(game.prefix);
    for (const fs::path& tool : FoldersIn(h / "Games/Heroic/Prefixes"))
        for (const fs::path& folder : FoldersIn(tool)) {
            add(folder);
            add(folder / "pfx");
        }
    for (const fs::path& library : SteamLibraries(places))
        for (const fs::path& game : FoldersIn(library / "steamapps/compatdata")) add(game / "pfx");
    return prefixes;
}

std::vector<std::string> GameManagerPrefixes(const std::string& home) {
    return GameManagerPrefixes(ToolPlacesOf(home, std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME")));
}

bool IsProtonPrefix(const std::string& prefix) {
    fs::path path = fs::path(prefix).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    const fs::path id = path.parent_path(), compat = id.parent_path();
    return path.filename() == "pfx" && !id.filename().empty() && compat.filename() == "compatdata" &&
           compat.parent_path().filename() == "steamapps";
}

PrefixFind FindInPrefixes(const std::vector<std::string>& prefixes, const std::string& key,
                          const std::string& value) {
    const std::string needle = Needle(key);
    for (const std::string& prefix : prefixes) {
        if (!MayHold(fs::path(prefix) / "system.reg", needle)) continue;
        std::string text;
        try {
            text = ReadWineRegistryText(prefix, key, value);
        } catch (const Error&) {
            continue;  // a value of another type: no game folder there
        }
        if (text.empty()) continue;
        if (std::string path = WindowsPathToUnix(prefix, text); !path.empty()) return {std::move(path), prefix};
    }
    return {};
}

}  // namespace qs::platform::posix
