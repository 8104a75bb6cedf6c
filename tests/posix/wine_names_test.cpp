// Names found as Wine finds them for the editions: in any letter case, "\" a
// separator, drive letters through the prefix; and the operations of the
// Linux program that go through them.
#include "posix/wine_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "data_switch.h"
#include "fake_prefix.h"
#include "game_fixture.h"
#include "launch.h"
#include "os.h"
#include "scoped_env.h"
#include "settings.h"
#include "temp_folder.h"
#include "texts.h"
#include "window_logic.h"

namespace qs::test {
namespace {

using platform::posix::FindAsWine;
using platform::posix::FindInFolders;
using platform::posix::LinuxSpelling;
using platform::posix::Lookup;
using platform::posix::SameNameToWine;
using platform::posix::WindowsPathToUnix;

// Folders and files made under a temporary folder: a name ending in "/" is a folder.
void Make(const TempFolder& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (entry.ends_with('/')) MakeFolder(root / entry);
        else WriteFile(root / entry, "x");
    }
}

struct LookupCase {
    const char* name;
    std::vector<std::string> onDisk;
    std::string asked;
    Lookup lookup;
    std::string found;  // relative to the folder; for kAmbiguous nothing
};

const LookupCase kLookups[] = {
    {"ExactSpelling", {"Data/"}, "Data", Lookup::kFound, "Data"},
    {"OtherCase", {"data/"}, "Data", Lookup::kFound, "data"},
    {"EveryStepInOtherCase", {"old/", "old/data_KEL/", "old/data_KEL/Save.SAV"}, "OLD/Data_Kel/save.sav",
     Lookup::kFound, "old/data_KEL/Save.SAV"},
    {"TrailingSeparatorKept", {"data/"}, "Data/", Lookup::kFound, "data/"},
    {"MissingKeepsSpellingGiven", {"old/"}, "Old/Data_Kel", Lookup::kMissing, "old/Data_Kel"},
    {"MissingBelowMissing", {}, "Old/Data_Kel/", Lookup::kMissing, "Old/Data_Kel/"},
    {"TwoMatchesAreAmbiguous", {"data/", "DATA/"}, "Data", Lookup::kAmbiguous, ""},
    {"AmbiguousOnTheWay", {"old/", "OLD/"}, "Old/Data_Kel", Lookup::kAmbiguous, ""},
    {"ExactSpellingBeatsOtherCases", {"data/", "DATA/", "Data/"}, "Data", Lookup::kFound, "Data"},
    {"CyrillicInOtherCase", {"Данные/"}, "ДАННЫЕ", Lookup::kFound, "Данные"},
    {"LettersAtTheEndsInOtherCase", {"Zürich/"}, "zÜRICH", Lookup::kFound, "Zürich"},
    {"FileInOtherCase", {"QUORVANE.EXE"}, "quorvane.exe", Lookup::kFound, "QUORVANE.EXE"},
    {"DotStepsLeftToTheSystem", {"old/", "data/"}, "Old/../Data", Lookup::kFound, "old/../data"},
};

class LookupTable : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTable, FindsAsWineDoes) {
    const LookupCase& c = GetParam();
    TempFolder root;
    Make(root, c.onDisk);
    const auto found = FindInFolders(root / c.asked);
    EXPECT_EQ(found.lookup, c.lookup);
    EXPECT_EQ(found.path, c.lookup == Lookup::kAmbiguous ? "" : root / c.found);
}

INSTANTIATE_TEST_SUITE_P(Names, LookupTable, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WineNames, CaseFoldsWhatWineFolds) {
    EXPECT_TRUE(SameNameToWine("Data_Kel", "DATA_kel"));
    EXPECT_TRUE(SameNameToWine("Сохранения", "СОХРАНЕНИЯ"));
    EXPECT_TRUE(SameNameToWine("Ёлка", "ёЛКА"));
    EXPECT_TRUE(SameNameToWine("Été", "éTÉ"));
    // The ends of the ASCII letters fold too.
    EXPECT_TRUE(SameNameToWine("Zürich", "zÜRICH"));
    EXPECT_TRUE(SameNameToWine("azAZ", "AZaz"));
    EXPECT_FALSE(SameNameToWine("Data", "Data_"));
    EXPECT_FALSE(SameNameToWine("Data", "Dota"));
    // Bytes that are no UTF-8 match only themselves.
    EXPECT_TRUE(SameNameToWine("a\xff", "A\xff"));
    EXPECT_FALSE(SameNameToWine("a\xff", "a\xfe"));
    EXPECT_FALSE(SameNameToWine("\xd0", "\xd0\x90"));
}

