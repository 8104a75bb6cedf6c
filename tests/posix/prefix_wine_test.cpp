// Each game manager's prefix starts with the Wine that manager runs it with,
// in that prefix, in a home folder made by the test with no WINE, WINEPREFIX
// or ~/.wine and a stand-in system Wine first on PATH; a choice that is no
// Wine starts nothing; and the managers' hostile config files are skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "launch.h"
#include "os.h"
#include "posix/config_text.h"
#include "posix/game_manager_prefixes.h"
#include "posix/prefix_wine.h"
#include "posix/small_file.h"
#include "posix/wine_check.h"
#include "game_fixture.h"
#include "scoped_env.h"
#include "settings.h"
#include "texts.h"
#include "window_logic.h"

namespace qs::test {
namespace {

namespace fs = std::filesystem;
using platform::posix::RecordedWineOf;
using platform::posix::ToolPlacesFromEnvironment;

// A file and the folders it needs.
void Put(const std::string& path, const std::string& content) {
    MakeFolder(fs::path(path).parent_path().string());
    WriteFile(path, content);
}

// A stand-in Wine: answers --version as Wine does, and otherwise records
// which Wine it is, the prefix it was given and its arguments.
void WriteWine(const std::string& path, const std::string& tag, const std::string& record) {
    MakeFolder(fs::path(path).parent_path().string());
    WriteFile(path, "#!/bin/sh\n"
                    "[ \"$1\" = --version ] && { echo wine-9.0; exit 0; }\n"
                    "{ echo '" + tag + "'; echo \"$WINEPREFIX\"; for a in \"$@\"; do echo \"$a\"; done; } >'" +
                        record + ".part'\n"
                    "mv '" + record + ".part' '" + record + "'\n");
    chmod(path.c_str(), 0755);
}

// A prefix holding the game: drive_c with the three editions and their data, the registry's entry.
void MakeGamePrefix(const std::string& prefix) {
    const std::string game = prefix + "/drive_c/Games/Quorvane/";
    MakeFolder(game);
    MakeFolder(prefix + "/dosdevices");
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"})
        // A Windows program's headers: "MZ", and the PE signature where it points.
        WriteFile(game + exe, "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8));
    for (const char* data : {"Data", "Data_Dru", "Data_Pav"}) {
        MakeFolder(game + data);
        WriteFile(game + data + "/owner.txt", data);
    }
    WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
                                      "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n"
                                      "\"AppPath\"=\"C:\\\\Games\\\\Quorvane\\\\\"\n");
}

// Every file and folder name below `folder`, with each file's bytes: what a
// refused launch must leave (the launcher's own lock file aside).
std::string Snapshot(const std::string& folder) {
    std::ostringstream all;
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() != ".quorvane-shell.lock") entries.push_back(entry.path().string());
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries)
        all << entry << (fs::is_regular_file(entry) ? "=" + ReadFile(entry) : "/") << "\n";
    return all.str();
}

struct ToolCase {
    const char* name;
    std::string prefix;  // below the home folder
    // Lays out the tool's files; "@" in what it writes stands for the home folder.
    std::function<void(const std::string& home, const std::string& record)> lay;
    std::string ran;           // the Wine that started the edition, by its tag; "" for a refused launch
    std::string refusal = {};  // part of the message of a refused launch
    // XDG_DATA_HOME, XDG_CONFIG_HOME below the home folder.
    std::optional<std::string> dataHome = std::nullopt, configHome = std::nullopt;
    std::optional<std::string> wineVariable = std::nullopt;  // WINE, "@" for the home folder
    std::string wineSetting = {};                            // [Paths] Wine, "@" for the home folder
};

std::string At(const std::string& home, const std::string& text) {
    std::string out;
    for (char c : text) out += c == '@' ? home : std::string(1, c);
    return out;
}

class ToolWine : public GameFixture, public ::testing::WithParamInterface<ToolCase> {
protected:
    void SetUp() override {
        WriteWine(home / "bin/wine", "system", record());
        // What a test run on a player's machine must not see.
        os.registryValue = "";
        os.registryElsewhere.reset();
        WriteSetting(os, section::kPaths, kAppPathKey, "");
    }
    void TearDown() override { os.UseWine(""); }
    std::string record() const { return home / "ran.txt"; }

