// A whole launch: switch, options handed to "Dru.ini", the start, the quit.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <utility>
#include <thread>
#include <tuple>

#include "error.h"
#include "game_fixture.h"
#include "launch.h"
#include "path_separator.h"
#include "settings.h"
#include "stale_data_note.h"
#include "stand_in.h"
#include "texts.h"

namespace qs::test {
namespace {

class LaunchTest : public GameFixture {
protected:
    void SetUp() override {
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
        os.fakeStart = true;
    }
    std::string shared(const char* key) {
        return ReadIniValue(os, game / "Dru.ini", "Druification", key);
    }
    LaunchOutcome Launch(const char* code) { return LaunchEdition(os, view, code, {true, true, true}); }
};

struct LaunchCase {
    const char* code;
    const char* executable;
    const char* script;  // "" for Kel: no "Dru.ini" at all
    const char* optionsName;
    const char* optionsPath;
};

class LaunchDefaults : public LaunchTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchDefaults, StartsInGameFolderAndHandsOverOptions) {
    const LaunchCase& c = GetParam();
    Launch(c.code);

    EXPECT_EQ(Owner("Data"), c.code);
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].program, game / c.executable);
    EXPECT_EQ(os.starts[0].workFolder, game.path());
    EXPECT_TRUE(view.quitRequested);
    if (*c.script) {
        EXPECT_EQ(shared("Alternate_Script_Location"), c.script);
        EXPECT_EQ(shared("Options_File_Name"), c.optionsName);
        EXPECT_EQ(shared("Options_File_Path"), c.optionsPath);
    } else {
        EXPECT_FALSE(Exists(game / "Dru.ini"));
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, LaunchDefaults,
                         ::testing::Values(LaunchCase{"Kel", "quorvane.exe", "", "", ""},
                                           LaunchCase{"Dru", "quorvanedru.exe", "..\\RUS\\", "DruSetupEx.dat", ".\\"},
                                           LaunchCase{"Pav", "quorvanepav.exe", "..\\RUS_Pav\\", "Pav_fix.dat",
                                                      ".\\Data\\"}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(LaunchTest, EmptyScriptFolderGivesTwoDotsAndTwoSeparators) {
    WriteSetting(os, "Russian", "Alt_Dru", "");
    Launch("Dru");
    EXPECT_EQ(shared("Alternate_Script_Location"), "..\\\\");
}

TEST_F(LaunchTest, PlayersOwnOptionsFileSurvivesARoundTrip) {
    Launch("Dru");
    WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "MySetup.dat");
    Launch("Pav");
    EXPECT_EQ(shared("Options_File_Name"), "Pav_fix.dat");
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "MySetup.dat");
    Launch("Dru");
    EXPECT_EQ(shared("Options_File_Name"), "MySetup.dat");
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
}

TEST_F(LaunchTest, RefusedSwitchWritesAndStartsNothing) {
    MakeData("Data_Kel", "Kel");  // every edition parked and "Data" too: the stale one goes...
    os.failingRenames = {game / "Data"};  // ...unless it cannot
    Launch("Dru");
    EXPECT_FALSE(Exists(game / "Dru.ini"));
    EXPECT_TRUE(os.starts.empty());
    EXPECT_FALSE(view.quitRequested);
}

TEST_F(LaunchTest, GameFilesOtherLinesAreKept) {
    const std::string before =
        "; the game's own settings\r\n[Display]\r\nWidth = 1024\r\n\r\n[Druification]\r\n"
        "Options_File_Name=Old.dat\r\nSomething_Else=keep me\r\n\r\n[Sound]\r\nVolume=7\r\n";
    WriteFile(game / "Dru.ini", before);
    Launch("Dru");
    const std::string after = ReadFile(game / "Dru.ini");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Display", "Width"), "1024");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Something_Else"), "keep me");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Sound", "Volume"), "7");
    EXPECT_EQ(shared("Options_File_Name"), "DruSetupEx.dat");
