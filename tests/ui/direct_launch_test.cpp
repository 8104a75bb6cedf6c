// A start straight to an edition, on a temporary launcher and game folder.
#include "direct_launch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game_fixture.h"
#include "settings.h"
#include "texts.h"
#include "window_logic.h"

namespace qs::test {
namespace {

class DirectLaunchTest : public GameFixture {
protected:
    DirectLaunchTest() {
        os.fakeStart = true;
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) WriteFile(game / name, "");
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }
    void ExpectNothingMoved() {
        EXPECT_TRUE(os.renames.empty());
        EXPECT_EQ(Owner("Data"), "Kel");
        EXPECT_EQ(Owner("Data_Dru"), "Dru");
        EXPECT_EQ(Owner("Data_Pav"), "Pav");
        EXPECT_TRUE(os.starts.empty());
    }
};

TEST_F(DirectLaunchTest, LaunchesAsAClickWould) {
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Dru");
    EXPECT_TRUE(launch.Started());
    EXPECT_FALSE(launch.outcome.error);
    EXPECT_EQ(launch.code, "Dru");
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].program, game / "quorvanedru.exe");
    EXPECT_EQ(os.starts[0].workFolder, game.path());
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Alternate_Script_Location"), "..\\RUS\\");
}

TEST_F(DirectLaunchTest, SeedsTheSettingsFirst) {
    WriteFile(settingsPath(), "");
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Kel");
    EXPECT_TRUE(launch.Started());
    EXPECT_EQ(setting("Paths", "AppPath"), game.path()) << "taken from the registry";
    EXPECT_EQ(setting("Data folders", "Dru"), "Data_Dru");
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].program, game / "quorvane.exe");
}

TEST_F(DirectLaunchTest, AnEditionNotInstalledIsNamedAndNothingMoves) {
    ASSERT_TRUE(std::filesystem::remove(game / "quorvanepav.exe"));
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Pav");
    EXPECT_FALSE(launch.Started());
    EXPECT_FALSE(launch.outcome.error);
    ASSERT_TRUE(launch.message);
    EXPECT_EQ(*launch.message, text::EditionMissing(game / "quorvanepav.exe"));
    EXPECT_NE(launch.message->find("quorvanepav.exe"), std::string::npos);
    // For the exit status: the game not found, as installed.
    EXPECT_EQ(launch.outcome.refusal, Refusal::kConfiguration);
    EXPECT_NE(os.logged.find("launch Pav: not started: " + launch.message->substr(0, launch.message->find("\r"))),
              std::string::npos)
        << os.logged;
    ExpectNothingMoved();
    EXPECT_FALSE(Exists(game / "Dru.ini"));
}

// No game folder known (none set, none in the registry): that is what the
// player is told, not that a bare program name was not found.
TEST_F(DirectLaunchTest, AnUnknownGameFolderIsSaidSo) {
    WriteSetting(os, "Paths", "AppPath", "");
    os.registryValue.clear();
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Dru");
    EXPECT_FALSE(launch.Started());
    ASSERT_TRUE(launch.message);
    EXPECT_EQ(*launch.message, ui::GameNotFound(os));
    EXPECT_EQ(launch.message->find("quorvanedru.exe"), std::string::npos) << *launch.message;
    ExpectNothingMoved();
}

TEST_F(DirectLaunchTest, ARefusedSwitchLeavesItsTextForTheWindow) {
    os.failingRenames = {game / "Data"};
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Dru");
    EXPECT_FALSE(launch.Started());
    EXPECT_FALSE(launch.outcome.error);
    ASSERT_TRUE(launch.message);
    EXPECT_NE(launch.message->find("Не удалось переименовать"), std::string::npos) << *launch.message;
    ExpectNothingMoved();
}

TEST_F(DirectLaunchTest, ARefusedDruIniWriteIsKeptForTheErrorBox) {
    os.deniedWrites = {game / "Dru.ini"};
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Dru");
    EXPECT_FALSE(launch.Started());
    ASSERT_TRUE(launch.outcome.error);
    EXPECT_EQ(std::string(launch.outcome.error->what()), text::UnableToWrite(game / "Dru.ini", TestOs::kDenied.reason));
    EXPECT_TRUE(launch.outcome.RefusedForRights());
    EXPECT_EQ(launch.message, text::WriteRefused(game / "Dru.ini", TestOs::kDenied.reason)) << "as after a click";
    EXPECT_EQ(Owner("Data"), "Kel") << "the folders put back, as after a click";
    EXPECT_TRUE(os.starts.empty());
}

TEST_F(DirectLaunchTest, ARefusedSeedingIsLeftToTheWindow) {
    os.deniedWrites = {settingsPath()};
    WriteFile(settingsPath(), "");
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Kel");
    EXPECT_TRUE(launch.seedingFailed);
    EXPECT_FALSE(launch.Started());
    EXPECT_EQ(launch.outcome.refusal, Refusal::kRights) << "the settings file refused for rights";
    ExpectNothingMoved();
}

}  // namespace
}  // namespace qs::test