    TempFolder home;
    ScopedEnv homeVariable{"HOME", home.path().substr(0, home.path().size() - 1)};
    ScopedEnv noPrefix{"WINEPREFIX", std::nullopt};
    ScopedEnv path{"PATH", home / "bin:/usr/bin:/bin"};
    ScopedEnv noDataHome{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv noConfigHome{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_P(ToolWine, StartsTheEditionWithTheToolsWineInItsPrefix) {
    const ToolCase& c = GetParam();
    const std::string h = home.path().substr(0, home.path().size() - 1);
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome ? std::optional<std::string>(h + "/" + *c.dataHome) : std::nullopt);
    ScopedEnv configHome("XDG_CONFIG_HOME",
                         c.configHome ? std::optional<std::string>(h + "/" + *c.configHome) : std::nullopt);
    ScopedEnv wine("WINE", c.wineVariable ? std::optional<std::string>(At(home.path(), *c.wineVariable)) : std::nullopt);
    const std::string prefix = h + "/" + c.prefix;
    MakeGamePrefix(prefix);
    c.lay(home.path(), record());
    if (!c.wineSetting.empty()) WriteSetting(os, section::kPaths, kWineKey, At(home.path(), c.wineSetting));

    // Found at the start, as no game folder is set.
    const SeedReport seeded = SeedSettings(os);
    const std::string game = prefix + "/drive_c/Games/Quorvane/";
    ASSERT_EQ(setting("Paths", "AppPath"), game);
    EXPECT_EQ(seeded.prefix, prefix);
    const std::string before = Snapshot(prefix + "/drive_c");

    const LaunchOutcome outcome = LaunchEdition(os, view, "Dru", {true, true, true});
    if (c.ran.empty()) {
        EXPECT_FALSE(outcome.started);
        EXPECT_NE(view.message().find(c.refusal), std::string::npos) << view.message();
        EXPECT_TRUE(os.starts.empty());
        EXPECT_EQ(Snapshot(prefix + "/drive_c"), before) << "a refused launch moved something";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(Exists(record())) << ReadFile(record());
        return;
    }
    ASSERT_TRUE(outcome.started) << view.message();
    for (int i = 0; i < 250 && !Exists(record()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Exists(record())) << "the edition never started";
    std::istringstream lines(ReadFile(record()));
    std::string tag, givenPrefix, program;
    std::getline(lines, tag);
    std::getline(lines, givenPrefix);
    std::getline(lines, program);
    EXPECT_EQ(tag, c.ran);
    EXPECT_EQ(givenPrefix, prefix);
    EXPECT_EQ(program, game + "quorvanedru.exe");
    EXPECT_EQ(ReadFile(game + "Data/owner.txt"), "Data_Dru");
}

// The layouts of each tool, as their own files put them.
void Bottle(const std::string& bottle, const std::string& runner) {
    WriteFile(bottle + "/bottle.yml", "Arch: win64\nName: Quorvane\nPath: Quorvane\nRunner: " + runner +
                                          "\nWindows: win10\nEnvironment: Gaming\n");
}
void LutrisGame(const std::string& file, const std::string& prefix, const std::string& wine) {
    MakeFolder(fs::path(file).parent_path().string());
    WriteFile(file, "game:\n  exe: drive_c/Games/Quorvane/quorvanedru.exe\n  prefix: " + prefix +
                        "\n# the game's own\nsystem:\n  env: {}\n" + wine);
}
void HeroicGame(const std::string& file, const std::string& prefix, const std::string& bin, const std::string& type) {
    MakeFolder(fs::path(file).parent_path().string());
    WriteFile(file, "{\n  \"Quorvane\": {\n    \"autoInstallDxvk\": true,\n    \"winePrefix\": \"" + prefix +
                        "\",\n    \"wineVersion\": {\n      \"bin\": \"" + bin +
                        "\",\n      \"name\": \"Wine-GE-Proton8-26\",\n      \"type\": \"" + type +
                        "\"\n    }\n  },\n  \"version\": \"v0\",\n  \"explicit\": true\n}\n");
}

const std::string kBottles = ".local/share/bottles/bottles/Quorvane";
const std::string kBottlesFlatpak = ".var/app/com.usebottles.bottles/data/bottles/bottles/Quorvane";
const std::string kPlayOnLinux = ".PlayOnLinux/wineprefix/Quorvane";
const std::string kHeroic = "Games/Heroic/Prefixes/default/Quorvane";

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolWine,
    ::testing::Values(
        ToolCase{"BottlesRunner", kBottles,
                 [](const std::string& h, const std::string& r) {
                     Bottle(h + kBottles, "soda-7.0-9");
                     WriteWine(h + ".local/share/bottles/runners/soda-7.0-9/bin/wine", "bottles", r);
                 },
                 "bottles"},
        ToolCase{"BottlesFlatpak", kBottlesFlatpak,
                 [](const std::string& h, const std::string& r) {
                     Bottle(h + kBottlesFlatpak, "caffe-7.20");
                     WriteWine(h + ".var/app/com.usebottles.bottles/data/bottles/runners/caffe-7.20/bin/wine",
                               "bottles-flatpak", r);
                 },
                 "bottles-flatpak"},
        ToolCase{"BottlesSystemWine", kBottles,
                 [](const std::string& h, const std::string&) { Bottle(h + kBottles, "sys-wine-9.0"); }, "system"},
        ToolCase{"BottlesUnderACustomDataHome", "data/bottles/bottles/Quorvane",
                 [](const std::string& h, const std::string& r) {
                     Bottle(h + "data/bottles/bottles/Quorvane", "soda-7.0-9");
                     WriteWine(h + "data/bottles/runners/soda-7.0-9/bin/wine", "bottles-xdg", r);
                 },
                 "bottles-xdg", "", std::string("data")},
        ToolCase{"BottlesCustomBottlesPath", "MyBottles/Quorvane",
                 [](const std::string& h, const std::string& r) {
                     Put(h + ".local/share/bottles/data.yml",
                               "custom_bottles_path: " + h + "MyBottles\nnotifications: true\n");
                     Bottle(h + "MyBottles/Quorvane", "soda-7.0-9");
                     WriteWine(h + ".local/share/bottles/runners/soda-7.0-9/bin/wine", "bottles", r);
                 },
                 "bottles"},
        ToolCase{"BottlesRunnerMissing", kBottles,
                 [](const std::string& h, const std::string&) { Bottle(h + kBottles, "soda-7.0-9"); }, "",
                 "soda-7.0-9"},
        ToolCase{"LutrisVersion", "Games/quorvane",
                 [](const std::string& h, const std::string& r) {
                     LutrisGame(h + ".config/lutris/games/quorvane-1700000000.yml", "~/Games/quorvane",
                                "wine:\n  version: lutris-GE-Proton8-26-x86_64\n");
                     WriteWine(h + ".local/share/lutris/runners/wine/lutris-GE-Proton8-26-x86_64/bin/wine", "lutris",
                               r);
                 },
                 "lutris"},
        ToolCase{"LutrisDefaultOfItsWineRunner", "Games/quorvane",
                 [](const std::string& h, const std::string& r) {
                     LutrisGame(h + ".local/share/lutris/games/quorvane.yml", "~/Games/quorvane", "");
                     Put(h + ".config/lutris/runners/wine.yml", "wine:\n  version: wine-ge-8-26-x86_64\n");
                     WriteWine(h + ".local/share/lutris/runners/wine/wine-ge-8-26-x86_64/bin/wine", "lutris-default",
                               r);
                 },
                 "lutris-default"},
        ToolCase{"LutrisNoVersionAnywhere", "Games/quorvane",
                 [](const std::string& h, const std::string&) {
                     LutrisGame(h + ".config/lutris/games/quorvane.yml", "~/Games/quorvane", "");
                 },
                 "system"},
        ToolCase{"LutrisInXdgFolders", "prefixes/quorvane",
                 [](const std::string& h, const std::string& r) {
                     LutrisGame(h + "conf/lutris/games/quorvane.yml", h + "prefixes/quorvane",
                                "wine:\n  version: 'wine-9.0'\n");
                     WriteWine(h + "data/lutris/runners/wine/wine-9.0/bin/wine", "lutris-xdg", r);
                 },
                 "lutris-xdg", "", std::string("data"), std::string("conf")},
        ToolCase{"LutrisFlatpak", "prefixes/quorvane",
                 [](const std::string& h, const std::string& r) {
                     LutrisGame(h + ".var/app/net.lutris.Lutris/config/lutris/games/quorvane.yml",
                                h + "prefixes/quorvane", "wine:\n  version: wine-9.0 # picked by hand\n");
                     WriteWine(h + ".var/app/net.lutris.Lutris/data/lutris/runners/wine/wine-9.0/bin/wine",
                               "lutris-flatpak", r);
                 },
                 "lutris-flatpak"},
        ToolCase{"LutrisRunnerMissing", "Games/quorvane",
                 [](const std::string& h, const std::string&) {
                     LutrisGame(h + ".config/lutris/games/quorvane.yml", "~/Games/quorvane",
                                "wine:\n  version: lutris-7.2-2-x86_64\n");
                 },
                 "", "lutris-7.2-2-x86_64"},
        ToolCase{"PlayOnLinux", kPlayOnLinux,
                 [](const std::string& h, const std::string& r) {
                     WriteFile(h + kPlayOnLinux + "/playonlinux.cfg", "ARCH=amd64\nVERSION=8.0.1\n");
                     WriteWine(h + ".PlayOnLinux/wine/linux-amd64/8.0.1/bin/wine", "playonlinux", r);
                 },
                 "playonlinux"},
        ToolCase{"PlayOnLinuxNoVersion", kPlayOnLinux,
                 [](const std::string& h, const std::string&) {
                     WriteFile(h + kPlayOnLinux + "/playonlinux.cfg", "ARCH=x86\n");
                 },
                 "system"},
        ToolCase{"PlayOnLinuxVersionMissing", kPlayOnLinux,
                 [](const std::string& h, const std::string&) {
                     WriteFile(h + kPlayOnLinux + "/playonlinux.cfg", "VERSION=4.3.4\n");
                 },
                 "", "4.3.4"},
        ToolCase{"Heroic", kHeroic,
                 [](const std::string& h, const std::string& r) {
                     HeroicGame(h + ".config/heroic/GamesConfig/Quorvane.json", "~/" + kHeroic,
                                h + ".config/heroic/tools/wine/Wine-GE-Proton8-26/bin/wine", "wine");
                     WriteWine(h + ".config/heroic/tools/wine/Wine-GE-Proton8-26/bin/wine", "heroic", r);
                 },
                 "heroic"},
        ToolCase{"HeroicFlatpakElsewhere", "HeroicGames/Quorvane",
                 [](const std::string& h, const std::string& r) {
                     HeroicGame(h + ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/Q.json",
                                h + "HeroicGames/Quorvane", h + "wine-ge/bin/wine", "wine");
                     WriteWine(h + "wine-ge/bin/wine", "heroic-flatpak", r);
                 },
                 "heroic-flatpak"},
        ToolCase{"HeroicWineMissing", kHeroic,
                 [](const std::string& h, const std::string&) {
                     HeroicGame(h + ".config/heroic/GamesConfig/Quorvane.json", "~/" + kHeroic,
                                h + "gone/bin/wine", "wine");
                 },
                 "", "Wine-GE-Proton8-26"},
        ToolCase{"HeroicProtonIsRefusedUntilAWineIsChosen", kHeroic + "/pfx",
                 [](const std::string& h, const std::string&) {
                     HeroicGame(h + ".config/heroic/GamesConfig/Quorvane.json", "~/" + kHeroic,
                                h + "proton/GE-Proton8-26/proton", "proton");
                 },
                 "", "Proton"},
        ToolCase{"Winetricks", ".local/share/wineprefixes/quorvane", [](const std::string&, const std::string&) {},
                 "system"},
        ToolCase{"SteamLibraryIsProton", "SteamLibrary/steamapps/compatdata/4242/pfx",
                 [](const std::string& h, const std::string&) {
                     Put(h + ".local/share/Steam/steamapps/libraryfolders.vdf",
                               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + h +
                                   ".local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + h +
                                   "SteamLibrary\"\n\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n}\n");
                 },
                 "", "Proton"},
        // The player's choice comes first, the tool's record after it.
        ToolCase{"WineVariableBeforeTheTools", kBottles,
                 [](const std::string& h, const std::string& r) {
                     Bottle(h + kBottles, "soda-7.0-9");
                     WriteWine(h + ".local/share/bottles/runners/soda-7.0-9/bin/wine", "bottles", r);
                     WriteWine(h + "my-wine/bin/wine", "variable", r);
                 },
                 "variable", "", std::nullopt, std::nullopt, std::string("@my-wine/bin/wine")},
        ToolCase{"SettingBeforeTheTools", kBottles,
                 [](const std::string& h, const std::string& r) {
                     Bottle(h + kBottles, "soda-7.0-9");
                     WriteWine(h + "my-wine/bin/wine", "setting", r);
                 },
                 "setting", "", std::nullopt, std::nullopt, std::nullopt, "@my-wine/bin/wine"},
        // A choice that names nothing starts nothing, never the tool's or the system's.
        ToolCase{"SettingNamingNothing", kBottles,
                 [](const std::string& h, const std::string& r) {
                     Bottle(h + kBottles, "soda-7.0-9");
                     WriteWine(h + ".local/share/bottles/runners/soda-7.0-9/bin/wine", "bottles", r);
                 },
                 "", "[Paths] Wine", std::nullopt, std::nullopt, std::nullopt, "@my-wine/bin/wine"},
        // A program that is no Wine is never started on the edition: one
        // that deletes its argument would take the edition's file with it.
        ToolCase{"WineVariableIsBinTrue", ".local/share/wineprefixes/quorvane",
                 [](const std::string&, const std::string&) {}, "", "--version", std::nullopt, std::nullopt,
                 std::string("/bin/true")},
        ToolCase{"SettingIsBinRm", ".local/share/wineprefixes/quorvane",
                 [](const std::string&, const std::string&) {}, "", "--version", std::nullopt, std::nullopt,
                 std::nullopt, "/bin/rm"}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal for a tool's Wine that is not installed names it and the window's action.
TEST_F(ToolWine, AMissingRunnerIsNamedWithTheActionToChooseOne) {
    const std::string h = home.path();
    MakeGamePrefix(h + kBottles);
    Bottle(h + kBottles, "soda-7.0-9");
    SeedSettings(os);
    EXPECT_FALSE(LaunchEdition(os, view, "Kel", {true, true, true}).started);
    EXPECT_EQ(view.message(), text::PrefixWineMissing("Bottles", "soda-7.0-9",
                                                      h + ".local/share/bottles/runners/soda-7.0-9/bin/wine"));
    EXPECT_NE(view.message().find(text::kChooseWine.str()), std::string::npos);
}

// The window's note after the game was found names the Wine that will start it.
TEST_F(ToolWine, TheStartNoteNamesTheToolsWine) {
    const std::string h = home.path();
    MakeGamePrefix(h + kBottles);
    Bottle(h + kBottles, "soda-7.0-9");
    const std::string runner = h + ".local/share/bottles/runners/soda-7.0-9/bin/wine";
    WriteWine(runner, "bottles", record());
    const std::string notes = ui::StartNotes(os, SeedSettings(os));
    EXPECT_NE(notes.find(text::Fill(text::kGameFoundInPrefix, {h + kBottles})), std::string::npos) << notes;
    EXPECT_NE(notes.find(text::Fill(text::kStartsWithWine, {text::Fill(text::kWineOfTool, {"Bottles"}), runner})),
              std::string::npos)
        << notes;
}

// Lutris and Bottles under the XDG folders the environment names; a
// relative one counts as unset, as the XDG base directories have it.
TEST(PrefixSearchPlaces, FollowTheEnvironmentsXdgFolders) {
    TempFolder home;
    const std::string h = home.path().substr(0, home.path().size() - 1);
    for (const std::string& prefix : {h + "/data/bottles/bottles/B", h + "/p/q", h + "/.local/share/bottles/bottles/D"}) {
        MakeFolder(prefix + "/drive_c");
        WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n");
    }
    Put(h + "/conf/lutris/games/q.yml", "game:\n  prefix: " + h + "/p/q\n");
    {
        ScopedEnv data("XDG_DATA_HOME", h + "/data");
        ScopedEnv config("XDG_CONFIG_HOME", h + "/conf");
        EXPECT_EQ(platform::posix::GameManagerPrefixes(h), (std::vector<std::string>{
                                                               h + "/p/q", h + "/data/bottles/bottles/B",
                                                               h + "/.local/share/bottles/bottles/D"}));
    }
    ScopedEnv relative("XDG_DATA_HOME", std::string("data"));
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(platform::posix::GameManagerPrefixes(h),
              (std::vector<std::string>{h + "/.local/share/bottles/bottles/D"}));
}

// ---- What a Wine is ----

TEST(CheckWine, OnlyAProgramAnsweringAsWineDoes) {
    TempFolder temp;
    const auto script = [&](const std::string& name, const std::string& body) {
        WriteFile(temp / name, "#!/bin/sh\n" + body);
        chmod((temp / name).c_str(), 0755);
        return temp / name;
    };
    struct Case {
        const char* name;
        std::string program;
        int code;  // 0 for a Wine
    } const cases[] = {
        {"StandIn", script("wine", "echo wine-9.0\n"), 0},
        {"StagingBuild", script("wine-staging", "echo 'wine-9.0 (Staging)'\n"), 0},
        {"WrapperWithANoticeFirst", script("wrapped", "echo 'it looks like wine32 is missing'\necho wine-8.0\n"), 0},
        {"WineOnlyInsideALine", script("inside", "echo 'not wine-9.0'\n"), ENOEXEC},
        {"BinTrue", "/bin/true", ENOEXEC},
        {"BinRm", "/bin/rm", ENOEXEC},
        {"AnswersOtherwise", script("other", "echo 'other 1.0'\n"), ENOEXEC},
        {"EndsWithAnError", script("broken", "exit 3\n"), ENOEXEC},
        {"NeverAnswers", script("hangs", "exec sleep 30\n"), ENOEXEC},
        {"Missing", temp / "missing/wine", ENOENT},
        {"AFolder", temp.path(), EISDIR},
        {"NotExecutable", [&] {
             WriteFile(temp / "plain", "echo wine-9.0\n");
             return temp / "plain";
         }(), EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::posix::CheckWine(c.program).code, c.code);
    }
    // The system's Wine, where the machine has one.
    if (access("/usr/bin/wine", X_OK) == 0) {
        EXPECT_EQ(platform::posix::CheckWine("/usr/bin/wine").code, 0);
    }
}

// ---- The managers' files: hostile ones skipped, never waited on ----

struct HostileCase {
    const char* name;
    // Makes the file at the path hostile.
    std::function<void(const std::string& path)> make;
};

const HostileCase kHostile[] = {
    {"BadText", [](const std::string& p) { WriteFile(p, "game: [unclosed\n  prefix: {\x01\xff\"\n{\"Q\": {"); }},
    {"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
    {"DevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    {"LoopOfLinks",
     [](const std::string& p) {
         fs::create_symlink(p + ".other", p);
         fs::create_symlink(p, p + ".other");
     }},
    {"Huge",
     [](const std::string& p) {
         std::ofstream out(p, std::ios::binary);
         out << "game:\n  prefix: /nowhere\n";
         out << std::string(platform::posix::kConfigFileLimit + 1, '#');
     }},
};

// With every file the tools' records are read from made hostile in turn,
// the search finds the prefixes that need no such file, and the Wine of the
// prefix is read as no record at all (the system's), at once.
TEST(HostileConfigFiles, AreSkippedNeverWaitedOn) {
    for (const HostileCase& hostile : kHostile) {
        SCOPED_TRACE(hostile.name);
        TempFolder home;
        const std::string h = home.path();
        for (const std::string& prefix : {h + kBottles, h + kPlayOnLinux, h + "Games/q"}) {
            MakeFolder(prefix + "/drive_c");
            WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n");
        }
        const std::vector<std::string> files = {
            h + kBottles + "/bottle.yml",
            h + ".local/share/bottles/data.yml",
            h + kPlayOnLinux + "/playonlinux.cfg",
            h + ".config/lutris/games/q.yml",
            h + ".config/lutris/runners/wine.yml",
            h + ".config/heroic/GamesConfig/Q.json",
            h + ".local/share/Steam/steamapps/libraryfolders.vdf",
        };
        for (const std::string& file : files) {
            MakeFolder(fs::path(file).parent_path().string());
            hostile.make(file);
        }
        MakeFolder(h + ".local/share/Steam/steamapps");
        // A hang here is ended by the alarm, failing the whole binary.
        alarm(20);
        const auto places = platform::posix::ToolPlacesOf(h.substr(0, h.size() - 1));
        const std::vector<std::string> found = platform::posix::GameManagerPrefixes(places);
        const auto bottle = RecordedWineOf(h + kBottles, places);
        const auto pol = RecordedWineOf(h + kPlayOnLinux, places);
        const auto lutris = RecordedWineOf(h + "Games/q", places);
        alarm(0);
        EXPECT_EQ(found, (std::vector<std::string>{h + "Games/q", h + kBottles, h + kPlayOnLinux}));
        // Damaged text names no Wine: the tool's record is as good as none.
        for (const auto& recorded : {bottle, pol, lutris}) {
            EXPECT_EQ(recorded.wine, "");
            EXPECT_FALSE(recorded.there);
        }
    }
}

TEST(SmallFile, ReadsOnlyASmallRegularFile) {
    TempFolder temp;
    WriteFile(temp / "small", "Runner: soda\n");
    EXPECT_EQ(platform::posix::ReadSmallFile(temp / "small"), "Runner: soda\n");
    WriteFile(temp / "empty", "");
    EXPECT_EQ(platform::posix::ReadSmallFile(temp / "empty"), "");
    EXPECT_EQ(platform::posix::ReadSmallFile(temp / "small", 5), std::nullopt);
    EXPECT_EQ(platform::posix::ReadSmallFile(temp.path()), std::nullopt);
    EXPECT_EQ(platform::posix::ReadSmallFile(temp / "missing"), std::nullopt);
}

// ---- The tolerant readers ----

TEST(ConfigText, YamlValuesAtTheirPlace) {
    using platform::posix::YamlValue;
    const std::string lutris = "game:\n  exe: a.exe\n  prefix: '/p/it''s'\nsystem:\n  prefix: /wrong\n"
                               "wine:\n  dxvk: true\n  overrides:\n    version: nested\n  version: \"wine-9.0\" \n";
    EXPECT_EQ(YamlValue(lutris, {"game", "prefix"}), "/p/it's");
    EXPECT_EQ(YamlValue(lutris, {"wine", "version"}), "wine-9.0");
    EXPECT_EQ(YamlValue(lutris, {"version"}), "");
    EXPECT_EQ(YamlValue("Runner: soda-7.0-9 # comment\r\nName: Q\r\n", {"Runner"}), "soda-7.0-9");
    EXPECT_EQ(YamlValue("  Runner: indented\n", {"Runner"}), "");
    EXPECT_EQ(YamlValue("wine:\nversion: top\n", {"wine", "version"}), "");
    EXPECT_EQ(YamlValue("Runner: 'unclosed\n", {"Runner"}), "");
    EXPECT_EQ(YamlValue("", {"Runner"}), "");
}

TEST(ConfigText, JsonAndVdfAndKeyLines) {
    using platform::posix::ParseJson;
    const auto json = ParseJson("\xEF\xBB\xBF{\"g\": {\"winePrefix\": \"/h/\\u0041 b\\\\c\", \"n\": [1, -2.5e3, true, null],"
                                "\"wineVersion\": {\"bin\": \"/w\"}}}");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Member("g")->String({"winePrefix"}), "/h/A b\\c");
    EXPECT_EQ(json->String({"g", "wineVersion", "bin"}), "/w");
    EXPECT_EQ(json->String({"g", "n"}), "");
    for (const char* bad : {"", "{", "{\"a\": }", "{\"a\": 1} x", "[1,]", "{\"a\": \"\x01\"}",
                            "{\"a\": \"\\ud800\\u0041\"}"})
        EXPECT_FALSE(ParseJson(bad)) << bad;
    EXPECT_FALSE(ParseJson(std::string(1000, '[') + std::string(1000, ']')));

    EXPECT_EQ(platform::posix::VdfPaths("\"libraryfolders\"\n{\n// \"path\" \"/no\"\n\"0\" { \"path\" \"/a\\\\b\"\n"
                                        "\"label\" \"\" }\n\"1\" { \"PATH\"\t\"/c\" \"apps\" { } } }"),
              (std::vector<std::string>{"/a\\b", "/c"}));
    EXPECT_EQ(platform::posix::LineValue("ARCH=amd64\r\nVERSION=8.0\nVERSION=9\n", "VERSION"), "8.0");
    EXPECT_EQ(platform::posix::LineValue("XVERSION=1\n", "VERSION"), "");
}

}  // namespace
}  // namespace qs::test