#ifndef _WIN32
    // Wine rewrites the whole file on a write; Windows and we change the one
    // line and add new keys at the end of their section.
    EXPECT_EQ(after,
              "; the game's own settings\r\n[Display]\r\nWidth = 1024\r\n\r\n[Druification]\r\n"
              "Options_File_Name=DruSetupEx.dat\r\nSomething_Else=keep me\r\n"
              "Alternate_Script_Location=..\\RUS\\\r\nOptions_File_Path=.\\\r\n\r\n[Sound]\r\nVolume=7\r\n");
#endif
    EXPECT_NE(after.find("; the game's own settings"), std::string::npos);
}

// A refused "Dru.ini", whole or after some keys went in, puts the folders
// back and leaves the options there that belong to the data active again.
TEST_F(LaunchTest, RefusedWriteToSharedFilePutsFoldersBackAndStartsNothing) {
    const struct {
        const char* code;
        bool wholeFile;  // else only "Options_File_Path" is refused
    } cases[] = {{"Dru", true}, {"Dru", false}, {"Pav", true}, {"Pav", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.wholeFile ? " whole file" : " one key"));
        const std::string before =
            "[Druification]\r\nAlternate_Script_Location=..\\Old\\\r\nOptions_File_Name=Old.dat\r\n"
            "Options_File_Path=.\\Old\\\r\n";
        WriteFile(game / "Dru.ini", before);
        os.deniedWrites = c.wholeFile ? std::vector<std::string>{game / "Dru.ini"} : std::vector<std::string>{};
        os.deniedKeys = c.wholeFile ? std::vector<std::string>{} : std::vector<std::string>{"Options_File_Path"};
        const LaunchOutcome launched = Launch(c.code);
        ASSERT_TRUE(launched.error);
        EXPECT_EQ(std::string(launched.error->what()), text::UnableToWrite(game / "Dru.ini", TestOs::kDenied.reason));
        EXPECT_TRUE(launched.RefusedForRights()) << "the test refuses as for lack of rights";
        EXPECT_EQ(Owner("Data"), "Kel");
        EXPECT_EQ(Owner("Data_Dru"), "Dru");
        EXPECT_EQ(Owner("Data_Pav"), "Pav");
        EXPECT_FALSE(Exists(game / "Data_Kel"));
        EXPECT_EQ(shared("Alternate_Script_Location"), "..\\Old\\");
        EXPECT_EQ(shared("Options_File_Name"), "Old.dat");
        EXPECT_EQ(shared("Options_File_Path"), ".\\Old\\");
        EXPECT_EQ(view.message(), text::WriteRefused(game / "Dru.ini", TestOs::kDenied.reason))
            << "the game was not started, for the system's reason";
        EXPECT_TRUE(os.starts.empty());
        EXPECT_FALSE(view.quitRequested);
    }
}

// When the folders can't be put back, the message line says which one and
// that they are not as they were; the error box still tells of "Dru.ini".
TEST_F(LaunchTest, FailedPutBackAfterRefusedSharedFileIsReported) {
    WriteFile(game / "Dru.ini", "[Druification]\r\n");
    os.deniedWrites = {game / "Dru.ini"};
    os.failingRenames = {game / "Data_Kel"};
    EXPECT_TRUE(Launch("Dru").error);
    EXPECT_EQ(view.message(), text::RenameFailed(game / "Data_Kel", false, TestOs::kRefused.reason));
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
    EXPECT_FALSE(Exists(game / "Data"));
    EXPECT_TRUE(os.starts.empty());
    EXPECT_FALSE(view.quitRequested);
}

// A start that fails takes back the switch and the options, as a refused "Dru.ini" does.
TEST_F(LaunchTest, FailedStartPutsEverythingBackAndStaysOpen) {
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Old.dat\r\n");
    os.fakeStart = false;
    Launch("Pav");
    EXPECT_EQ(view.message(), text::StartFailed(game / "quorvanepav.exe", true, TestOs::kRefused.reason));
    EXPECT_FALSE(view.quitRequested);
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
    EXPECT_EQ(shared("Options_File_Name"), "Old.dat");
    EXPECT_EQ(shared("Alternate_Script_Location"), "");
}

