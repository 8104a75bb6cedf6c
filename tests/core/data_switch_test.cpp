// The data-folder switch on a real game folder: which data ends up as "Data",
// what gets parked, and that a refusal leaves every folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#else
#include <windows.h>

#include "win32/system_error.h"
#endif

#include "data_switch.h"
#include "game_fixture.h"
#include "launch.h"
#include "options_record.h"
#include "path_separator.h"
#include "settings.h"
#include "texts.h"

namespace qs::test {
namespace {

// Whose data each folder holds ("" = absent): Data, Data_Kel, Data_Dru, Data_Pav.
using Layout = std::array<std::string, 4>;
const std::array<std::string, 4> kFolders{"Data", "Data_Kel", "Data_Dru", "Data_Pav"};

enum class Message { Greeting, NotFound, RenameFailed, NotRemoved };

struct SwitchCase {
    const char* name;
    Layout before;
    Offered offered;
    const char* code;
    bool result;
    Layout after;
    Message message;
    std::vector<std::string> missing = {};  // named by NotFound
};

const SwitchCase kCases[] = {
    {"KelActiveChooseDru", {"Kel", "", "Dru", "Pav"}, {true, true, true}, "Dru", true,
     {"Dru", "Kel", "", "Pav"}, Message::Greeting},
    {"KelActiveChooseKelParksAndRestores", {"Kel", "", "Dru", "Pav"}, {true, true, true}, "Kel", true,
     {"Kel", "", "Dru", "Pav"}, Message::Greeting},
    {"DruActiveChoosePav", {"Dru", "Kel", "", "Pav"}, {true, true, true}, "Pav", true,
     {"Pav", "Kel", "Dru", ""}, Message::Greeting},
    {"PavActiveChooseKel", {"Pav", "Kel", "Dru", ""}, {true, true, true}, "Kel", true,
     {"Kel", "", "Dru", "Pav"}, Message::Greeting},
    {"StaleDataRemoved", {"stale", "Kel", "Dru", "Pav"}, {true, true, true}, "Pav", true,
     {"Pav", "Kel", "Dru", ""}, Message::Greeting},
    {"NoDataAllParked", {"", "Kel", "Dru", "Pav"}, {true, true, true}, "Kel", true,
     {"Kel", "", "Dru", "Pav"}, Message::Greeting},
    {"TwoOfferedWithoutParkedFolder", {"Kel", "", "", "Pav"}, {true, true, true}, "Pav", false,
     {"Kel", "", "", "Pav"}, Message::NotFound, {"Data_Kel", "Data_Dru"}},
    {"OneWithoutParkedFolderButNoData", {"", "", "Dru", "Pav"}, {true, true, true}, "Dru", false,
     {"", "", "Dru", "Pav"}, Message::NotFound, {"Data", "Data_Kel"}},
    {"OnlyKelInstalled", {"Kel", "", "", ""}, {true, false, false}, "Kel", true,
     {"Kel", "", "", ""}, Message::Greeting},
    {"OnlyKelOfferedOthersParked", {"Kel", "", "Dru", "Pav"}, {true, false, false}, "Kel", true,
     {"Kel", "", "Dru", "Pav"}, Message::Greeting},
    // Kel's executable went while its data was active: the data is parked, not removed.
    {"DataOfEditionNotOfferedIsKept", {"Kel", "", "Dru", "Pav"}, {false, true, true}, "Dru", true,
     {"Dru", "Kel", "", "Pav"}, Message::Greeting},
    {"DataOfUnknownNotOfferedOwnerIsKept", {"Kel", "Kel", "", ""}, {true, false, false}, "Kel", false,
     {"Kel", "Kel", "", ""}, Message::NotFound, {"Data_Dru", "Data_Pav"}},
    {"NoDataNotOfferedWithoutParkedFolder", {"", "Kel", "Dru", ""}, {true, true, false}, "Dru", true,
     {"Dru", "Kel", "", ""}, Message::Greeting},
};

class SwitchTable : public GameFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTable, FoldersResultAndMessage) {
    const SwitchCase& c = GetParam();
    for (size_t i = 0; i < kFolders.size(); ++i)
        if (!c.before[i].empty()) MakeData(kFolders[i], c.before[i]);
    if (c.before[0] == "stale") {
        // Read-only and hidden entries, nested, must go too.
        MakeFolder(game / "Data/sub/deeper");
        WriteFile(game / "Data/sub/deeper/.hidden", "x");
        WriteFile(game / "Data/sub/locked.txt", "x");
        SetReadOnly(game / "Data/sub/locked.txt", true);
        SetReadOnly(game / "Data/sub", true);
    }

