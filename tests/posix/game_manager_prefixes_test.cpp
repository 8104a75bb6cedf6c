// The game found in the Wine prefixes of Lutris, Bottles, winetricks and
// PlayOnLinux, in a home folder made by the test; and a Proton prefix, which
// the system's Wine must never start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "os.h"
#include "posix/game_manager_prefixes.h"
#include "posix/start_program.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::posix::FindInPrefixes;
using platform::posix::GameManagerPrefixes;
using platform::posix::IsProtonPrefix;

constexpr char kKey[] = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";

// A prefix as the tools make it: drive_c, its drive link, and system.reg
// holding `registry` after Wine's header ("" for none of the game's); a
// registry starting with "!" is the whole file, header and all.
void MakePrefix(const std::string& prefix, const std::string& registry) {
    MakeFolder(prefix + "/drive_c/Games/Quorvane");
    MakeFolder(prefix + "/dosdevices");
    if (symlink("../drive_c", (prefix + "/dosdevices/c:").c_str()) != 0) FAIL() << "no link in " << prefix;
    WriteFile(prefix + "/system.reg", registry.starts_with("!") ? registry.substr(1)
                                      : "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" + registry);
}

std::string Entry(const std::string& folder = "C:\\\\Games\\\\Quorvane\\\\") {
    return "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n\"AppPath\"=\"" + folder +
           "\"\n";
}

struct PrefixCase {
    const char* name;
    // Prefixes below the home folder ("~/" stripped): their path and their registry.
    std::vector<std::pair<std::string, std::string>> prefixes;
    // Lutris game files below the home folder, and the prefix each names.
    std::vector<std::pair<std::string, std::string>> lutrisGames;
    std::string found;  // the prefix the game is found in, below the home folder; "" for none
    bool proton = false;
};

class PrefixSearch : public ::testing::TestWithParam<PrefixCase> {
protected:
    std::string At(const std::string& below) const { return home / below; }
    TempFolder home;
};

TEST_P(PrefixSearch, FirstPrefixHoldingTheEntry) {
    const PrefixCase& c = GetParam();
    for (const auto& [prefix, registry] : c.prefixes) MakePrefix(At(prefix), registry);
    for (const auto& [file, prefix] : c.lutrisGames) {
        MakeFolder(At(file.substr(0, file.rfind('/'))));
        WriteFile(At(file), "game:\n  exe: drive_c/Games/Quorvane/quorvane.exe\n  prefix: " + prefix +
                                "\nname: Quorvane\nrunner: wine\n");
    }

    const auto found = FindInPrefixes(GameManagerPrefixes(home.path()), kKey, "AppPath");
    if (c.found.empty()) {
        EXPECT_EQ(found.prefix, "");
        EXPECT_EQ(found.value, "");
        return;
    }
    EXPECT_EQ(found.prefix, At(c.found));
    EXPECT_EQ(found.value, At(c.found) + "/drive_c/Games/Quorvane/");
    EXPECT_EQ(IsProtonPrefix(found.prefix), c.proton);
}

const std::string kProton = ".steam/steam/steamapps/compatdata/4242/pfx";