// The record of whose options "Dru.ini" holds comes back only once every
// later change is back: a start that fails, and then "Dru.ini" that refuses
// its put-back, leaves the record at "None", never naming Dru while the file
// holds some of Pav's. The message names the file as a file.
TEST_F(LaunchTest, ARefusedPutBackLeavesTheRecordNamingNobody) {
    class RefusesAfterStartOs : public TestOs {
    public:
        using TestOs::TestOs;
        std::string shared;
        platform::Status StartProgram(const std::string& program, const std::string& work) override {
            starts.push_back({program, work});
            deniedWrites.push_back(shared);
            return kRefused;
        }
    };
    RefusesAfterStartOs refusing(launcher.path());
    refusing.shared = game / "Dru.ini";
    // Dru's data active, "Dru.ini" recorded as holding Dru's options.
    ASSERT_TRUE(LaunchEdition(os, view, "Dru", {true, true, true}).started) << view.message();
    ASSERT_EQ(record("Options_In_Dru_Ini"), "Dru");

    EXPECT_FALSE(LaunchEdition(refusing, view, "Pav", {true, true, true}).started);
    EXPECT_EQ(record("Options_In_Dru_Ini"), "None");
    EXPECT_EQ(view.message(), text::FileNotPutBack(game / "Dru.ini", TestOs::kDenied.reason));
    EXPECT_EQ(Owner("Data"), "Pav");
}

// The settings edited while a launch runs (another game folder chosen by
// hand): the folder locked is the one switched and started in, and the
// other is left alone.
TEST_F(LaunchTest, TheGameFolderIsReadOnceAndTheLockedOneIsSwitched) {
    TempFolder other;
    for (const auto& [folder, owner] : {std::pair{"Data", "Kel"}, {"Data_Dru", "Dru"}, {"Data_Pav", "Pav"}}) {
        MakeFolder(other / folder);
        WriteFile(other / folder + platform::kSeparator + "owner.txt", owner);
    }
    struct Repointing : TestOs {
        using TestOs::TestOs;
        std::string moveTo;
        FolderTurn LockFolder(const std::string& folder, int waitMs) override {
            FolderTurn turn = TestOs::LockFolder(folder, waitMs);
            WriteSetting(*this, "Paths", "AppPath", moveTo);
            return turn;
        }
    } repointing{launcher.path()};
    repointing.fakeStart = true;
    repointing.moveTo = other.path();

    EXPECT_TRUE(LaunchEdition(repointing, view, "Dru", {true, true, true}).started) << view.message();
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    ASSERT_EQ(repointing.starts.size(), 1u);
    EXPECT_EQ(repointing.starts[0].program, game / "quorvanedru.exe");
    EXPECT_EQ(ReadFile(other / "Data" + platform::kSeparator + "owner.txt"), "Kel");
    EXPECT_FALSE(Exists(other / "Data_Kel"));
    EXPECT_FALSE(Exists(other / "Dru.ini"));
}