    EXPECT_EQ(static_cast<bool>(SwitchDataFolder(os, view, GameFolder(os), c.code, c.offered)), c.result);

    for (size_t i = 0; i < kFolders.size(); ++i) EXPECT_EQ(Owner(kFolders[i]), c.after[i]) << kFolders[i];
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages.front(), text::kGreeting);
    switch (c.message) {
        case Message::Greeting: EXPECT_EQ(view.message(), text::kGreeting); break;
        case Message::NotFound:
        {
            // "Data" in the list: it is missing too; else it holds one of the editions named.
            std::vector<std::string> editions, parked;
            bool dataThere = true;
            for (const std::string& name : c.missing) {
                if (name == "Data") {
                    dataThere = false;
                } else {
                    parked.push_back(name);
                    editions.push_back(name.substr(std::string("Data_").size()));
                }
            }
            EXPECT_EQ(view.message(), text::DataMissing(game.path(), editions, parked, dataThere, settingsPath()));
        }
            break;
        default: FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P(States, SwitchTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SwitchDataFolderTest : public GameFixture {
protected:
    // Kel's data active, Dru's and Pav's parked.
    void KelActive() {
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }
    // With Kel active, the parked name `value` for `key` is refused and nothing
    // moves; the name is put back afterwards.
    void ExpectParkedNameRefused(const std::string& key, const std::string& value) {
        SCOPED_TRACE(key + "=" + value);
        WriteSetting(os, "Data folders", key, value);
        EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Pav", {true, true, true}));
        EXPECT_EQ(view.message(), text::FoldersNotFound(settingsPath()));
        EXPECT_EQ(Owner("Data"), "Kel");
        EXPECT_EQ(Owner("Data_Dru"), "Dru");
        EXPECT_EQ(Owner("Data_Pav"), "Pav");
        EXPECT_TRUE(os.renames.empty());
        WriteSetting(os, "Data folders", key, "Data_" + key);
    }
};

TEST_F(SwitchDataFolderTest, ParkingDruOrPavKeepsTheirOptionsFromSharedFile) {
    MakeData("Data", "Dru");
    MakeData("Data_Kel", "Kel");
    MakeData("Data_Pav", "Pav");
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Mine.dat\r\nOptions_File_Path=.\\My\\\r\n");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Pav", {true, true, true}));
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "Mine.dat");
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Path"), ".\\My\\");
    EXPECT_EQ(setting("Last options", "Pav_Options_File_Name"), "Pav_fix.dat");
}

