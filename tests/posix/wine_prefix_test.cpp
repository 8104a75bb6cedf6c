// Which Wine prefix: the default one, the one holding a folder; and where
// the prefix's drive letters lead.
#include <gtest/gtest.h>

#include "fake_prefix.h"
#include "posix/wine_prefix.h"
#include "scoped_env.h"

namespace qs::test {
namespace {

using platform::posix::DefaultWinePrefix;
using platform::posix::DriveRoot;
using platform::posix::WinePrefixHolding;

// Checks where a drive letter leads within a given prefix, and which prefix applies to a folder or
// by default. A letter that cannot be followed, or a folder with no prefix above it, gives an
// empty string, not an error. The prefixes are temporary folders, and the environment is changed
// just for the default prefix, where each inner scope drops its WINEPREFIX before the next value
// is tried.
TEST(DriveRoot, LettersLeadThroughDosdevices) {
    FakePrefix prefix;
    MakeFolder(prefix.outside("elsewhere"));
    // The target is written with a trailing slash, yet the root expected for d: below has none, so
    // a path can be appended with its own separator.
    prefix.Link("dosdevices/d:", prefix.outside("elsewhere/"));
    prefix.Link("dosdevices/z:", "/");
    prefix.Link("dosdevices/x:", prefix.outside("gone"));
    EXPECT_EQ(DriveRoot(prefix.path(), 'c'), prefix / "drive_c");  // the prefix's path kept as given
    EXPECT_EQ(DriveRoot(prefix.path(), 'C'), prefix / "drive_c");
    EXPECT_EQ(DriveRoot(prefix.path(), 'd'), prefix.outside("elsewhere"));
    EXPECT_EQ(DriveRoot(prefix.path(), 'z'), "/");
    EXPECT_EQ(DriveRoot(prefix.path(), 'x'), "");  // its link leads nowhere
    EXPECT_EQ(DriveRoot(prefix.path(), 'e'), "");  // no such drive
    EXPECT_EQ(DriveRoot(prefix.path(), '1'), "");
    EXPECT_EQ(DriveRoot(prefix / "missing", 'c'), "");
    // An empty prefix must not turn into a search for dosdevices at the system root.
    EXPECT_EQ(DriveRoot("", 'c'), "");
}

TEST(WinePrefixHolding, FindsTheNearestPrefixAbove) {
    FakePrefix prefix;
    const std::string game = prefix / "drive_c/Games/Quorvane";
    MakeFolder(game);
    EXPECT_EQ(WinePrefixHolding(game), prefix.path());
    EXPECT_EQ(WinePrefixHolding(game + "/"), prefix.path());
    EXPECT_EQ(WinePrefixHolding(game + "/quorvane.exe"), prefix.path());  // need not exist
    EXPECT_EQ(WinePrefixHolding(prefix.path()), prefix.path());
    // The ".." step must not mislead the climb: the answer is the plain prefix path.
    EXPECT_EQ(WinePrefixHolding(prefix / "drive_c/Games/../Games/Quorvane/"), prefix.path());

    // A prefix inside a prefix's drive: the inner one holds its games.
    MakeFolder(game + "/inner/dosdevices");
    MakeFolder(game + "/inner/drive_c/Q");
    // Both "inner" and the outer prefix lie above Q; the climb stops at the first one it meets.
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
    // The same folder is asked about before and after this write, so system.reg alone makes the
    // difference: beside dosdevices it stands in for the absent drive_c.
    WriteFile(root / "pfx/system.reg", "WINE REGISTRY Version 2\n");
    EXPECT_EQ(WinePrefixHolding(root / "pfx/games/Q/"), root / "pfx");
}

TEST(WinePrefixHolding, GameReachedThroughALink) {
    FakePrefix prefix;
    MakeFolder(prefix / "drive_c/Games/Quorvane");
    const std::string link = prefix.outside("Quorvane");
    // Without the link the check below would mean nothing, so a failure here ends the test.
    ASSERT_EQ(symlink((prefix / "drive_c/Games/Quorvane").c_str(), link.c_str()), 0);
    EXPECT_EQ(WinePrefixHolding(link + "/"), prefix.path());
}

TEST(DefaultWinePrefix, WineprefixElseTheHomeFolder) {
    // HOME is fixed so that the expected fallback does not depend on who runs the test.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv wineprefix("WINEPREFIX", "/games/prefix");
        EXPECT_EQ(DefaultWinePrefix(), "/games/prefix");
    }
    {
        ScopedEnv wineprefix("WINEPREFIX", "");
        EXPECT_EQ(DefaultWinePrefix(), "/home/player/.wine");
    }
    ScopedEnv wineprefix("WINEPREFIX", std::nullopt);
    EXPECT_EQ(DefaultWinePrefix(), "/home/player/.wine");
}

}  // namespace
}  // namespace qs::test
