// Windows paths from the registry turned into Linux paths through a prefix's
// drive links, finding the prefix that holds a folder, and the default prefix.
#include <gtest/gtest.h>

#include "fake_prefix.h"
#include "posix/wine_registry.h"
#include "scoped_env.h"

namespace qs::test {
namespace {

using platform::posix::DefaultWinePrefix;
using platform::posix::ReadWineRegistryString;
using platform::posix::WindowsPathToUnix;
using platform::posix::WinePrefixHolding;

// Turns Windows paths into Linux paths against a prefix built afresh for each test, then goes the
// other way, from a folder up to the prefix that holds it. The fixture links drives to a folder
// beside the prefix, to the system root and to a target that is missing, and its helper hands the
// prefix over explicitly, so these tests do not depend on WINEPREFIX. The registry test sends
// stored values through the same drive links. The last test alone sets environment variables,
// since the default prefix is worked out from them.
class DrivePaths : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(prefix / "drive_c/Games/Quorvane");
        MakeFolder(prefix.outside("elsewhere"));
        prefix.Link("dosdevices/d:", prefix.outside("elsewhere"));
        prefix.Link("dosdevices/z:", "/");
        // "gone" is never created, so x: is a link with a missing target, a separate case from e:,
        // which has no link at all.
        prefix.Link("dosdevices/x:", prefix.outside("gone"));
    }
    std::string Map(const std::string& windowsPath) { return WindowsPathToUnix(prefix.path(), windowsPath); }

    FakePrefix prefix;
};

TEST_F(DrivePaths, DriveLettersLeadThroughDosdevices) {
    const std::string c = prefix / "drive_c";
    EXPECT_EQ(Map("C:\\Games\\Quorvane\\"), c + "/Games/Quorvane/");
    EXPECT_EQ(Map("c:\\Games\\Quorvane"), c + "/Games/Quorvane");
    EXPECT_EQ(Map("C:/Games/Quorvane/"), c + "/Games/Quorvane/");
    EXPECT_EQ(Map("C:\\"), c + "/");
    EXPECT_EQ(Map("C:"), c);
    // Only the drive has to resolve: folders missing below it still give a path, so a caller can
    // name the place that was not found.
    EXPECT_EQ(Map("C:\\Not\\Installed\\"), c + "/Not/Installed/");
    EXPECT_EQ(Map("D:\\Q\\"), prefix.outside("elsewhere") + "/Q/");
    EXPECT_EQ(Map("Z:\\home\\player\\Q\\"), "/home/player/Q/");
    // The root already ends in a slash, so the separator after the drive must not make it "//".
    EXPECT_EQ(Map("Z:\\"), "/");
}

TEST_F(DrivePaths, SpeltAsOnDiskAndDotsResolvedAsWindowsDoes) {
    const std::string c = prefix / "drive_c";
    // Windows names match in any case; Wine finds the folder as it is spelt on disk.
    EXPECT_EQ(Map("C:\\GAMES\\quorvane\\"), c + "/Games/Quorvane/");
    // "games" is found and respelt "Games"; below "Missing" there is nothing to look in, so
    // "quorvane" keeps the case given.
    EXPECT_EQ(Map("C:\\games\\Missing\\quorvane\\"), c + "/Games/Missing/quorvane/");
    EXPECT_EQ(Map("C:\\Games\\.\\Quorvane\\\\"), c + "/Games/Quorvane/");
    EXPECT_EQ(Map("C:\\Games\\..\\Games\\Quorvane\\"), c + "/Games/Quorvane/");
    EXPECT_EQ(Map("C:\\..\\..\\Games\\"), c + "/Games/");  // never above the drive's root
}

TEST_F(DrivePaths, WhatNoDriveReachesGivesEmpty) {
    // "C:Games\" has a drive letter but no separator after the colon, so it is not a full path,
    // while a bare "C:" is accepted above.
    for (const char* path : {"E:\\Games\\",             // no such drive
                             "X:\\Games\\",             // its link leads nowhere
                             "\\\\server\\share\\Q\\",  // a network share
                             "Games\\Quorvane\\", "\\Games\\Quorvane\\", "C:Games\\", "1:\\Games\\", ""})
        EXPECT_EQ(Map(path), "") << path;
    EXPECT_EQ(WindowsPathToUnix(prefix / "missing", "C:\\Games\\"), "");
}