// A "Dru.ini" that is missing, or whose keys are empty, says nothing of the
// player's options: the remembered ones stay.
TEST_F(SwitchDataFolderTest, ParkingDruKeepsRememberedOptionsWhenSharedFileSaysNothing) {
    const struct {
        const char* name;
        const char* shared;  // nullptr: no "Dru.ini"
        const char* optionsName;
        const char* optionsPath;
    } cases[] = {
        {"missing", nullptr, "MyDru.dat", ".\\Mine\\"},
        {"no section", "[Other]\r\nOptions_File_Name=X.dat\r\n", "MyDru.dat", ".\\Mine\\"},
        {"empty keys", "[Druification]\r\nOptions_File_Name=\r\nOptions_File_Path=  \r\n", "MyDru.dat", ".\\Mine\\"},
        {"only the name", "[Druification]\r\nOptions_File_Name=New.dat\r\n", "New.dat", ".\\Mine\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(game.path());
        std::filesystem::create_directories(game.path());
        MakeData("Data", "Dru");
        MakeData("Data_Kel", "Kel");
        MakeData("Data_Pav", "Pav");
        if (c.shared) WriteFile(game / "Dru.ini", c.shared);
        WriteSetting(os, "Last options", "Options_In_Dru_Ini", "Dru");
        WriteSetting(os, "Last options", "Dru_Options_File_Name", "MyDru.dat");
        WriteSetting(os, "Last options", "Dru_Options_File_Path", ".\\Mine\\");

        ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true}));
        EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), c.optionsName);
        EXPECT_EQ(setting("Last options", "Dru_Options_File_Path"), c.optionsPath);
    }
}

// A launch stopped midway leaves "Dru.ini" recorded as no one's: parking
// then keeps the remembered options rather than taking another edition's.
TEST_F(SwitchDataFolderTest, ParkingTakesOptionsOnlyFromAFileRecordedAsItsOwn) {
    const struct {
        const char* record;
        bool taken;
    } cases[] = {{"", true}, {"Dru", true}, {"None", false}, {"Pav", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("record '") + c.record + "'");
        std::filesystem::remove_all(game.path());
        std::filesystem::create_directories(game.path());
        MakeData("Data", "Dru");
        MakeData("Data_Kel", "Kel");
        MakeData("Data_Pav", "Pav");
        WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=InFile.dat\r\nOptions_File_Path=.\\f\\\r\n");
        WriteSetting(os, "Last options", "Options_In_Dru_Ini", c.record);
        WriteSetting(os, "Last options", "Dru_Options_File_Name", "MyDru.dat");

        ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true})) << view.message();
        EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), c.taken ? "InFile.dat" : "MyDru.dat");
        EXPECT_EQ(setting("Last options", "Options_In_Dru_Ini"), "None") << "Kel's launch hands nothing over";
    }
}

TEST_F(SwitchDataFolderTest, ParkingKelLeavesOptionsAlone) {
    KelActive();
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Mine.dat\r\n");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "DruSetupEx.dat");
}

TEST_F(SwitchDataFolderTest, ParkedFolderNamesComeFromSettings) {
    WriteSetting(os, "Data folders", "Dru", "Dru data");
    MakeData("Data", "Kel");
    MakeData("Dru data", "Dru");
    MakeData("Data_Pav", "Pav");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_EQ(Owner("Dru data"), "");
}

// Parked names that would pass the game folder or one edition's data off as
// another's, as a hand edit while the window runs can leave them: refused.
TEST_F(SwitchDataFolderTest, UnsoundParkedNamesAreRefusedAndNothingMoves) {
    const struct {
        const char* key;
        const char* value;
    } kEdits[] = {
        {"Pav", ""},        // the game folder itself would pass for Pav's parked data
        {"Kel", "Data"},    // "Data" would count as parked and be removed as stale
        {"Kel", "data\\"},
        {"Kel", "DATA/"},
        {"Dru", "Data_Pav"},  // two editions on one folder
        {"Pav", "."},
        // Other spellings of "Data" or of another edition's folder.
        {"Kel", "./Data"},
        {"Kel", ".\\Data"},
        {"Kel", "Data_Kel/../Data"},
        {"Dru", "./Data_Pav/"},
        {"Dru", "DATA_PAV"},
        {"Pav", ".."},      // the folder holding the game folder
        {"Pav", "./"},
        {"Kel", "Data/Kel"},  // inside "Data", removed with it as stale
#ifdef _WIN32
        {"Kel", "Data."},  // Windows drops trailing dots and blanks
        {"Kel", "Data "},
        {"Dru", "Data_Pav. ."},
#endif
    };
    for (const auto& edit : kEdits) {
        KelActive();
        ExpectParkedNameRefused(edit.key, edit.value);
    }
}

