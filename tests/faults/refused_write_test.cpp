// Writes refused during a launch, end to end on a real game folder: the
// launcher's settings file, or the game's "Dru.ini", alone or with its folder.
// The refusal is raised as "Unable to write to <path>" and the system's
// reason for the window's error box, the message line says the game was not
// started, nothing starts, the refused file keeps every byte, and the folders
// stand exactly where the launch had got to when the write came. A read-only
// folder alone refuses nothing: its writable file is written where it stands.
#include <gtest/gtest.h>

#include <stdexcept>
#include <optional>

#include "error.h"
#include "launch_fixture.h"
#include "settings.h"
#include "texts.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qs::test {
namespace {

enum class Refuses {
    SettingsFile,
    SettingsFolder,
    SettingsFolderAndFile,
    SharedFile,
    SharedFolder,
    SharedFolderAndFile,
};

// Refuses writes to a file or folder while it lives, as a read-only one does;
// reading stays possible. Under Wine, running as root, the read-only
// attribute does not refuse: the file is held open, shared for reading only.
class ReadOnly {
public:
    explicit ReadOnly(std::string path) : path_(std::move(path)) {
#ifdef _WIN32
        handle_ = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path_);
#else
        SetReadOnly(path_, true);
#endif
    }
    ~ReadOnly() {
#ifdef _WIN32
        CloseHandle(handle_);
#else
        SetReadOnly(path_, false);
#endif
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    std::string path_;
#ifdef _WIN32
    HANDLE handle_;
#endif
};

struct WriteCase {
    const char* name;
    Refuses refuses;
    Layout before;
    const char* chosen;
    bool raises;  // false: the launch goes ahead, writing nothing there or writing in place
    Layout after;
};

bool SharedFileOrFolder(Refuses r) {
    return r == Refuses::SharedFile || r == Refuses::SharedFolder || r == Refuses::SharedFolderAndFile;
}
bool FolderReadOnly(Refuses r) {
    return r != Refuses::SettingsFile && r != Refuses::SharedFile;
}
bool FileReadOnly(Refuses r) {
    return r != Refuses::SettingsFolder && r != Refuses::SharedFolder;
}

// Parking Dru's or Pav's data first hands their options to the settings: a
// refusal there stops the switch before any folder moves. "Dru.ini" is
// written after the switch: a refusal there puts the folders back, so that
// the active data and the options in "Dru.ini" still belong to one edition.
const WriteCase kCases[] = {
    {"SettingsFileParkingDru", Refuses::SettingsFile, {"Dru", "Kel", "", "Pav"}, "Pav", true, {"Dru", "Kel", "", "Pav"}},
    {"SettingsFileParkingPav", Refuses::SettingsFile, {"Pav", "Kel", "Dru", ""}, "Kel", true, {"Pav", "Kel", "Dru", ""}},
    {"SettingsFileDruAgain", Refuses::SettingsFile, {"Dru", "Kel", "", "Pav"}, "Dru", true, {"Dru", "Kel", "", "Pav"}},
    // Parking Kel writes no options, and the record of whose options
    // "Dru.ini" holds lives in the game folder: the settings are only read.
    {"SettingsFileParkingKel", Refuses::SettingsFile, {"Kel", "", "Dru", "Pav"}, "Dru", false, {"Dru", "Kel", "", "Pav"}},
    {"SettingsFolderParkingDru", Refuses::SettingsFolder, {"Dru", "Kel", "", "Pav"}, "Kel", false, {"Kel", "", "Dru", "Pav"}},
    {"SettingsFolderParkingPav", Refuses::SettingsFolder, {"Pav", "Kel", "Dru", ""}, "Dru", false, {"Dru", "Kel", "", "Pav"}},
    {"SettingsFolderParkingKel", Refuses::SettingsFolder, {"Kel", "", "Dru", "Pav"}, "Pav", false, {"Pav", "Kel", "Dru", ""}},
    {"SettingsFolderAndFileParkingDru", Refuses::SettingsFolderAndFile, {"Dru", "Kel", "", "Pav"}, "Kel", true, {"Dru", "Kel", "", "Pav"}},
    {"SharedFileKelToDru", Refuses::SharedFile, {"Kel", "", "Dru", "Pav"}, "Dru", true, {"Kel", "", "Dru", "Pav"}},
    {"SharedFileDruToPav", Refuses::SharedFile, {"Dru", "Kel", "", "Pav"}, "Pav", true, {"Dru", "Kel", "", "Pav"}},
    {"SharedFileDruAgain", Refuses::SharedFile, {"Dru", "Kel", "", "Pav"}, "Dru", true, {"Dru", "Kel", "", "Pav"}},
    {"SharedFileKelAgain", Refuses::SharedFile, {"Kel", "", "Dru", "Pav"}, "Kel", false, {"Kel", "", "Dru", "Pav"}},
    // No folder moves: the read-only game folder needs no rename.
    {"SharedFolderDruAgain", Refuses::SharedFolder, {"Dru", "Kel", "", "Pav"}, "Dru", false, {"Dru", "Kel", "", "Pav"}},
    {"SharedFolderAndFileDruAgain", Refuses::SharedFolderAndFile, {"Dru", "Kel", "", "Pav"}, "Dru", true, {"Dru", "Kel", "", "Pav"}},
};

class RefusedWrite : public LaunchFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RefusedWrite, RaisesStartsNothingAndLosesNothing) {
    const WriteCase& c = GetParam();
#ifdef _WIN32
    // A folder's read-only attribute does not refuse writes on Windows, and
    // Wine as root cannot be refused them; the held file stands for both.
    if (FolderReadOnly(c.refuses)) GTEST_SKIP() << "no refusing folder under Wine as root";
#endif
    LayOut(c.before);
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Mine.dat\r\nOptions_File_Path=.\\My\\\r\n");
    const bool shared = SharedFileOrFolder(c.refuses);
    const std::string refused = shared ? game / "Dru.ini" : settingsPath();
    const std::string settingsBefore = ReadFile(settingsPath()), sharedBefore = ReadFile(game / "Dru.ini");

