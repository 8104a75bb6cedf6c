#pragma once
#include <string>
#include <vector>

// The Wine prefixes that the tools players install Windows games with keep
// of their own, and the game's registry entry looked for in them.
namespace qs::platform::posix {

// Where the tools keep their files for one user: the home folder, and the
// data and config folders of the XDG base directories (XDG_DATA_HOME and
// XDG_CONFIG_HOME when absolute, else ~/.local/share and ~/.config).
struct ToolPlaces {
    std::string home, dataHome, configHome;
};
// For this home folder with these values of XDG_DATA_HOME and XDG_CONFIG_HOME (null when unset).
ToolPlaces ToolPlacesOf(const std::string& home, const char* dataHome = nullptr, const char* configHome = nullptr);
// The launcher's own user, from HOME and the XDG variables.
ToolPlaces ToolPlacesFromEnvironment();

// The prefixes, in the order they are looked in, each once:
//   1. Lutris: ~/Games/*, then the "prefix:" of each game file in the games/
//      folders of its config and data folders (XDG's, then the defaults,
//      then the Flatpak's ~/.var/app/net.lutris.Lutris/{config,data}/lutris);
//   2. Bottles: the bottles of the Flatpak's data folder
//      (~/.var/app/com.usebottles.bottles/data/bottles), then of
//      $XDG_DATA_HOME/bottles and ~/.local/share/bottles, each followed by
//      those in the custom_bottles_path its data.yml names;
//   3. winetricks: ~/.local/share/wineprefixes/*;
//   4. PlayOnLinux: ~/.PlayOnLinux/wineprefix/*;
//   5. Heroic: the winePrefix of each game in GamesConfig/*.json of its
//      config folder ($XDG_CONFIG_HOME/heroic, then the Flatpak's
//      ~/.var/app/com.heroicgameslauncher.hgl/config/heroic), <winePrefix>/pfx
//      for Proton, then ~/Games/Heroic/Prefixes/*/* (and their pfx);
//   6. Steam: steamapps/compatdata/*/pfx of every library that
//      libraryfolders.vdf lists, and of Steam's own folder (~/.steam/steam,
//      ~/.local/share/Steam, the Flatpak's ~/.var/app/com.valvesoftware.Steam/data/Steam).
// Within a place by name. Only folders that hold a system.reg are listed;
// nothing inside them (drive_c) is walked, and a config file that is
// damaged, no regular file or too big names nothing.
std::vector<std::string> GameManagerPrefixes(const ToolPlaces& places);
// Below this home folder, with the environment's XDG_DATA_HOME and XDG_CONFIG_HOME.
std::vector<std::string> GameManagerPrefixes(const std::string& home);

// The Lutris game files (YAML) of these places, by folder and then by name.
std::vector<std::string> LutrisGameFiles(const ToolPlaces& places);
// The "prefix:" a Lutris game file names (the key under "game:"), with "~"
// as the home folder; "" when it has none.
std::string LutrisPrefix(const std::string& gameFileText, const std::string& home);
// The Bottles data folders (each holding bottles/ and runners/), the Flatpak's first.
std::vector<std::string> BottlesDataFolders(const ToolPlaces& places);
// The Heroic GamesConfig/*.json files, by folder and then by name.
std::vector<std::string> HeroicGameConfigs(const ToolPlaces& places);
// A game of a Heroic GamesConfig file: its Wine prefix (for Proton the
// "pfx" inside its winePrefix) and the Wine it is run with (wineVersion).
struct HeroicGame {
    std::string prefix;
    std::string wine;      // wineVersion.bin, as written
    std::string wineName;  // wineVersion.name
    bool proton = false;   // wineVersion.type "proton"
};
// The games of one GamesConfig file's text; none when it is no valid JSON.
std::vector<HeroicGame> HeroicGamesIn(const std::string& jsonText, const std::string& home);
// A path as Heroic and Lutris write it: "~" or "~/..." for the home folder.
std::string WithHome(const std::string& path, const std::string& home);

// A prefix of Steam's Proton: ".../steamapps/compatdata/<id>/pfx".
bool IsProtonPrefix(const std::string& prefix);

struct PrefixFind {
    std::string value;   // the value, a Windows path as the Linux path it stands for
    std::string prefix;  // the prefix it came from; "" when none holds it
};

// The first of `prefixes` whose system.reg holds the string value under
// HKEY_LOCAL_MACHINE\<key>. A prefix whose file is unreadable, damaged or
// holds no string there is passed over.
PrefixFind FindInPrefixes(const std::vector<std::string>& prefixes, const std::string& key,
                          const std::string& value);

}  // namespace qs::platform::posix