// Aliases the spelling can't tell: a folder of another name that is "Data"
// or another edition's folder on disk. A subfolder of another name stays allowed.
TEST_F(SwitchDataFolderTest, ParkedNamesAreComparedByTheFoldersOnDisk) {
    KelActive();
#ifndef _WIN32  // Wine makes no folder links
    std::filesystem::create_directory_symlink(game / "Data", game / "KelLink");
    std::filesystem::create_directory_symlink(game / "Data_Pav", game / "DruLink");
    ExpectParkedNameRefused("Kel", "KelLink");
    ExpectParkedNameRefused("Dru", "DruLink");
#endif

    MakeFolder(game / "old");
    WriteSetting(os, "Data folders", "Kel", std::string("old") + platform::kSeparator + "Data_Kel");
    EXPECT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(Owner(std::string("old") + platform::kSeparator + "Data_Kel"), "Kel");
    EXPECT_EQ(Owner("Data"), "Dru");
}

TEST_F(SwitchDataFolderTest, FailedParkingChangesNothing) {
    KelActive();
    os.failingRenames = {game / "Data"};

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(view.message(), text::RenameFailed(game / "Data", true, TestOs::kRefused.reason));
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "");
}

TEST_F(SwitchDataFolderTest, FailedActivationPutsParkedDataBack) {
    KelActive();
    os.failingRenames = {game / "Data_Dru"};

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(view.message(), text::RenameFailed(game / "Data_Dru", true, TestOs::kRefused.reason));
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Kel"), "");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
}

TEST_F(SwitchDataFolderTest, FailedActivationAndFailedRestoreSaysSo) {
    KelActive();
    os.failingRenames = {game / "Data_Dru", game / "Data_Kel"};

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(view.message(), text::RenameFailed(game / "Data_Dru", false, TestOs::kRefused.reason));
    // Nothing lost: Kel's data is parked under its own name.
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
}

// The record refused at the switch's start: said as any refused write of a
// launch is, with the system's reason, and nothing moves.
TEST_F(SwitchDataFolderTest, ARefusedRecordWriteSaysWhy) {
    KelActive();
    os.deniedKeys = {"Options_In_Dru_Ini"};

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    const std::string record = RecordPath(os, GameFolder(os));
    EXPECT_EQ(view.message(), text::WriteRefused(record, TestOs::kDenied.reason));
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
}

TEST_F(SwitchDataFolderTest, StaleDataThatCannotBeRemovedIsNotReplaced) {
    MakeData("Data", "stale");
    MakeData("Data_Kel", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    os.failingRenames = {game / "Data"};  // no trash takes it, and it can't be set aside

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true}));
    EXPECT_EQ(view.message(), text::StaleDataNotRemoved(game / "Data", TestOs::kRefused.reason));
    EXPECT_EQ(Owner("Data"), "stale");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
}

TEST_F(SwitchDataFolderTest, StaleDataNoTrashTakesIsSetAsideWhole) {
    MakeData("Data", "stale");
    WriteFile(game / ("Data" + std::string(1, platform::kSeparator) + "newest.sav"), "saved");
    MakeData("Data_Kel", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true})) << view.message();
    EXPECT_EQ(Owner("Data"), "Kel");
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(game.path()))
        if (entry.path().filename().string().starts_with("Data_unknown_")) aside.push_back(entry.path().filename().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Owner(aside[0]), "stale");
    EXPECT_EQ(ReadFile(game / (aside[0] + platform::kSeparator + "newest.sav")), "saved");
}