INSTANTIATE_TEST_SUITE_P(
    Places, PrefixSearch,
    ::testing::Values(
        PrefixCase{"LutrisGamesFolder", {{"Games/quorvane", Entry()}}, {}, "Games/quorvane"},
        PrefixCase{"LutrisGameFileInConfig",
                   {{"prefixes/q", Entry()}},
                   {{".config/lutris/games/quorvane-1700000000.yml", "~/prefixes/q"}},
                   "prefixes/q"},
        PrefixCase{"LutrisGameFileInShare",
                   {{"prefixes/q", Entry()}},
                   {{".local/share/lutris/games/quorvane.yml", "'~/prefixes/q'"}},
                   "prefixes/q"},
        PrefixCase{"BottlesFlatpak",
                   {{".var/app/com.usebottles.bottles/data/bottles/bottles/Games", Entry()}},
                   {},
                   ".var/app/com.usebottles.bottles/data/bottles/bottles/Games"},
        PrefixCase{"Bottles", {{".local/share/bottles/bottles/Games", Entry()}}, {}, ".local/share/bottles/bottles/Games"},
        PrefixCase{"Winetricks", {{".local/share/wineprefixes/quorvane", Entry()}}, {}, ".local/share/wineprefixes/quorvane"},
        PrefixCase{"PlayOnLinux", {{".PlayOnLinux/wineprefix/Quorvane", Entry()}}, {}, ".PlayOnLinux/wineprefix/Quorvane"},
        // The registry's names in any letter case; a key cut across the reader's blocks.
        PrefixCase{"KeyInAnotherLetterCase",
                   {{"Games/q", "[Software\\\\Wow6432Node\\\\TESSANDREL\\\\quorvane\\\\1.0] 1\n\"AppPath\"=\"C:\\\\Games\\\\Quorvane\\\\\"\n"}},
                   {},
                   "Games/q"},
        PrefixCase{"KeyAcrossAMegabyte", {{"Games/q", std::string((1 << 20) - 88, ';') + "\n" + Entry()}}, {}, "Games/q"},
        PrefixCase{"NoneHoldsIt",
                   {{"Games/other", ""}, {".local/share/wineprefixes/other", "[Software\\\\Other] 1\n\"AppPath\"=\"C:\\\\O\"\n"}},
                   {},
                   ""},
        PrefixCase{"NoPrefixesAtAll", {}, {}, ""},
        // Lutris before winetricks, whatever their names; by name within a place.
        PrefixCase{"TwoHoldItTheFirstInOrderWins",
                   {{".local/share/wineprefixes/a", Entry()}, {"Games/z", Entry()}, {"Games/y", Entry()}},
                   {},
                   "Games/y"},
        PrefixCase{"BrokenRegistryPassedOver",
                   {{"Games/a", "!\x7f" "ELF\x02\x01 not a registry\n" + Entry()},
                    {"Games/b", "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1\n\"AppPath\"=dword:00000001\n"},
                    {"Games/c", Entry()}},
                   {},
                   "Games/c"},
        PrefixCase{"ProtonPrefixNamedByALutrisGame",
                   {{kProton, Entry()}},
                   {{".config/lutris/games/quorvane.yml", "~/" + kProton}},
                   kProton,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefixSearch, ABrokenFileInTheWayIsNoPrefix) {
    TempFolder home;
    // A file where a folder of prefixes is looked for, a prefix without its registry, an unreadable game file.
    WriteFile(home / "Games", "not a folder");
    MakeFolder(home / ".local/share/wineprefixes/empty/drive_c");
    MakeFolder(home / ".config/lutris/games");
    WriteFile(home / ".config/lutris/games/q.yml", "game: [unclosed\nprefix:\n");
    EXPECT_TRUE(GameManagerPrefixes(home.path()).empty());
    EXPECT_TRUE(GameManagerPrefixes("").empty());
}

TEST(PrefixSearch, ProtonPrefixesByTheirPlace) {
    EXPECT_TRUE(IsProtonPrefix("/h/.steam/steam/steamapps/compatdata/4242/pfx"));
    EXPECT_TRUE(IsProtonPrefix("/mnt/games/SteamLibrary/steamapps/compatdata/7/pfx/"));
    EXPECT_FALSE(IsProtonPrefix("/h/.steam/steam/steamapps/compatdata/4242"));
    EXPECT_FALSE(IsProtonPrefix("/h/Games/pfx"));
    EXPECT_FALSE(IsProtonPrefix(""));
}

// Through the platform: with no WINEPREFIX and no ~/.wine, the game's entry
// in a Lutris prefix is found; the Wine that starts a game in a Proton
// prefix must be chosen, in the environment or the settings.
TEST(PrefixSearch, ThePlatformLooksThereAndGuardsProton) {
    TempFolder home;
    const std::string lutris = home / "Games/quorvane";
    MakePrefix(lutris, Entry());
    ScopedEnv homeEnv("HOME", home.path());
    ScopedEnv noPrefix("WINEPREFIX", std::nullopt);
    ScopedEnv noWine("WINE", std::nullopt);
    platform::Os& os = platform::NativeOs();
    platform::WineHost& host = *os.Wine();
    EXPECT_EQ(os.ReadRegistryString(kKey, "AppPath"), "");
    const platform::WineHost::RegistryFind found = host.FindRegistryStringElsewhere(kKey, "AppPath");
    EXPECT_EQ(found.value, lutris + "/drive_c/Games/Quorvane/");
    EXPECT_EQ(found.place, lutris);
    EXPECT_FALSE(found.proton);

    const std::string proton = home / kProton;
    MakePrefix(proton, "");
    const std::string exe = proton + "/drive_c/Games/Quorvane/quorvane.exe";
    WriteFile(exe, std::string("MZ\x90\0", 4));
    WriteFile(lutris + "/drive_c/Games/Quorvane/quorvane.exe", std::string("MZ\x90\0", 4));
    MakeFolder(home / "bin");
    WriteFile(home / "bin/proton-wine", "#!/bin/sh\n");
    chmod((home / "bin/proton-wine").c_str(), 0755);
    EXPECT_EQ(host.ProtonPrefixWithoutWine(exe), proton);
    EXPECT_EQ(host.ProtonPrefixWithoutWine(lutris + "/drive_c/Games/Quorvane/quorvane.exe"), "");
    host.UseWine(home / "bin/proton-wine");
    EXPECT_EQ(host.ProtonPrefixWithoutWine(exe), "");
    host.UseWine(home / "bin/missing-wine");  // names nothing: as good as none
    EXPECT_EQ(host.ProtonPrefixWithoutWine(exe), proton);
    {
        ScopedEnv wine("WINE", home / "bin/proton-wine");
        EXPECT_EQ(host.ProtonPrefixWithoutWine(exe), "");
    }
    host.UseWine("");
}

}  // namespace
}  // namespace qs::test
