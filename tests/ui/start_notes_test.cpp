// What the window says at its start, once: where a launch moved a stale
// "Data", and where the game folder was found when not in the usual place.
// And the game folder picked by the player, as the core takes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "game_fixture.h"
#include "game_folder_choice.h"
#include "launch.h"
#include "path_separator.h"
#include "settings.h"
#include "stale_data_note.h"
#include "texts.h"
#include "window_logic.h"

namespace qs::test {
namespace {

class StartNotesTest : public GameFixture {
protected:
    StartNotesTest() {
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) WriteFile(game / name, "");
        // "Data" belongs to no edition: every one has its data parked.
        MakeData("Data", "stale");
        MakeData("Data_Kel", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }
    std::string SetAside() const {
        for (const auto& entry : std::filesystem::directory_iterator(game.path()))
            if (entry.path().filename().string().starts_with("Data_unknown_")) return entry.path().filename().string();
        return {};
    }
};

TEST_F(StartNotesTest, SetAsideIsSaidOnceAtTheNextStart) {
    os.fakeStart = true;  // no trash takes it: set aside
    ASSERT_TRUE(LaunchEdition(os, view, "Kel", {true, true, true}).started) << view.message();
    const std::string aside = SetAside();
    ASSERT_FALSE(aside.empty());

    EXPECT_EQ(ui::StartNotes(os, {}), text::Fill(text::kStaleDataSetAside, {game / aside}));
    EXPECT_EQ(ui::StartNotes(os, {}), "");  // said once
    EXPECT_EQ(setting("Last launch", "Stale_Data"), "");
}

TEST_F(StartNotesTest, TrashIsSaidOnce) {
    NoteStaleDataMoved(os, {});
#ifdef _WIN32
    EXPECT_EQ(ui::StartNotes(os, {}), text::kStaleDataRecycled.str());
#else
    EXPECT_EQ(ui::StartNotes(os, {}), text::kStaleDataTrashed.str());
#endif
    EXPECT_EQ(ui::StartNotes(os, {}), "");
}

TEST_F(StartNotesTest, ASetAsideTakenBackByAFailedStartIsNotSaid) {
    os.fakeStart = false;  // the start fails: the switch is taken back
    EXPECT_FALSE(LaunchEdition(os, view, "Kel", {true, true, true}).started);
    EXPECT_EQ(Owner("Data"), "stale");
    EXPECT_EQ(ui::StartNotes(os, {}), "");
}

TEST_F(StartNotesTest, RefusedNoteDoesNotStopTheLaunch) {
    os.fakeStart = true;
    os.deniedKeys = {"Stale_Data"};
    EXPECT_TRUE(LaunchEdition(os, view, "Kel", {true, true, true}).started) << view.message();
    EXPECT_EQ(Owner("Data"), "Kel");
}

TEST_F(StartNotesTest, GameFoundInAnotherToolsPrefixIsSaid) {
    WriteSetting(os, section::kPaths, kAppPathKey, "");
    os.registryValue = "";  // the default prefix has no entry
    os.registryElsewhere = platform::WineHost::RegistryFind{"/home/me/Games/q/drive_c/Q/", "/home/me/Games/q", false, {}};
    const SeedReport seeded = SeedSettings(os);
    EXPECT_EQ(setting("Paths", "AppPath"), "/home/me/Games/q/drive_c/Q/");
    EXPECT_EQ(ui::StartNotes(os, seeded), text::Fill(text::kGameFoundInPrefix, {"/home/me/Games/q"}));

    // Found where the registry always looks: nothing to say.
    WriteSetting(os, section::kPaths, kAppPathKey, "");
    os.registryValue = "C:\\Games\\Q\\";
    EXPECT_EQ(ui::StartNotes(os, SeedSettings(os)), "");
    EXPECT_EQ(setting("Paths", "AppPath"), "C:\\Games\\Q\\");
}

TEST_F(StartNotesTest, ProtonPrefixSaysHowToChooseTheWine) {
    WriteSetting(os, section::kPaths, kAppPathKey, "");
    os.registryValue = "";
    const std::string proton = "/h/.steam/steam/steamapps/compatdata/1/pfx";
    os.registryElsewhere = platform::WineHost::RegistryFind{proton + "/drive_c/Q/", proton, true, {}};
    const std::string said = ui::StartNotes(os, SeedSettings(os));
    EXPECT_EQ(said, text::GameInProton(proton, settingsPath(), false));
    // The window's own remedy, not a key to type into a file.
    EXPECT_NE(said.find(text::kChooseWine.str()), std::string::npos) << said;
    EXPECT_EQ(said.find("[Paths]"), std::string::npos) << said;
}

// A remembered folder that no longer holds the game is looked for again as
// at a first start: replaced by one that holds it, kept when none does, and
// the window says where it looked.
TEST_F(StartNotesTest, AGoneGameIsSearchedForAgain) {
    TempFolder moved;
    WriteFile(moved / "quorvanedru.exe", "");
    const std::string gone = game / "gone/";
    const struct {
        const char* what;
        std::string registry;
        std::optional<platform::WineHost::RegistryFind> elsewhere;
        std::string found;  // "" for none: the remembered folder stays
    } cases[] = {
        {"the registry names the new place", moved.path(), platform::WineHost::RegistryFind{}, moved.path()},
        {"the registry names the old one; a game manager's prefix the new",
         gone, platform::WineHost::RegistryFind{moved.path(), "/h/Games/q", false, {"/h/Games/q"}}, moved.path()},
        {"nowhere", "", platform::WineHost::RegistryFind{"", "", false, {"/h/Games/a", "/h/Games/b"}}, ""},
        {"a find that holds no game either", game / "elsewhere/",
         platform::WineHost::RegistryFind{game / "other/", "/h/Games/q", false, {"/h/Games/q"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSetting(os, section::kPaths, kAppPathKey, gone);
        os.registryPlace = "/h/.wine";
        os.registryValue = c.registry;
        os.registryElsewhere = c.elsewhere;
        const SeedReport seeded = SeedSettings(os);
        EXPECT_EQ(setting("Paths", "AppPath"), c.found.empty() ? gone : c.found);
        EXPECT_EQ(seeded.searched.front(), "/h/.wine") << "the default prefix first";
        if (c.found.empty()) {
            EXPECT_EQ(seeded.movedFrom, "");
            const std::string said = ui::GameNotFound(os, seeded);
            std::vector<std::string> places{"/h/.wine"};
            if (c.elsewhere) places.insert(places.end(), c.elsewhere->searched.begin(), c.elsewhere->searched.end());
            EXPECT_NE(said.find(text::SearchedPrefixes(places, false)), std::string::npos) << said;
            EXPECT_NE(said.find(gone), std::string::npos) << said;
        } else {
            EXPECT_EQ(seeded.movedFrom, gone);
            EXPECT_NE(ui::StartNotes(os, seeded).find(text::Fill(text::kGameFoundAgain, {gone, c.found})),
                      std::string::npos);
        }
    }
    // A folder that holds the game is never looked for again.
    WriteSetting(os, section::kPaths, kAppPathKey, game.path());
    os.registryValue = moved.path();
    EXPECT_TRUE(SeedSettings(os).searched.empty());
    EXPECT_EQ(setting("Paths", "AppPath"), game.path());
}

// Run by root, the window says so before anything else: not first that the
// game is missing from root's own prefix.
TEST_F(StartNotesTest, RootIsSaidFirst) {
    os.asRoot = true;
    os.registryPlace = "/root/.wine";
    WriteSetting(os, section::kPaths, kAppPathKey, "");
    os.registryValue = "";
    const SeedReport seeded = SeedSettings(os);
    const std::string said = ui::GameNotFound(os, seeded);
    EXPECT_EQ(said.find(text::kRunningAsRoot.str()), 0u) << said;
    EXPECT_NE(said.find("/root/.wine"), std::string::npos) << said;
    // With the game found, the start says it.
    WriteSetting(os, section::kPaths, kAppPathKey, game.path());
    EXPECT_EQ(ui::StartNotes(os, {}).find(text::kRunningAsRoot.str()), 0u);
    os.asRoot = false;
    EXPECT_EQ(ui::StartNotes(os, {}), "");
    EXPECT_EQ(ui::GameNotFound(os, seeded).find(text::kRunningAsRoot.str()), std::string::npos);
}

// The folder the player picks: taken when an edition's program is there.
TEST_F(StartNotesTest, PickedFolderTakenOnlyWithTheGameInIt) {
    const std::string before = setting("Paths", "AppPath");
    TempFolder other;
    const std::string programs = "quorvane.exe, quorvanedru.exe, quorvanepav.exe";
    FolderChoice refused = ChooseGameFolder(os, other.path());
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.message, text::NoGameInFolder(other.path(), programs));
    EXPECT_EQ(setting("Paths", "AppPath"), before);  // the old setting kept

    WriteFile(other / "quorvanepav.exe", "");  // one edition is enough
    std::string picked = other.path();
    while (picked.size() > 1 && (picked.back() == '/' || picked.back() == '\\')) picked.pop_back();
    const FolderChoice taken = ChooseGameFolder(os, picked);
    EXPECT_TRUE(taken.accepted);
    EXPECT_EQ(setting("Paths", "AppPath"), picked);  // as the picker gave it
    EXPECT_EQ(ui::OfferedEditions(os), (Offered{false, false, true}));
    EXPECT_EQ(PickerStartFolder(os), picked + platform::kSeparator);
}

#ifndef _WIN32
// A game in a Proton prefix is not started with the system's Wine: the launch
// says so before anything moves, and starts once a Wine is chosen.
TEST_F(StartNotesTest, ProtonPrefixRefusedUntilAWineIsChosen) {
    TempFolder home;
    const std::string prefix = home / ".steam/steam/steamapps/compatdata/4242/pfx";
    const std::string folder = prefix + "/drive_c/Q/";
    MakeFolder(folder + "Data");
    MakeFolder(folder + "Data_Dru");
    MakeFolder(folder + "Data_Pav");
    MakeFolder(prefix + "/dosdevices");
    WriteFile(folder + "quorvane.exe", std::string("MZ\x90\0", 4));
    MakeFolder(home / "bin");
    WriteFile(home / "bin/wine", "#!/bin/sh\n[ \"$1\" = --version ] && echo wine-9.0\n");
    std::filesystem::permissions(home / "bin/wine", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string oldPath = path ? path : "";
    setenv("PATH", (home / "bin").c_str(), 1);
    unsetenv("WINE");
    WriteSetting(os, section::kPaths, kAppPathKey, folder);
    os.fakeStart = true;

    const LaunchOutcome refused = LaunchEdition(os, view, "Kel", {true, false, false});
    EXPECT_FALSE(refused.started);
    EXPECT_TRUE(refused.wineWanted) << "the window offers to choose the Wine";
    EXPECT_EQ(view.message(), text::GameInProton(prefix, settingsPath(), true));
    EXPECT_TRUE(os.starts.empty());

    os.UseWine(home / "bin/wine");
    EXPECT_TRUE(LaunchEdition(os, view, "Kel", {true, false, false}).started) << view.message();
    os.UseWine("");
    setenv("PATH", oldPath.c_str(), 1);
}

// Names as Wine finds them: an executable in capitals counts.
TEST_F(StartNotesTest, PickedFolderFoundAsWineFindsNames) {
    TempFolder other;
    WriteFile(other / "QUORVANE.EXE", "");
    EXPECT_TRUE(ChooseGameFolder(os, other.path()).accepted);
}
#endif

}  // namespace
}  // namespace qs::test
