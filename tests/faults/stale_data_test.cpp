// A stale "Data" of 10,000 files, with read-only files and folders, hidden
// files and a link to a folder outside the game: the switch removes all of it
// but what the link points to, which keeps every file, and only then puts the
// chosen edition's data in its place.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "launch_fixture.h"
#include "path_separator.h"
#include "settings.h"
#include "texts.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qs::test {
namespace {

const std::string kSep(1, platform::kSeparator);
constexpr int kFolders = 10, kSubfolders = 10, kFilesEach = 100;  // 10,000 files

std::string Sub(int d, int s) { return "d" + std::to_string(d) + kSep + "s" + std::to_string(s); }
std::string FileIn(int d, int s, int f) { return Sub(d, s) + kSep + "f" + std::to_string(f) + ".dat"; }

// The stale tree under root: every 10th file read-only, every 50th hidden,
// every 3rd folder read-only once filled, and the top folder "d3" too.
void FillStaleTree(const std::string& root) {
    for (int d = 0; d < kFolders; ++d) {
        for (int s = 0; s < kSubfolders; ++s) {
            MakeFolder(root + Sub(d, s));
            for (int f = 0; f < kFilesEach; ++f) {
                const std::string file = root + FileIn(d, s, f);
                WriteFile(file, file);
                if (f % 10 == 0) SetReadOnly(file, true);
            }
            const std::string hidden = root + Sub(d, s) + kSep + ".hidden";
            WriteFile(hidden, "h");
            MakeHidden(hidden);
            if (s % 3 == 0) SetReadOnly(root + Sub(d, s), true);
        }
    }
    SetReadOnly(root + "d3", true);
}

// What the link points to: 100 files and a folder of 10 more.
std::string OutsideFile(int i) { return "f" + std::to_string(i) + ".txt"; }
std::string InnerFile(int i) { return "inner" + kSep + "g" + std::to_string(i) + ".txt"; }

#ifndef _WIN32
void FillOutside(const std::string& outside) {
    MakeFolder(outside + "inner");
    for (int i = 0; i < 100; ++i) WriteFile(outside + OutsideFile(i), "kept " + std::to_string(i));
    for (int i = 0; i < 10; ++i) WriteFile(outside + InnerFile(i), "inner " + std::to_string(i));
}
#endif

int OutsideFilesIntact(const std::string& outside) {
    int intact = 0;
    for (int i = 0; i < 100; ++i) intact += ReadFile(outside + OutsideFile(i)) == "kept " + std::to_string(i);
    for (int i = 0; i < 10; ++i) intact += ReadFile(outside + InnerFile(i)) == "inner " + std::to_string(i);
    return intact;
}

class StaleData : public LaunchFixture {
protected:
    void SetUp() override {
#ifdef _WIN32
        const char* fixture = std::getenv("QS_STALE_DATA_FIXTURE");
        if (!fixture) GTEST_SKIP() << "QS_STALE_DATA_FIXTURE not set";
        const std::string base = std::string(fixture) + kSep;
        gameFolder = base + "game" + kSep;
        outside = base + "outside" + kSep;
        WriteSetting(os, "Paths", "AppPath", gameFolder);
#else
        gameFolder = game.path();
        outside = outsideFolder.path();
        FillOutside(outside);
        for (const char* code : {"Kel", "Dru", "Pav"}) MakeData(std::string("Data_") + code, code);
        const std::string links = gameFolder + "Data/d4/s4/";
        MakeFolder(links);
        std::filesystem::create_directory_symlink(outside, links + "outside-link");
        std::filesystem::create_symlink(outside + OutsideFile(0), links + "file-link");
        std::filesystem::create_symlink(outside + "gone", links + "dangling-link");
#endif
        const auto start = std::chrono::steady_clock::now();
        FillStaleTree(gameFolder + "Data" + kSep);
        std::cout << "[ fixture  ] stale tree filled in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                         .count()
                  << " ms\n";
    }

    std::string OwnerOf(const std::string& folder) const {
        const std::string marker = gameFolder + folder + kSep + "owner.txt";
        return Exists(marker) ? ReadFile(marker) : "";
    }

