/*
 * Finds the Wine that a game manager recorded for a prefix, by reading that manager's own
 * configuration. RecordedWineOf asks one reader per tool in turn. Bottles and PlayOnLinux are
 * recognised by a file inside the prefix, Lutris and Heroic by a game's configuration that names
 * the prefix. A reader returns nullopt only when the prefix is not its tool's; any record, even
 * one without a Wine path, ends the search. FirstThere and NamedByPath turn a recorded name or
 * path into `wine`, and set `there` when an executable file is found.
 */
#include "posix/prefix_wine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "posix/config_text.h"
#include "posix/paths.h"
#include "posix/small_file.h"

namespace fs = std::filesystem;

namespace qs::platform::posix {
namespace {

bool IsProgram(const fs::path& path) {
    struct stat st {};
    // The regular-file test matters because access with X_OK also succeeds on a folder that may be
    // entered. stat follows links, so a link to a program counts.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The first of the places where it is, else the first: where it belongs.
void FirstThere(const std::vector<fs::path>& candidates, RecordedWine& recorded) {
    for (const fs::path& candidate : candidates)
        if (IsProgram(candidate)) {
            recorded.wine = candidate.string();
            recorded.there = true;
            return;
        }
    // `there` is not set here, so the path tells where the Wine was expected, not that it exists.
    if (!candidates.empty()) recorded.wine = candidates.front().string();
}

// A Wine named by a path of its own: there only when that is a full path to a program.
void NamedByPath(const std::string& path, RecordedWine& recorded) {
    recorded.wine = path;
    // A relative path would depend on the working folder, so it is kept in `wine` but never counts
    // as there.
    recorded.there = !path.empty() && path.front() == '/' && IsProgram(path);
}

bool SameFolder(const std::string& a, const std::string& b) {
    // Comparing the text first lets two spellings of a folder that doesn't exist match. equivalent
    // then catches links to the same folder; with `ec`, a failure gives false instead of an
    // exception.
    if (NormalPath(a) == NormalPath(b)) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// A name that stays one folder's name: no way out of the runners' folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<RecordedWine> FromBottles(const fs::path& prefix, const ToolPlaces& places) {
    const auto text = ReadSmallFile(prefix / "bottle.yml");
    if (!text) return std::nullopt;
    RecordedWine recorded;
    recorded.tool = "Bottles";
    recorded.name = YamlValue(*text, {"Runner"});
    // The record still goes back with its tool set and `wine` empty, so the later readers are not
    // asked about this prefix.
    if (recorded.name.empty() || recorded.name.starts_with("sys-")) {
        recorded.name.clear();  // the system's Wine
        return recorded;
    }
    // A name that would lead out of the runners' folder names none there is.
    if (!PlainName(recorded.name)) {
        // Keeping the name in `wine` tells this case from the system's Wine, where `wine` stays
        // empty.
        recorded.wine = recorded.name;
        return recorded;
    }
    std::vector<fs::path> candidates;
    // A bottle in /data/bottles/Game has its runners in /data/runners. That place is tried before
    // the known data folders, so a Bottles folder kept elsewhere uses its own runners.
    if (prefix.parent_path().filename() == "bottles")
        candidates.push_back(prefix.parent_path().parent_path() / "runners" / recorded.name / "bin/wine");
    for (const std::string& data : BottlesDataFolders(places)) {
        const fs::path candidate = fs::path(data) / "runners" / recorded.name / "bin/wine";
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    }
    FirstThere(candidates, recorded);
    return recorded;
}

std::optional<RecordedWine> FromPlayOnLinux(const fs::path& prefix, const ToolPlaces& places) {
    const auto text = ReadSmallFile(prefix / "playonlinux.cfg");
    if (!text) return std::nullopt;
    RecordedWine recorded;
    recorded.tool = "PlayOnLinux";
    recorded.name = LineValue(*text, "VERSION");
    if (recorded.name.empty()) return recorded;
    std::string arch = LineValue(*text, "ARCH");
    if (arch.empty()) arch = "x86";
    // Both values become folder names in the path below, so both must be plain.
    if (!PlainName(recorded.name) || !PlainName(arch)) {
        recorded.wine = recorded.name;
        return recorded;
    }
    // For /games/wineprefix/Game with VERSION 8.0 and no ARCH, the result is
    // /games/wine/linux-x86/8.0/bin/wine. A prefix kept elsewhere is looked up under the home
    // folder's .PlayOnLinux.
    const fs::path root = prefix.parent_path().filename() == "wineprefix" ? prefix.parent_path().parent_path()
                                                                           : fs::path(places.home) / ".PlayOnLinux";
    FirstThere({root / "wine" / ("linux-" + arch) / recorded.name / "bin/wine"}, recorded);
    return recorded;
}

// The folders come in order of preference, without repeats: when dataHome is ~/.local/share, the
// first two data folders are the same. `config` adds the configuration folders, which the search
// for installed runners leaves out.
std::vector<fs::path> LutrisFolders(const ToolPlaces& places, bool config) {
    const fs::path h(places.home);
    std::vector<fs::path> folders;
    for (const fs::path& folder :
         config ? std::vector<fs::path>{fs::path(places.configHome) / "lutris", h / ".config/lutris",
                                        fs::path(places.dataHome) / "lutris", h / ".local/share/lutris",
                                        h / ".var/app/net.lutris.Lutris/config/lutris",
                                        h / ".var/app/net.lutris.Lutris/data/lutris"}
                : std::vector<fs::path>{fs::path(places.dataHome) / "lutris", h / ".local/share/lutris",
                                        h / ".var/app/net.lutris.Lutris/data/lutris"})
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    return folders;
}

std::optional<RecordedWine> FromLutris(const fs::path& prefix, const ToolPlaces& places) {
    for (const std::string& file : LutrisGameFiles(places)) {
        const auto text = ReadSmallFile(file);
        if (!text) continue;
        const std::string named = LutrisPrefix(*text, places.home);
        // The first game file that names this prefix decides; later ones sharing it are not read.
        if (named.empty() || !SameFolder(named, prefix)) continue;
        RecordedWine recorded;
        recorded.tool = "Lutris";
        recorded.name = YamlValue(*text, {"wine", "version"});
        std::string custom = YamlValue(*text, {"wine", "custom_wine_path"});
        // No version of its own: the wine runner's default.
        for (const fs::path& folder : LutrisFolders(places, true)) {
            // Stops at the first folder that gave a version, and at once when the game's own file
            // had one.
            if (!recorded.name.empty()) break;
            for (const char* defaults : {"runners/wine.yml", "lutris.conf"}) {
                const auto config = ReadSmallFile(folder / defaults);
                if (!config) continue;
                recorded.name = YamlValue(*config, {"wine", "version"});
                // Replaced together with the version, so that a "custom" version and its path come
                // from the same file.
                custom = YamlValue(*config, {"wine", "custom_wine_path"});
                if (!recorded.name.empty()) break;
            }
        }
        if (recorded.name.empty() || recorded.name == "system") {
            recorded.name.clear();
            return recorded;
        }
        if (recorded.name == "custom") {
            NamedByPath(WithHome(custom, places.home), recorded);
            if (recorded.wine.empty()) recorded.wine = recorded.name;  // names none there is
            return recorded;
        }
        if (!PlainName(recorded.name)) {
            recorded.wine = recorded.name;
            return recorded;
        }
        std::vector<fs::path> candidates;
        for (const fs::path& folder : LutrisFolders(places, false))
            candidates.push_back(folder / "runners/wine" / recorded.name / "bin/wine");
        FirstThere(candidates, recorded);
        return recorded;
    }
    return std::nullopt;
}

std::optional<RecordedWine> FromHeroic(const fs::path& prefix, const ToolPlaces& places) {
    for (const std::string& file : HeroicGameConfigs(places)) {
        const auto text = ReadSmallFile(file);
        if (!text) continue;
        for (const HeroicGame& game : HeroicGamesIn(*text, places.home)) {
            if (!SameFolder(game.prefix, prefix)) continue;
            RecordedWine recorded;
            recorded.tool = "Heroic";
            recorded.name = game.wineName.empty() ? game.wine : game.wineName;
            recorded.proton = game.proton;
            // A Proton entry gets only its name and the `proton` flag; `wine` stays empty.
            if (!game.proton && !game.wine.empty()) NamedByPath(WithHome(game.wine, places.home), recorded);
            return recorded;
        }
    }
    return std::nullopt;
}

}  // namespace

RecordedWine RecordedWineOf(const std::string& prefix, const ToolPlaces& places) {
    if (prefix.empty()) return {};
    // Without its closing "/", the prefix's parent_path is the folder above it, which the Bottles
    // and PlayOnLinux readers rely on.
    const fs::path folder(NormalPath(prefix));
    if (auto recorded = FromBottles(folder, places)) return *recorded;
    if (auto recorded = FromPlayOnLinux(folder, places)) return *recorded;
    // The remaining readers expand paths against the home folder, so without one only the files
    // inside the prefix are consulted.
    if (places.home.empty()) return {};
    if (auto recorded = FromLutris(folder, places)) return *recorded;
    if (auto recorded = FromHeroic(folder, places)) return *recorded;
    return {};
}

}  // namespace qs::platform::posix