// A folder unchanged for a while is not listed again for every missing name,
// but any change to it is seen at once.
TEST(WineNames, SettledFolderSeenAfreshOnceItChanges) {
    platform::Os& os = platform::NativeOs();
    TempFolder game;
    Make(game, {"quorvane.exe"});
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_FALSE(os.FileExists(game / "QuorvaneDru.exe"));
    EXPECT_FALSE(os.FileExists(game / "QuorvaneDru.exe"));

    WriteFile(game / "QUORVANEDRU.EXE", "x");
    EXPECT_TRUE(os.FileExists(game / "QuorvaneDru.exe"));
    std::filesystem::rename(game / "QUORVANEDRU.EXE", game / "quorvanedru.exe.old");
    EXPECT_FALSE(os.FileExists(game / "QuorvaneDru.exe"));
}

// Paths as the launcher builds them and as a registry value gives them,
// against a prefix whose drives lead to drive_c, to a folder beside the
// prefix, to "/", and to nowhere.
class DrivePaths : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(prefix / "drive_c/Games/Quorvane");
        MakeFolder(prefix.outside("elsewhere"));
        prefix.Link("dosdevices/d:", prefix.outside("elsewhere"));
        prefix.Link("dosdevices/z:", "/");
        prefix.Link("dosdevices/x:", prefix.outside("gone"));
    }
    // "%c" and "%d" stand for the roots of drives C: and D:.
    std::string Expanded(std::string text) const {
        for (const auto& [token, root] : {std::pair<std::string, std::string>{"%c", prefix / "drive_c"},
                                          {"%d", prefix.outside("elsewhere")}})
            if (text.starts_with(token)) text.replace(0, token.size(), root);
        return text;
    }

    FakePrefix prefix;
    ScopedEnv env{"WINEPREFIX", prefix.path()};
};