// The settings edited by hand once the launch has read them (another
// script folder, options file, parked name and game folder): the launch goes
// on with what it read, and the edit stays in the file for the next one.
TEST_F(LaunchTest, AHandEditDuringALaunchIsNotFollowed) {
    TempFolder other;
    struct EditingMidway : TestOs {
        using TestOs::TestOs;
        std::string game, other;
        bool locked = false, edited = false;
        FolderTurn LockFolder(const std::string& folder, int waitMs) override {
            locked = true;
            return TestOs::LockFolder(folder, waitMs);
        }
        // The first look at the game's folders in the launcher's turn.
        bool FolderExists(const std::string& p) override {
            if (locked && !edited) {
                edited = true;
                const std::string settings = SettingsFolder() + "quorvane-shell.ini";
                for (const auto& [section, key, value] :
                     {std::tuple{"Russian", "Alt_Dru", "Edited"}, {"Last options", "Dru_Options_File_Name", "Edited.dat"},
                      {"Last options", "Dru_Options_File_Path", ".\\Edited\\"}, {"Data folders", "Kel", "Data_Edited"},
                      {"Paths", "AppPath", other.c_str()}})
                    EXPECT_TRUE(TestOs::WriteIni(settings, section, key, value));
            }
            return TestOs::FolderExists(p);
        }
    } editing{launcher.path()};
    editing.fakeStart = true;
    editing.game = game.path();
    editing.other = other.path();

    EXPECT_TRUE(LaunchEdition(editing, view, "Dru", {true, true, true}).started) << view.message();
    ASSERT_TRUE(editing.edited);
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_FALSE(Exists(game / "Data_Edited"));
    EXPECT_EQ(shared("Alternate_Script_Location"), "..\\RUS\\");
    EXPECT_EQ(shared("Options_File_Name"), "DruSetupEx.dat");
    EXPECT_EQ(shared("Options_File_Path"), ".\\");
    ASSERT_EQ(editing.starts.size(), 1u);
    EXPECT_EQ(editing.starts[0].program, game / "quorvanedru.exe");
    EXPECT_FALSE(Exists(other / "Dru.ini"));
    // The launch's own record went in beside the player's edit.
    EXPECT_EQ(record("Options_In_Dru_Ini"), "Dru");
    EXPECT_EQ(setting("Russian", "Alt_Dru"), "Edited");
    EXPECT_EQ(setting("Data folders", "Kel"), "Data_Edited");
}

// Nothing moves before the launch knows the edition can start.
TEST_F(LaunchTest, MissingRunnerMovesNothing) {
    struct NoWine : TestOs {
        using TestOs::TestOs;
        std::string MissingRunner(const std::string&) override { return "wine"; }
    } noWine{launcher.path()};
    noWine.fakeStart = true;
    const LaunchOutcome stopped = LaunchEdition(noWine, view, "Dru", {true, true, true});
    EXPECT_FALSE(stopped.started);
    EXPECT_TRUE(stopped.wineWanted) << "the window offers to choose the Wine";
    EXPECT_EQ(view.message(), text::RunnerMissing("wine"));
    EXPECT_TRUE(noWine.renames.empty());
    EXPECT_TRUE(noWine.starts.empty());
    EXPECT_FALSE(Exists(game / "Dru.ini"));
}

// The real start, with a stand-in edition that notes where it ran.
TEST_F(LaunchTest, StandInEditionRunsInGameFolder) {
    os.fakeStart.reset();
    InstallStandIn(game / "quorvanedru.exe");
    Launch("Dru");
    EXPECT_TRUE(view.quitRequested) << view.message();
    const std::string record = game / "standin-ran.txt";
    for (int i = 0; i < 200 && !Exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Exists(record));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(StandInWorkFolder(ReadFile(record)), game.path());
}

#ifdef _WIN32
// The edition gets the launcher's environment, not what its starter was told:
// the program and folder the starter was to start are gone from it.
TEST_F(LaunchTest, TheEditionInheritsNothingOfItsStarter) {
    os.fakeStart.reset();
    InstallStandIn(game / "quorvanedru.exe");
    const std::string noted = game / "standin-env.txt";
    SetEnvironmentVariableA("QS_STANDIN_ENV", noted.c_str());
    Launch("Dru");
    SetEnvironmentVariableA("QS_STANDIN_ENV", nullptr);
    ASSERT_TRUE(view.quitRequested) << view.message();
    const std::string record = game / "standin-ran.txt";
    for (int i = 0; i < 200 && !Exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Exists(noted));
    const std::string environment = ReadFile(noted);
    EXPECT_NE(environment.find("QS_STANDIN_ENV="), std::string::npos) << "the launcher's own environment";
    EXPECT_EQ(environment.find("QUORVANE_SHELL_START_"), std::string::npos) << environment;
}
#endif