    std::optional<std::string> error;
    {
        std::optional<ReadOnly> folder, file;
        if (FolderReadOnly(c.refuses)) folder.emplace(shared ? game.path() : launcher.path());
        if (FileReadOnly(c.refuses)) file.emplace(refused);
        if (const LaunchOutcome launched = Click(c.chosen); launched.error) error = launched.error->what();
    }

    EXPECT_EQ(Now(), c.after);
    if (c.raises) {
        // The file, then the system's reason on a line of its own.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->substr(0, error->find('\n')), text::UnableToWrite(refused)) << *error;
        EXPECT_GT(error->size(), text::UnableToWrite(refused).size() + 1) << "no reason given";
        // The line keeps the system's reason and says the rest is as it was.
        EXPECT_EQ(view.message(), text::WriteRefused(refused, error->substr(error->find('\n') + 1)))
            << "the line says the game was not started";
        EXPECT_TRUE(os.starts.empty());
        EXPECT_FALSE(view.quitRequested);
        EXPECT_EQ(ReadFile(refused), shared ? sharedBefore : settingsBefore);
        if (!shared) {
            EXPECT_EQ(ReadFile(settingsPath()), settingsBefore);
        }
    } else {
        EXPECT_EQ(error, std::nullopt);
        ASSERT_EQ(os.starts.size(), 1u);
        EXPECT_TRUE(view.quitRequested);
    }
    if (FolderReadOnly(c.refuses)) {
        // Nothing was made beside the file, and the file is still the folder's only change.
        const std::vector<std::string> names = shared ? std::vector<std::string>{"Data", "Data_Kel", "Data_Pav", "Dru.ini"}
                                                      : std::vector<std::string>{"quorvane-shell.ini"};
        EXPECT_EQ(FolderNames(shared ? game.path() : launcher.path()), names);
    }
}

// A read-only folder with a writable file in it, as a launcher unpacked by
// another user leaves it: Dru's options are parked into the settings file
// where it stands, and go back into "Dru.ini", itself in a read-only game
// folder, where it stands. Every other key stays.
TEST_F(LaunchFixture, ReadOnlyFoldersWithWritableFilesTakeTheWritesInPlace) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute never refuses a write on Windows";
#endif
    LayOut({"Dru", "Kel", "", "Pav"});
    WriteFile(game / "Dru.ini", "; the game's\r\n[Druification]\r\nOptions_File_Name=Mine.dat\r\n"
                               "Options_File_Path=.\\My\\\r\nOther=kept\r\n");
    {
        ReadOnly folder(launcher.path());
        Click("Kel");
        EXPECT_EQ(Now(), (Layout{"Kel", "", "Dru", "Pav"}));
        EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "Mine.dat");
        EXPECT_EQ(setting("Last options", "Dru_Options_File_Path"), ".\\My\\");
        Reset();
        Click("Dru");  // the game folder takes renames: "Dru.ini" by the crash-safe way
        Reset();
        ReadOnly gameFolder(game.path());
        WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "Other.dat");
        Click("Dru");
        EXPECT_EQ(os.starts.size(), 1u);
    }
    EXPECT_EQ(Now(), (Layout{"Dru", "Kel", "", "Pav"}));
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "Other.dat");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name"), "Other.dat");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Path"), ".\\My\\");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Alternate_Script_Location"), "..\\RUS\\");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Other"), "kept");
    EXPECT_EQ(ReadFile(game / "Dru.ini").substr(0, 14), "; the game's\r\n");
    EXPECT_EQ(setting("Paths", "AppPath"), game.path());
    EXPECT_EQ(setting("Data folders", "Pav"), "Data_Pav");
}