TEST_F(DrivePaths, RegistryValueReadAsLinuxPath) {
    // Backslashes are escaped twice, by C++ and by the registry file: eight before "server" here
    // are four in the file and two in the value. The key sits under Wow6432Node but is asked for
    // without it.
    prefix.WriteRegistry(
        "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n"
        "\"AppPath\"=\"C:\\\\Games\\\\Quorvane\\\\\"\n"
        "\"Share\"=\"\\\\\\\\server\\\\share\\\\\"\n"
        "\"OnE\"=\"E:\\\\Games\\\\\"\n");
    const char* key = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";
    EXPECT_EQ(ReadWineRegistryString(prefix.path(), key, "AppPath"), prefix / "drive_c/Games/Quorvane/");
    // Share and OnE are both in the file; they come back empty because no drive reaches their
    // paths.
    EXPECT_EQ(ReadWineRegistryString(prefix.path(), key, "Share"), "");
    EXPECT_EQ(ReadWineRegistryString(prefix.path(), key, "OnE"), "");
}

TEST(WinePrefixHolding, FindsTheNearestPrefixAbove) {
    FakePrefix prefix;
    const std::string game = prefix / "drive_c/Games/Quorvane";
    MakeFolder(game);
    EXPECT_EQ(WinePrefixHolding(game), prefix.path());
    EXPECT_EQ(WinePrefixHolding(game + "/"), prefix.path());
    EXPECT_EQ(WinePrefixHolding(game + "/quorvane.exe"), prefix.path());  // need not exist
    EXPECT_EQ(WinePrefixHolding(prefix.path()), prefix.path());
    EXPECT_EQ(WinePrefixHolding(prefix / "drive_c/Games/../Games/Quorvane/"), prefix.path());

    // A prefix inside a prefix's drive: the inner one holds its games.
    MakeFolder(game + "/inner/dosdevices");
    // With dosdevices beside it, drive_c is enough to make "inner" a prefix, with no registry file
    // written.
    MakeFolder(game + "/inner/drive_c/Q");
    EXPECT_EQ(WinePrefixHolding(game + "/inner/drive_c/Q/"), game + "/inner");

    MakeFolder(prefix.outside("games/Q"));
    EXPECT_EQ(WinePrefixHolding(prefix.outside("games/Q/")), "");
    EXPECT_EQ(WinePrefixHolding(""), "");
}

TEST(WinePrefixHolding, PrefixWithoutDriveCButWithItsRegistry) {
    TempFolder root;
    MakeFolder(root / "pfx/dosdevices");
    MakeFolder(root / "pfx/games/Q");
    EXPECT_EQ(WinePrefixHolding(root / "pfx/games/Q/"), "");  // dosdevices alone is not a prefix
    WriteFile(root / "pfx/system.reg", "WINE REGISTRY Version 2\n");
    EXPECT_EQ(WinePrefixHolding(root / "pfx/games/Q/"), root / "pfx");
}

TEST(WinePrefixHolding, GameReachedThroughALink) {
    FakePrefix prefix;
    MakeFolder(prefix / "drive_c/Games/Quorvane");
    const std::string link = prefix.outside("Quorvane");
    // No folder above the link's own path is a prefix, so the link has to be followed before
    // climbing.
    ASSERT_EQ(symlink((prefix / "drive_c/Games/Quorvane").c_str(), link.c_str()), 0);
    EXPECT_EQ(WinePrefixHolding(link + "/"), prefix.path());
}

TEST(DefaultWinePrefix, WineprefixElseTheHomeFolder) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv wineprefix("WINEPREFIX", "/games/prefix");
        EXPECT_EQ(DefaultWinePrefix(), "/games/prefix");
    }
    {
        // An empty WINEPREFIX counts as not set.
        ScopedEnv wineprefix("WINEPREFIX", "");
        EXPECT_EQ(DefaultWinePrefix(), "/home/player/.wine");
    }
    ScopedEnv wineprefix("WINEPREFIX", std::nullopt);
    EXPECT_EQ(DefaultWinePrefix(), "/home/player/.wine");
}

}  // namespace
}  // namespace qs::test