// An edition of this game folder still running: whatever is clicked, nothing
// moves, nothing is written, nothing starts, and the player is told which.
TEST_F(LaunchTest, RunningEditionBlocksEveryClick) {
    WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "mine.dat");
    const std::string settingsBefore = ReadFile(settingsPath());
    const std::string sharedBefore = ReadFile(game / "Dru.ini");
    for (const Edition& running : kEditions) {
        // Another game folder's edition of the same name does not count.
        os.runningPrograms = {game / std::string(running.executable), "/elsewhere/" + std::string(running.executable)};
        for (const Edition& clicked : kEditions) {
            SCOPED_TRACE(std::string(running.code) + " runs, " + std::string(clicked.code) + " clicked");
            view = RecordingView();
            EXPECT_FALSE(LaunchEdition(os, view, clicked.code, {true, true, true}).started);
            EXPECT_EQ(view.message(), text::GameRunning(std::string(running.name), std::string(running.executable)));
            EXPECT_NE(view.message().find(std::string(running.name)), std::string::npos) << "named as players call it";
            EXPECT_FALSE(view.quitRequested);
            EXPECT_TRUE(os.starts.empty());
            EXPECT_TRUE(os.renames.empty());
            EXPECT_EQ(Owner("Data"), "Kel");
            EXPECT_EQ(ReadFile(settingsPath()), settingsBefore);
            EXPECT_EQ(ReadFile(game / "Dru.ini"), sharedBefore);
        }
    }
    // Once it has ended, the same click launches.
    os.runningPrograms = {"/elsewhere/quorvanepav.exe"};
    EXPECT_TRUE(LaunchEdition(os, view, "Pav", {true, true, true}).started);
    EXPECT_EQ(Owner("Data"), "Pav");
}

// A game folder too deep for a Windows program's working folder: the edition
// would run elsewhere (Wine starts it in C:\windows) or not at all, with its
// data already moved. Every click is refused before anything moves.
TEST_F(LaunchTest, GameFolderTooLongForTheGameMovesNothing) {
    std::string deep = game.path();
    for (const char fill : {'a', 'b', 'c'}) deep += std::string(100, fill) + platform::kSeparator;
    MakeFolder(deep.substr(0, game.path().size() + 100));
    MakeFolder(deep.substr(0, game.path().size() + 201));
    MakeFolder(deep);
    for (const auto& [folder, owner] : {std::pair{"Data", "Kel"}, {"Data_Dru", "Dru"}, {"Data_Pav", "Pav"}}) {
        MakeFolder(deep + folder);
        WriteFile(deep + folder + platform::kSeparator + "owner.txt", owner);
    }
    WriteSetting(os, "Paths", "AppPath", deep);
    const std::string settingsBefore = ReadFile(settingsPath());
    for (const Edition& clicked : kEditions) {
        SCOPED_TRACE(clicked.code);
        view = RecordingView();
        EXPECT_FALSE(LaunchEdition(os, view, clicked.code, {true, true, true}).started);
        EXPECT_EQ(view.message(), text::GameFolderTooLong(deep));
        EXPECT_FALSE(view.quitRequested);
        EXPECT_TRUE(os.starts.empty());
        EXPECT_TRUE(os.renames.empty());
        EXPECT_EQ(ReadFile(deep + "Data" + platform::kSeparator + "owner.txt"), "Kel");
        EXPECT_FALSE(Exists(deep + "Dru.ini"));
        EXPECT_EQ(ReadFile(settingsPath()), settingsBefore);
    }
}

#ifdef _WIN32
// A game folder that fits as a working folder, but where the editions'
// programs' paths pass MAX_PATH: found, and said to be too long, never "not
// found" nor started to fail.
TEST_F(LaunchTest, AGameFolderWhoseProgramsPathsAreTooLongIsSaidSo) {
    std::string deep = game.path();
    while (deep.size() < 250) deep += std::string(std::min<size_t>(100, 250 - deep.size()), 'a') + "\\";
    for (size_t at = game.path().size(); (at = deep.find('\\', at)) != std::string::npos; ++at)
        MakeFolder(deep.substr(0, at));
    for (const auto& [folder, owner] : {std::pair{"Data", "Kel"}, {"Data_Dru", "Dru"}, {"Data_Pav", "Pav"}}) {
        MakeFolder(deep + folder);
        WriteFile(deep + folder + "\\owner.txt", owner);
    }
    WriteFile(deep + "quorvanedru.exe", "");
    ASSERT_TRUE(os.WorkFolderFits(deep)) << deep.size();
    EXPECT_TRUE(os.FileExists(deep + "quorvanedru.exe")) << "the edition is offered";
    WriteSetting(os, "Paths", "AppPath", deep);
    EXPECT_FALSE(Launch("Dru").started);
    EXPECT_EQ(view.message(), text::GameFolderTooLong(deep));
    EXPECT_TRUE(os.renames.empty());
    EXPECT_TRUE(os.starts.empty());
}
#endif

