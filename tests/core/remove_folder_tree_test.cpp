// Removing a stale "Data": everything in it goes, whatever its attributes,
// while what a link inside points to keeps every file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data_switch.h"
#include "remove_folder_tree.h"
#include "game_fixture.h"
#include "settings.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qs::test {
namespace {

// Paths in these tests are joined by hand with the platform's own separator, so the same tree can
// be built on Windows and on POSIX.
const char kSep = platform::kSeparator;

class RemoveFolderTreeTest : public GameFixture {
protected:
    std::string root() const { return game / "Data"; }
    // The folders turn read-only last: on POSIX a folder without write permission takes no new
    // entries, so doing it earlier would stop the writes into a.
    void Fill() {
        MakeFolder(root() + kSep + "a" + kSep + "b" + kSep + "c");
        WriteFile(root() + kSep + "top.txt", "1");
        WriteFile(root() + kSep + ".hidden", "2");
        MakeHidden(root() + kSep + ".hidden");
        WriteFile(root() + kSep + "a" + kSep + "ro.txt", "3");
        // Windows refuses to delete a file with this attribute, while on POSIX the write
        // permission of the folder around it decides; the read-only folders below cover that side.
        SetReadOnly(root() + kSep + "a" + kSep + "ro.txt", true);
        WriteFile(root() + kSep + "a" + kSep + "b" + kSep + "c" + kSep + "deep.bin", std::string(4096, '\0'));
        SetReadOnly(root() + kSep + "a" + kSep + "b", true);
        SetReadOnly(root() + kSep + "a", true);
    }
};

TEST_F(RemoveFolderTreeTest, RemovesEverythingWithOrWithoutTrailingSeparator) {
    for (const std::string& suffix : {std::string(), std::string(1, kSep)}) {
        Fill();
        EXPECT_TRUE(RemoveFolderTree(os, root() + suffix)) << "suffix '" << suffix << "'";
        EXPECT_FALSE(Exists(root()));
    }
}

TEST_F(RemoveFolderTreeTest, EmptyFolderAndMissingFolder) {
    MakeFolder(root());
    EXPECT_TRUE(RemoveFolderTree(os, root()));
    // The second call finds no folder and returns false, so false can mean that there was nothing
    // to remove as well as that something stayed.
    EXPECT_FALSE(RemoveFolderTree(os, root()));
}

TEST_F(RemoveFolderTreeTest, KeepsGoingPastWhatItCannotRemove) {
    Fill();
    // Only b itself is refused. Its child c and the file top.txt must still go, yet b stays and
    // keeps a and Data in place with it, so the result is false.
    os.failingRemovals = {root() + kSep + "a" + kSep + "b"};
    EXPECT_FALSE(RemoveFolderTree(os, root()));
    EXPECT_FALSE(Exists(root() + kSep + "top.txt"));
    EXPECT_FALSE(Exists(root() + kSep + "a" + kSep + "b" + kSep + "c"));
    EXPECT_TRUE(Exists(root() + kSep + "a" + kSep + "b"));
}

// Links are made by the test natively; under Wine a prepared fixture holds them.
#ifndef _WIN32
class LinkTest : public RemoveFolderTreeTest {
protected:
    // The files lie at two depths, so a removal that followed a link is caught at the first level
    // or below it.
    void SetUp() override {
        MakeFolder(outside.path() + "keep");
        WriteFile(outside.path() + "keep/precious.txt", "mine");
        MakeFolder(outside.path() + "keep/inner");
        WriteFile(outside.path() + "keep/inner/more.txt", "mine too");
    }
    bool OutsideIntact() const {
        return ReadFile(outside.path() + "keep/precious.txt") == "mine" &&
               ReadFile(outside.path() + "keep/inner/more.txt") == "mine too";
    }
    TempFolder outside;
};

TEST_F(LinkTest, LinkInsideIsRemovedButItsTargetKeepsEveryFile) {
    Fill();
    // One link to a folder and one to a file: the first looks like a folder when it is followed,
    // and entering it instead of removing the link would delete the files in keep.
    std::filesystem::create_directory_symlink(outside.path() + "keep", root() + "/link");
    std::filesystem::create_symlink(outside.path() + "keep/precious.txt", root() + "/file-link");
    EXPECT_TRUE(RemoveFolderTree(os, root()));
    EXPECT_FALSE(Exists(root()));
    EXPECT_TRUE(OutsideIntact());
}

TEST_F(LinkTest, DataItselfALinkGoesAloneAndTheSwitchCompletes) {
    std::filesystem::create_directory_symlink(outside.path() + "keep", root());
    // Each edition has a folder of its own here, so Data belongs to none of them and has to make
    // way before Data_Dru can take its name.
    MakeData("Data_Kel", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    EXPECT_TRUE(SwitchDataFolder(os, view, "Dru", {true, true, true}));
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_TRUE(OutsideIntact());
}
#else
// Under Wine 8 a Unix symlink shows as a folder with the reparse-point
// attribute that neither RemoveDirectoryA nor DeleteFileA can remove, and
// CreateSymbolicLink makes nothing; the links come from a fixture laid out
// natively before this binary starts (QS_LINK_FIXTURE).
class WineLinkTest : public GameFixture {
protected:
    void SetUp() override {
        const char* fixture = std::getenv("QS_LINK_FIXTURE");
        // A skip in SetUp also keeps the test body from running, so base is not used unset.
        if (!fixture) GTEST_SKIP() << "QS_LINK_FIXTURE not set";
        base = fixture;
        if (base.back() != kSep) base += kSep;
    }
    bool OutsideIntact() const {
        return ReadFile(base + "keep\\precious.txt") == "mine" && ReadFile(base + "keep\\inner\\more.txt") == "mine too";
    }
    std::string base;
};

TEST_F(WineLinkTest, LinkInsideStaleDataLeavesItsTargetIntact) {
    // The result is not checked: the test holds only that top.txt goes and keep stays whole.
    RemoveFolderTree(os, base + "stale");
    EXPECT_TRUE(OutsideIntact());
    EXPECT_FALSE(Exists(base + "stale\\top.txt"));
}

TEST_F(WineLinkTest, SwitchRefusesCleanlyWhenStaleDataIsALink) {
    // Points the switch at the game folder inside the prepared fixture, where the link was laid
    // out beforehand.
    WriteSetting(os, "Paths", "AppPath", base + "game\\");
    EXPECT_FALSE(SwitchDataFolder(os, view, "Dru", {true, true, true}));
    EXPECT_TRUE(OutsideIntact());
    EXPECT_TRUE(IsFolder(base + "game\\Data_Dru"));
    EXPECT_TRUE(IsFolder(base + "game\\Data_Kel"));
}
#endif

}  // namespace
}  // namespace qs::test