// The player's own options in "Dru.ini" outlive a refused settings write:
// once the file can be written again, Dru comes back with them.
TEST_F(LaunchFixture, DruOptionsSurviveARefusedSettingsWhileParking) {
    LayOut({"Dru", "Kel", "", "Pav"});
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Mine.dat\r\nOptions_File_Path=.\\My\\\r\n");
    {
        ReadOnly readOnly(settingsPath());
        EXPECT_TRUE(Click("Pav").error);
    }
    Click("Pav");
    Click("Dru");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name"), "Mine.dat");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Path"), ".\\My\\");
}

// Dru's remembered options outlive a refused "Dru.ini" that still holds Pav's:
// once the file can be written again, Dru starts with its own.
TEST_F(LaunchFixture, DruOptionsSurviveARefusedDruIni) {
    LayOut({"Kel", "", "Dru", "Pav"});
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Pav_fix.dat\r\nOptions_File_Path=.\\Data\\\r\n");
    WriteSetting(os, "Last options", "Dru_Options_File_Name", "MyDru.dat");
    {
        ReadOnly readOnly(game / "Dru.ini");
        EXPECT_TRUE(Click("Dru").error);
    }
    EXPECT_EQ(Now(), (Layout{"Kel", "", "Dru", "Pav"}));
    Click("Dru");
    EXPECT_EQ(Now(), (Layout{"Dru", "Kel", "", "Pav"}));
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name"), "MyDru.dat");
    EXPECT_EQ(ReadSetting(os, "Last options", "Dru_Options_File_Name"), "MyDru.dat");
}

// A settings file that takes the parking's writes and then refuses (its disk
// fills): the record still names Dru, so the launch must stop before Pav's
// options reach "Dru.ini". Otherwise a later Dru launch cut short after its
// switch leaves Dru's data active with Pav's options in "Dru.ini", recorded
// as Dru's, and the next parking keeps them as Dru's own for good.
TEST_F(LaunchFixture, ARecordThatCannotBeClearedMovesNothing) {
    LayOut({"Dru", "Kel", "", "Pav"});
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Mine.dat\r\nOptions_File_Path=.\\My\\\r\n");
    WriteSetting(os, "Last options", "Pav_Options_File_Name", "PavOwn.dat");
    ASSERT_FALSE(Click("Dru").error);
    ASSERT_EQ(record("Options_In_Dru_Ini"), "Dru");
    Reset();

    os.deniedKeys = {"Options_In_Dru_Ini"};
    const LaunchOutcome pav = Click("Pav");
    const std::string error = pav.error ? pav.error->what() : "";
    EXPECT_EQ(error.substr(0, text::UnableToWrite(recordPath()).size()), text::UnableToWrite(recordPath()));
    EXPECT_NE(error.find(TestOs::kDenied.reason), std::string::npos) << "the system's reason";
    EXPECT_EQ(view.message(), text::WriteRefused(recordPath(), TestOs::kDenied.reason));
    EXPECT_TRUE(os.starts.empty());
    EXPECT_EQ(Now(), (Layout{"Dru", "Kel", "", "Pav"}));
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name"), "Mine.dat");

    // Dru again, its "Dru.ini" refused too and the way back cut off.
    Reset();
    os.deniedKeys.push_back("Options_File_Name");
    os.failingRenameTargets = {game / "Data_Dru"};
    EXPECT_TRUE(Click("Dru").error);

    Reset();
    os.deniedKeys.clear();
    os.failingRenameTargets.clear();
    Click("Kel");
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "Mine.dat");
    Click("Dru");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name"), "Mine.dat");
}

INSTANTIATE_TEST_SUITE_P(Launch, RefusedWrite, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qs::test