    std::string gameFolder, outside;
    TempFolder outsideFolder;
};

TEST_F(StaleData, AllOfItGoesButWhatTheLinkPointsTo) {
    const auto start = std::chrono::steady_clock::now();
    Click("Pav");
    std::cout << "[ removal  ] launch with the stale tree took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
              << " ms\n";

    EXPECT_EQ(OutsideFilesIntact(outside), 110) << "of the link target's 110 files";
    EXPECT_EQ(OwnerOf("Data_Kel"), "Kel");
    EXPECT_EQ(OwnerOf("Data_Dru"), "Dru");

    int filesLeft = 0, foldersLeft = 0;
    const std::string data = gameFolder + "Data" + kSep;
    for (int d = 0; d < kFolders; ++d)
        for (int s = 0; s < kSubfolders; ++s) {
            for (int f = 0; f < kFilesEach; ++f) filesLeft += Exists(data + FileIn(d, s, f));
            filesLeft += Exists(data + Sub(d, s) + kSep + ".hidden");
            foldersLeft += Exists(data + Sub(d, s)) && Sub(d, s) != Sub(4, 4);
        }
    EXPECT_EQ(filesLeft, 0);
    EXPECT_EQ(foldersLeft, 0);

    if (!os.starts.empty()) {
        // The stale tree went whole, and Pav runs on its own data.
        EXPECT_EQ(OwnerOf("Data"), "Pav");
        EXPECT_FALSE(Exists(gameFolder + "Data_Pav"));
        EXPECT_EQ(os.starts[0].program, gameFolder + "quorvanepav.exe");
    } else {
        // Only where a link cannot be removed (Wine 8 cannot remove a Unix
        // symlink): the path down to it stays, the switch refuses, and Pav's
        // data stays parked.
#ifndef _WIN32
        ADD_FAILURE() << "natively every link can go; " << view.message();
#endif
        // The system's reason follows on a line of its own.
        EXPECT_TRUE(view.message().starts_with(text::StaleDataNotRemoved(gameFolder + "Data") + "\r\n"));
        EXPECT_EQ(OwnerOf("Data_Pav"), "Pav");
        EXPECT_FALSE(view.quitRequested);
        std::cout << "[ note     ] the link stayed: " << view.message() << "\n";
    }
}

#ifndef _WIN32
// Where a trash takes it, the stale tree goes there whole for the player to
// restore (it may hold the newest saves): every file, the links still links,
// and what they point to untouched.
TEST_F(StaleData, GoesToTheTrashWholeWhereOneTakesIt) {
    TempFolder dataHome;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string oldValue = old ? old : "";
    setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
    os.realTrash = true;
    Click("Pav");
    old ? setenv("XDG_DATA_HOME", oldValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");

    // Set aside first, and to the trash under that name once Pav started.
    ASSERT_EQ(os.trashed.size(), 1u) << view.message();
    const std::string aside = os.trashed[0];
    ASSERT_TRUE(aside.starts_with(gameFolder + "Data_unknown_")) << aside;
    const std::string name = aside.substr(gameFolder.size());
    EXPECT_FALSE(Exists(aside));
    EXPECT_EQ(OwnerOf("Data"), "Pav");
    EXPECT_FALSE(Exists(gameFolder + "Data_Pav"));
    ASSERT_EQ(os.starts.size(), 1u);

    const std::string trashed = dataHome.path() + "Trash/files/" + name + "/";
    int filesThere = 0;
    for (int d = 0; d < kFolders; ++d)
        for (int s = 0; s < kSubfolders; ++s) {
            for (int f = 0; f < kFilesEach; ++f)
                filesThere += ReadFile(trashed + FileIn(d, s, f)) == gameFolder + "Data/" + FileIn(d, s, f);
            filesThere += Exists(trashed + Sub(d, s) + "/.hidden");
        }
    EXPECT_EQ(filesThere, kFolders * kSubfolders * (kFilesEach + 1));
    EXPECT_TRUE(std::filesystem::is_symlink(trashed + "d4/s4/outside-link"));
    EXPECT_TRUE(std::filesystem::is_symlink(trashed + "d4/s4/dangling-link"));
    EXPECT_EQ(OutsideFilesIntact(outside), 110);
    EXPECT_NE(ReadFile(dataHome.path() + "Trash/info/" + name + ".trashinfo").find("Path=" + aside),
              std::string::npos);
}
#endif

}  // namespace
}  // namespace qs::test