// Another launcher in the middle of its switch of this game folder: the click
// waits for it a while, then gives up without touching anything.
// Another launcher's switch takes a moment: the click waits for it, then launches.
TEST_F(LaunchTest, AClickWaitsOutAnotherLaunchersBriefTurn) {
    std::atomic<bool> held{false};
    std::thread other([&] {
        const auto turn = os.LockFolder(game.path(), 0);
        held = true;
        if (turn.lock) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto result = LaunchEdition(os, view, "Dru", {true, true, true});
    other.join();
    EXPECT_TRUE(result.started) << view.message();
    EXPECT_EQ(Owner("Data"), "Dru");
}

TEST_F(LaunchTest, AnotherLaunchOfThisFolderHoldsTheClickBack) {
    std::atomic<bool> held{false}, release{false};
    std::thread other([&] {
        const auto turn = os.LockFolder(game.path(), 0);
        held = turn.lock != nullptr;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const auto result = LaunchEdition(os, view, "Dru", {true, true, true});
    release = true;
    other.join();
    EXPECT_FALSE(result.started);
    EXPECT_EQ(view.message(), text::GameFolderBusy());
    EXPECT_TRUE(os.renames.empty());
    EXPECT_TRUE(os.starts.empty());

    // Let go, the folder is this launcher's again.
    EXPECT_TRUE(LaunchEdition(os, view, "Dru", {true, true, true}).started);
}

// The launcher that had the turn before changed the settings while this one
// waited: the launch goes by them as they are in its turn, not as they were
// at the click.
TEST_F(LaunchTest, TheSettingsAreReadAgainInTheFoldersTurn) {
    std::atomic<bool> held{false}, release{false};
    std::thread other([&] {
        const auto turn = os.LockFolder(game.path(), 0);
        held = turn.lock != nullptr;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    class EditingWhileWaiting : public RecordingView {
    public:
        std::function<void()> once;
        void WhileWaiting() override {
            if (once) std::exchange(once, nullptr)();
        }
    } waiting;
    waiting.once = [&] {
        WriteSetting(os, "Russian", "Alt_Dru", "Theirs");
        release = true;
    };
    const auto result = LaunchEdition(os, waiting, "Dru", {true, true, true});
    other.join();
    ASSERT_TRUE(result.started) << waiting.message();
    EXPECT_EQ(shared("Alternate_Script_Location"), "..\\Theirs\\");
}

// The system's own waits in a launch (here the start's, for its answer) keep
// the window painted through the view, and only while the launch lasts: the
// view may be gone after it.
TEST_F(LaunchTest, TheSystemsWaitsCallTheViewOnlyDuringTheLaunch) {
    class CountingView : public RecordingView {
    public:
        int waits = 0;
        void WhileWaiting() override { ++waits; }
    } counting;
    os.fakeStartWaits = true;
    ASSERT_TRUE(LaunchEdition(os, counting, "Dru", {true, true, true}).started) << counting.message();
    EXPECT_EQ(counting.waits, 1);
    EXPECT_FALSE(os.whileWaiting) << "still set once the launch is over";
}

#ifndef _WIN32
// A stale "Data" is set aside in the game folder and goes to the Trash only
// once the edition has started: a start that fails puts it back, and nothing
// of it is in the Trash. Once in the Trash, the next start says so.
TEST_F(LaunchTest, AStaleDataGoesToTheTrashOnlyOnceTheEditionStarted) {
    MakeData("Data_Kel", "Kel");
    WriteFile(game / "Data/save.dat", "newest");
    TempFolder dataHome;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string oldValue = old ? old : "";
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    os.realTrash = true;

    os.fakeStart = false;
    EXPECT_FALSE(Launch("Pav").started);
    EXPECT_EQ(view.message(), text::StartFailed(game / "quorvanepav.exe", true, TestOs::kRefused.reason));
    EXPECT_EQ(ReadFile(game / "Data/save.dat"), "newest");
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
    EXPECT_TRUE(os.trashed.empty());
    EXPECT_TRUE(FolderNames(dataHome / "Trash/files").empty());
    EXPECT_EQ(TakeStaleDataNote(os), "");

    os.fakeStart = true;
    const bool started = Launch("Pav").started;
    old ? setenv("XDG_DATA_HOME", oldValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(started) << view.message();
    ASSERT_EQ(os.trashed.size(), 1u);
    const std::string name = os.trashed[0].substr(game.path().size());
    EXPECT_TRUE(name.starts_with("Data_unknown_")) << name;
    EXPECT_EQ(ReadFile(dataHome / ("Trash/files/" + name + "/save.dat")), "newest");
    EXPECT_EQ(Owner("Data"), "Pav");
    EXPECT_EQ(TakeStaleDataNote(os), text::kStaleDataTrashed.str());
}
#endif

// A stale "Data" set aside that a failed start can't put back: the line says
// where it is.
TEST_F(LaunchTest, AStaleDataThatCannotBePutBackIsSaidWhereItIs) {
    MakeData("Data_Kel", "Kel");
    os.fakeStart = false;
    os.failingRenameTargets = {game / "Data"};
    EXPECT_FALSE(Launch("Pav").started);
    std::string aside;
    for (const std::string& name : FolderNames(game.path()))
        if (name.starts_with("Data_unknown_")) aside = game / name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(Owner(aside.substr(game.path().size())), "Kel");
    EXPECT_NE(view.message().find(text::Fill(text::kStaleDataStillAside, {aside})), std::string::npos)
        << view.message();
}

#ifdef _WIN32
// "Dru.ini" as a link (a Unix symbolic link under Wine, which shows it as a
// reparse point and can't tell who made it) to a file only the player may
// read: refused before anything moves, the file neither read nor written,
// and no copy of it left in the game folder (QS_LINK_FIXTURE is laid out
// natively before this binary).
TEST_F(LaunchTest, DruIniThatIsALinkIsRefusedAndNothingIsReadThroughIt) {
    const char* fixture = std::getenv("QS_LINK_FIXTURE");
    if (!fixture) GTEST_SKIP() << "QS_LINK_FIXTURE not set";
    const std::string base = std::string(fixture) + "\\", planted = base + "planted\\";
    const std::string secret = "[Druification]\r\nOptions_File_Name=secret.dat\r\n";
    WriteSetting(os, "Paths", "AppPath", planted);
    os.fakeStart = true;
    const auto before = FolderNames(planted);
    for (const char* code : {"Dru", "Pav", "Kel"}) {
        SCOPED_TRACE(code);
        view = RecordingView();
        const LaunchOutcome launched = LaunchEdition(os, view, code, {true, true, true});
        EXPECT_FALSE(launched.started);
        EXPECT_EQ(view.message(), text::PlantedLink(planted + "Dru.ini", ""));
        EXPECT_TRUE(os.starts.empty());
        EXPECT_TRUE(os.renames.empty());
    }
    EXPECT_EQ(os.ReadIni(planted + "Dru.ini", "Druification", "Options_File_Name"), "");
    EXPECT_FALSE(os.WriteIni(planted + "Dru.ini", "Druification", "Options_File_Name", "x"));
    EXPECT_EQ(ReadFile(base + "keep\\private.ini"), secret);
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "DruSetupEx.dat");
    std::vector<std::string> now = FolderNames(planted);
    std::erase(now, ".quorvane-shell.lock");
    EXPECT_EQ(now, before);
}
#endif

}  // namespace
}  // namespace qs::test