TEST_F(DrivePaths, SpeltThroughTheDrivesThenFound) {
    const struct {
        const char* given;
        std::optional<std::string> spelt;  // LinuxSpelling: before any folder is looked in
        std::string found;                 // WindowsPathToUnix: names found as on disk
    } kCases[] = {
        {"C:\\Games\\Quorvane\\", "%c/Games/Quorvane/", "%c/Games/Quorvane/"},
        {"c:\\Games\\Quorvane", "%c/Games/Quorvane", "%c/Games/Quorvane"},
        {"C:/Games/Quorvane/", "%c/Games/Quorvane/", "%c/Games/Quorvane/"},
        {"C:\\", "%c/", "%c/"},
        {"D:\\Q\\", "%d/Q/", "%d/Q/"},
        {"Z:\\home\\player\\Q\\", "/home/player/Q/", "/home/player/Q/"},
        {"Z:\\", "/", "/"},
        // Found in any case; what is missing keeps the spelling given.
        {"C:\\GAMES\\quorvane\\", "%c/GAMES/quorvane/", "%c/Games/Quorvane/"},
        {"C:\\games\\Missing\\quorvane\\", "%c/games/Missing/quorvane/", "%c/Games/Missing/quorvane/"},
        // Windows takes "." and ".." before Wine sees the path: never above the drive.
        {"C:\\Games\\.\\Quorvane\\\\", "%c/Games/Quorvane/", "%c/Games/Quorvane/"},
        {"c:/Games/./Quorvane/Data", "%c/Games/Quorvane/Data", "%c/Games/Quorvane/Data"},
        {"C:\\Games\\..\\Games\\Quorvane\\", "%c/Games/Quorvane/", "%c/Games/Quorvane/"},
        {"C:\\..\\..\\Games\\x\\..\\Data", "%c/Games/Data", "%c/Games/Data"},
        // No drive reaches these; the launcher's own paths are Linux paths with "\" a separator.
        {"E:\\Games\\", std::nullopt, ""},  // no such drive
        {"X:\\Games\\", std::nullopt, ""},  // its link leads nowhere
        {"C:", "C:", "%c"},                 // a registry value may name the drive alone
        {"C:Games\\", "C:Games/", ""},      // relative to the drive's current folder
        {"1:\\Games\\", "1:/Games/", ""},
        {"\\\\server\\share\\Q\\", "//server/share/Q/", ""},
        {"\\Games\\Quorvane\\", "/Games/Quorvane/", ""},
        {"/games/q/old\\Data_Kel", "/games/q/old/Data_Kel", ""},
        {"relative\\name\\", "relative/name/", ""},
        {"", "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        const std::optional<std::string> spelt = LinuxSpelling(c.given);
        EXPECT_EQ(spelt, c.spelt ? std::optional(Expanded(*c.spelt)) : std::nullopt);
        EXPECT_EQ(WindowsPathToUnix(prefix.path(), c.given), Expanded(c.found));
    }
}

TEST_F(DrivePaths, FoundAsWineThroughThePrefix) {
    EXPECT_EQ(FindAsWine("Q:\\Games\\").lookup, Lookup::kNoDrive);
    MakeFolder(prefix / "drive_c/games/QUORVANE");
    const auto found = FindAsWine("C:\\games\\Quorvane\\");
    EXPECT_EQ(found.lookup, Lookup::kFound);
    EXPECT_EQ(found.path, prefix / "drive_c/games/QUORVANE/");
}

// The game folder the registry gives, as the launcher takes it into its
// settings: each name found as on disk, in any case; one that two entries
// match, neither spelt as given, kept as given, so that it counts as missing.
TEST(RegistryGameFolder, FoundAsWineFindsIt) {
    const struct {
        const char* name;
        std::vector<std::string> onDisk;  // folders below drive_c
        const char* appPath;              // as the registry holds it
        std::string found;                // "%c": drive_c
    } kCases[] = {
        {"OnDiskInAnotherCase", {"Games/Quorvane"}, "C:\\GAMES\\quorvane\\", "%c/Games/Quorvane/"},
        {"CyrillicInAnotherCase", {"Игры/Quorvane"}, "C:\\ИГРЫ\\quorvane\\", "%c/Игры/Quorvane/"},
        {"TwoFoldersNoneAsGiven", {"Games/Quorvane", "games"}, "C:\\GAMES\\Quorvane\\", "%c/GAMES/Quorvane/"},
        {"TwoGameFoldersNoneAsGiven", {"Games/Quorvane", "Games/QUORVANE"}, "C:\\Games\\quorvane\\",
         "%c/Games/quorvane/"},
        {"ExactSpellingAmongOthers", {"Games/Quorvane", "games", "GAMES"}, "C:\\Games\\Quorvane\\",
         "%c/Games/Quorvane/"},
        {"MissingFolder", {"Games"}, "C:\\games\\Missing\\", "%c/Games/Missing/"},
        {"NetworkShare", {}, "\\\\server\\share\\Q\\", ""},
        {"DriveThePrefixLacks", {}, "E:\\Games\\", ""},
    };
    platform::Os& os = platform::NativeOs();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FakePrefix prefix;
        ScopedEnv env("WINEPREFIX", prefix.path());
        for (const std::string& folder : c.onDisk) MakeFolder(prefix / "drive_c/" + folder);
        std::string value;
        for (const char* p = c.appPath; *p; ++p) value += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
        prefix.WriteRegistry("[Software\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n\"AppPath\"=\"" + value + "\"\n");
        std::string found = c.found;
        if (found.starts_with("%c")) found.replace(0, 2, prefix / "drive_c");
        EXPECT_EQ(os.ReadRegistryString("SOFTWARE\\Tessandrel\\Quorvane\\1.0", "AppPath"), found);
    }
}

TEST(WineNames, NoPrefixNoDrive) {
    ScopedEnv prefix("WINEPREFIX", std::nullopt);
    ScopedEnv home("HOME", "/nonexistent-home-of-the-test");
    EXPECT_EQ(LinuxSpelling("C:\\Games\\"), std::nullopt);
}

// The operations of the Linux program on a game folder spelt otherwise on disk.
class NativeOsNames : public ::testing::Test {
protected:
    platform::Os& os = platform::NativeOs();
    TempFolder game;
};

TEST_F(NativeOsNames, ExistenceIgnoresCaseAndRefusesAmbiguity) {
    Make(game, {"data/", "QUORVANE.EXE", "Pair/", "PAIR/", "pair.ini", "PAIR.INI"});
    EXPECT_TRUE(os.FolderExists(game / "Data"));
    EXPECT_TRUE(os.FileExists(game / "quorvane.exe"));
    EXPECT_FALSE(os.FileExists(game / "Data"));
    EXPECT_EQ(os.FolderIdentity(game / "DATA"), os.FolderIdentity(game / "data"));
    EXPECT_FALSE(os.FolderExists(game / "pair"));
    EXPECT_EQ(os.FolderIdentity(game / "pair"), "");
    EXPECT_FALSE(os.FileExists(game / "Pair.ini"));
}