// Whatever holds the name a stale "Data" would be set aside under, the next
// name is taken instead, and what held the name stays as it was. The names
// of the seconds around the click are all held: the click falls in one.
TEST_F(SwitchDataFolderTest, StaleDataIsSetAsideBesideWhateverHoldsItsName) {
    enum class Holder { Folder, File, FileBefore1980, DanglingLink, Fifo };
    const Holder holders[] = {Holder::Folder, Holder::File, Holder::FileBefore1980,
#ifndef _WIN32
                              Holder::DanglingLink, Holder::Fifo
#endif
    };
    for (const Holder holder : holders) {
        SCOPED_TRACE(static_cast<int>(holder));
        TempFolder folder;
        WriteSetting(os, "Paths", "AppPath", folder.path());
        const auto at = [&](const std::string& name) { return folder / name; };
        MakeFolder(at("Data"));
        WriteFile(at("Data") + platform::kSeparator + "owner.txt", "stale");
        for (const char* code : {"Kel", "Dru", "Pav"}) {
            MakeFolder(at(std::string("Data_") + code));
            WriteFile(at(std::string("Data_") + code) + platform::kSeparator + "owner.txt", code);
        }
        std::vector<std::string> held;
        const std::time_t now = std::time(nullptr);
        for (std::time_t t = now - 1; t <= now + 3; ++t) {
            const std::tm local = *std::localtime(&t);
            const std::string name = at(SetAsideName(local, [](const std::string&) { return false; }));
            held.push_back(name);
            switch (holder) {
                case Holder::Folder: MakeFolder(name); break;
                case Holder::File: WriteFile(name, "held"); break;
                case Holder::FileBefore1980: {
                    WriteFile(name, "held");
                    std::filesystem::last_write_time(
                        name, std::filesystem::last_write_time(name) - std::chrono::hours(24 * 365 * 60));
                    break;
                }
#ifndef _WIN32
                case Holder::DanglingLink: std::filesystem::create_symlink(name + "-gone", name); break;
                case Holder::Fifo: ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); break;
#else
                default: break;
#endif
            }
        }

        ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true})) << view.message();
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().ends_with("_2")) aside.push_back(entry.path().string());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0] + platform::kSeparator + "owner.txt"), "stale");
        for (const std::string& name : held) {
            const auto status = std::filesystem::symlink_status(name);
            EXPECT_TRUE(std::filesystem::exists(status)) << name;
            if (holder == Holder::File || holder == Holder::FileBefore1980) {
                EXPECT_EQ(ReadFile(name), "held");
            }
        }
        EXPECT_EQ(ReadFile(at("Data") + platform::kSeparator + "owner.txt"), "Kel");
    }
}

// A stale "Data" that is a link to a folder elsewhere holds nothing of its
// own: the link goes, and what it points to keeps every file. Links are made
// by the test natively; under Wine a prepared fixture holds them.
#ifndef _WIN32
TEST_F(SwitchDataFolderTest, StaleDataThatIsALinkGoesAloneAndTheSwitchCompletes) {
    TempFolder outside;
    MakeFolder(outside / "keep");
    WriteFile(outside.path() + "keep/precious.txt", "mine");
    std::filesystem::create_directory_symlink(outside / "keep", game / "Data");
    MakeData("Data_Kel", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    EXPECT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(ReadFile(outside.path() + "keep/precious.txt"), "mine");
}
#else
// Under Wine 8 a Unix symlink shows as a folder with the reparse-point
// attribute that no Windows call removes: the switch refuses, says so
// rather than "not empty", and nothing moves (QS_LINK_FIXTURE is laid out
// natively before this binary).
TEST_F(SwitchDataFolderTest, StaleDataThatIsALinkWineCannotRemoveStopsTheSwitch) {
    const char* fixture = std::getenv("QS_LINK_FIXTURE");
    if (!fixture) GTEST_SKIP() << "QS_LINK_FIXTURE not set";
    const std::string base = std::string(fixture) + "\\";
    WriteSetting(os, "Paths", "AppPath", base + "game\\");

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}));
    const std::string data = base + "game\\Data";
    EXPECT_EQ(view.message(),
              text::StaleDataNotRemoved(data, platform::win32::ErrorStatus(ERROR_NOT_SUPPORTED, data).reason));
    EXPECT_EQ(ReadFile(base + "keep\\precious.txt"), "mine");
    EXPECT_TRUE(IsFolder(data));
    EXPECT_TRUE(IsFolder(base + "game\\Data_Dru"));
    EXPECT_TRUE(IsFolder(base + "game\\Data_Kel"));
}

