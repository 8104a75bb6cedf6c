// Finding a running edition among the processes, natively and under Wine: a
// stand-in runs from an edition's file in a temporary game folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os.h"
#include "path_separator.h"
#include "running_stand_in.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace qs::test {
namespace {

platform::Os& os = platform::NativeOs();

class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(game);
        MakeFolder(other);
    }

    // The three editions of a game folder, as the launcher builds their paths.
    static std::vector<std::string> Editions(const std::string& folder) {
        return {folder + "quorvane.exe", folder + "quorvanedru.exe", folder + "quorvanepav.exe"};
    }

    TempFolder root;
    const std::string game = root / "game" + platform::kSeparator;
    const std::string other = root / "other" + platform::kSeparator;
};

TEST_F(RunningProgram, FoundWhileItRunsAndNotAfter) {
    const std::vector<std::string> editions = Editions(game);
    EXPECT_EQ(os.RunningProgram(editions), "");

    RunningStandIn dru(game + "quorvanedru.exe", game);
    EXPECT_EQ(os.RunningProgram(editions), game + "quorvanedru.exe");
    dru.Stop();
    EXPECT_EQ(os.RunningProgram(editions), "");
}

TEST_F(RunningProgram, WorkingFolderDoesNotMatter) {
    RunningStandIn pav(game + "quorvanepav.exe", root.path());
    EXPECT_EQ(os.RunningProgram(Editions(game)), game + "quorvanepav.exe");
}

TEST_F(RunningProgram, SameNameInAnotherGameFolderDoesNotCount) {
    RunningStandIn elsewhere(other + "quorvanedru.exe", other);
    ASSERT_EQ(os.RunningProgram(Editions(other)), other + "quorvanedru.exe") << "the stand-in must be seen";
    EXPECT_EQ(os.RunningProgram(Editions(game)), "");
}

// The entry comes back exactly as the list holds it, however it is spelt.
TEST_F(RunningProgram, AnySpellingOfTheProgramsPath) {
    RunningStandIn dru(game + "quorvanedru.exe", game);
    const char sep = platform::kSeparator;
    std::vector<std::string> spellings = {
        root / "game" + sep + sep + "quorvanedru.exe",
        root / "game" + sep + "." + sep + "quorvanedru.exe",
        root / "other" + sep + ".." + sep + "game" + sep + "quorvanedru.exe",
    };
#ifdef _WIN32
    // Windows paths match in any case, with either separator.
    spellings.push_back(root / "GAME\\QuorvaneDru.EXE");
    spellings.push_back(root / "game/quorvanedru.exe");
#endif
    for (const std::string& spelling : spellings) {
        const std::vector<std::string> programs = {game + "quorvane.exe", spelling};
        EXPECT_EQ(os.RunningProgram(programs), spelling);
    }
}

#ifdef _WIN32
// Wine reports a program's image by its real place, through Z: once a link
// leads out of the drive it was started on; any path to the same file counts.
TEST_F(RunningProgram, AnotherDrivesPathToTheSameFile) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) GTEST_SKIP() << "needs Wine's Z: drive";
    RunningStandIn dru(game + "quorvanedru.exe", game);

    const std::wstring windowsPath(game.begin(), game.end());
    char* unixPath = unixName(windowsPath.c_str());
    ASSERT_NE(unixPath, nullptr);
    std::string viaZ = std::string("Z:") + unixPath + "\\quorvanedru.exe";
    HeapFree(GetProcessHeap(), 0, unixPath);
    for (char& c : viaZ)
        if (c == '/') c = '\\';
    ASSERT_NE(viaZ.substr(0, 3), game.substr(0, 3)) << "the game folder is already on Z:";
    EXPECT_EQ(os.RunningProgram({viaZ}), viaZ);
}
#endif

TEST_F(RunningProgram, MissingOrEmptyListFindsNothing) {
    RunningStandIn dru(game + "quorvanedru.exe", game);
    EXPECT_EQ(os.RunningProgram({}), "");
    EXPECT_EQ(os.RunningProgram({game + "quorvane.exe", root / "missing" + platform::kSeparator + "x.exe"}), "");
}

}  // namespace
}  // namespace qs::test