TEST_F(NativeOsNames, RenameFindsTheSourceAndRefusesATargetInAnotherCase) {
    Make(game, {"data/", "data/save", "DATA_KEL/", "Pair/", "PAIR/"});
    const struct {
        const char* from;
        const char* to;
        int error;  // 0: done
    } kRenames[] = {
        {"Data", "Data_Kel", EEXIST},  // "DATA_KEL" is there
        {"Data", "pair", EEXIST},      // two of that name
        {"pair", "Other", ENOENT},     // which of two can't be told
        {"Missing", "Other", ENOENT},
        {"Data", "New\\Data", ENOENT},  // no folder "New"
    };
    for (const auto& r : kRenames) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
        const platform::Status renamed = os.Rename(game / r.from, game / r.to);
        EXPECT_EQ(renamed.code, r.error);
    }
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"DATA_KEL", "PAIR", "Pair", "data"}));

    // Done: the target keeps the spelling given, in the folder found.
    EXPECT_TRUE(os.Rename(game / "DATA", game / "data_kel\\Kel"));
    EXPECT_TRUE(Exists(game / "DATA_KEL/Kel/save"));
    // A change of case alone is a rename of one entry onto itself, as on Windows.
    EXPECT_TRUE(os.Rename(game / "data_kel", game / "Data_Kel"));
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"Data_Kel", "PAIR", "Pair"}));
}

TEST_F(NativeOsNames, IniFilesFoundInAnyCaseAndNewOnesSpeltAsGiven) {
    Make(game, {"DRU.INI", "data/"});
    EXPECT_TRUE(os.WriteIni(game / "Dru.ini", "Druification", "Options_File_Name", "Mine.dat"));
    EXPECT_EQ(os.ReadIni(game / "dru.ini", "Druification", "Options_File_Name"), "Mine.dat");
    EXPECT_TRUE(os.WriteIni(game / "Data\\Pav.ini", "S", "K", "V"));
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"DRU.INI", "data"}));
    EXPECT_EQ(FolderNames(game / "data"), (std::vector<std::string>{"Pav.ini"}));

    Make(game, {"two.ini", "TWO.INI"});
    EXPECT_FALSE(os.WriteIni(game / "Two.ini", "S", "K", "V"));
    EXPECT_EQ(os.ReadIni(game / "Two.ini", "S", "K"), "");
}

TEST_F(NativeOsNames, LinkRemovalFindsTheLink) {
    Make(game, {"DATA/", "Pair/", "PAIR/"});
    std::filesystem::create_directory_symlink(game / "DATA", game / "LINK");
    EXPECT_FALSE(os.RemoveLink(game / "pair"));
    EXPECT_TRUE(os.RemoveLink(game / "Link"));
    EXPECT_EQ(os.RemoveLink(game / "Link").code, ENOENT);
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"DATA", "PAIR", "Pair"}));
}

// The game folder as a Windows settings file gives it: a drive path, in
// another case than on disk, with a parked name written the Windows way.
class DriveGameFolder : public GameFixture {
protected:
    DriveGameFolder() {
        MakeFolder(drive + "/games");
        MakeFolder(folder);
        for (const char* exe : {"Quorvane.exe", "QUORVANEDRU.EXE", "quorvanepav.exe"}) WriteFile(folder + exe, "x");
        WriteSetting(os, "Paths", "AppPath", "C:\\Games\\Quorvane\\");
    }
    FakePrefix prefix;
    ScopedEnv env{"WINEPREFIX", prefix.path()};
    const std::string drive = prefix / "drive_c";
    const std::string folder = drive + "/games/QUORVANE/";
};

TEST_F(DriveGameFolder, OffersTheEditionsAndSwitchesTheirData) {
    EXPECT_EQ(ui::OfferedEditions(os), (Offered{true, true, true}));

    MakeFolder(folder + "data");
    WriteFile(folder + "data/owner.txt", "Kel");
    MakeFolder(folder + "Old");
    MakeFolder(folder + "Data_Dru");
    WriteSetting(os, "Data folders", "Pav", "old\\Data_Pav");
    MakeFolder(folder + "Old/DATA_PAV");
    WriteFile(folder + "Old/DATA_PAV/owner.txt", "Pav");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Pav", {true, true, true})) << view.message();
    EXPECT_EQ(ReadFile(folder + "Data/owner.txt"), "Pav");
    EXPECT_EQ(ReadFile(folder + "Data_Kel/owner.txt"), "Kel");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"Data", "Data_Dru", "Data_Kel", "Old", "QUORVANEDRU.EXE",
                                                              "Quorvane.exe", "quorvanepav.exe"}));
    EXPECT_EQ(FolderNames(folder + "Old"), std::vector<std::string>{});
}

TEST_F(DriveGameFolder, UnknownDriveOffersNothing) {
    WriteSetting(os, "Paths", "AppPath", "Q:\\Games\\Quorvane\\");
    EXPECT_EQ(ui::OfferedEditions(os), (Offered{false, false, false}));
}

}  // namespace
}  // namespace qs::test