// A Unix link whose target is gone still holds its name for a set-aside.
TEST_F(SwitchDataFolderTest, ADanglingUnixLinkHoldsItsName) {
    const char* fixture = std::getenv("QS_LINK_FIXTURE");
    if (!fixture) GTEST_SKIP() << "QS_LINK_FIXTURE not set";
    const std::string base = std::string(fixture) + "\\";
    EXPECT_TRUE(os.SomethingAt(base + "dangling"));
    EXPECT_FALSE(os.SomethingAt(base + "nothing"));
}
#endif

TEST(SetAsideName, SaysWhatAndWhenAndNeverCollides) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 3;
    when.tm_sec = 7;
    struct Case {
        std::vector<std::string> taken;
        const char* name;
    };
    const Case cases[] = {
        {{}, "Data_unknown_2026-12-05_090307"},
        {{"Data_unknown_2026-12-05_090307"}, "Data_unknown_2026-12-05_090307_2"},
        {{"Data_unknown_2026-12-05_090307", "Data_unknown_2026-12-05_090307_2"}, "Data_unknown_2026-12-05_090307_3"},
    };
    for (const Case& c : cases) {
        const auto taken = [&](const std::string& name) {
            return std::find(c.taken.begin(), c.taken.end(), name) != c.taken.end();
        };
        EXPECT_EQ(SetAsideName(when, taken), c.name);
    }
}

TEST_F(SwitchDataFolderTest, ChosenDataAlreadyActiveMovesNothing) {
    MakeData("Data", "Dru");
    MakeData("Data_Kel", "Kel");
    MakeData("Data_Pav", "Pav");
    WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "Mine.dat");
    os.failingRenames = {game / "Data"};  // a folder that takes no rename

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true})) << view.message();
    EXPECT_TRUE(os.renames.empty());
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "Mine.dat") << "its options still taken";
}

TEST_F(SwitchDataFolderTest, WithoutALockOnlyAMoveIsRefused) {
    KelActive();
    const platform::Status unlocked{30, "Read-only file system", false};

    EXPECT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true}, &unlocked)) << "nothing to move";
    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", {true, true, true}, &unlocked));
    EXPECT_EQ(view.message(), text::GameFolderNotLocked(game.path(), unlocked.reason));
    EXPECT_TRUE(os.renames.empty());
    EXPECT_EQ(Owner("Data"), "Kel");
}

TEST_F(SwitchDataFolderTest, ErrorTextNamesTheSettingsFile) {
    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true}));
    // Which data is missing, that nothing was started or moved, and what to do.
    const std::string expected = "Нет данных Kel, Dru, Pav (ни 'Data', ни 'Data_Kel', 'Data_Dru', 'Data_Pav'), игра "
                                 "не запущена:\r\n'" + game.path() + "'\r\nПапки не тронуты. Верните папку из Корзины или копии (см. '" +
                                 launcher.path() + "quorvane-shell.ini').";
    EXPECT_EQ(view.message(), expected);
}

TEST_F(SwitchDataFolderTest, NextClickStartsWithGreetingAgain) {
    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true}));
    KelActive();
    EXPECT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", {true, true, true}));
    EXPECT_EQ(view.message(), text::kGreeting);
}

}  // namespace
}  // namespace qs::test
