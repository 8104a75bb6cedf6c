// Finding a running edition among the processes, natively and under Wine: a
// stand-in runs from an edition's file in a temporary game folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os.h"
#include "running_stand_in.h"
#include "temp_folder.h"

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

TEST_F(RunningProgram, MissingOrEmptyListFindsNothing) {
    RunningStandIn dru(game + "quorvanedru.exe", game);
    EXPECT_EQ(os.RunningProgram({}), "");
    EXPECT_EQ(os.RunningProgram({game + "quorvane.exe", root / "missing" + platform::kSeparator + "x.exe"}), "");
}

}  // namespace
}  // namespace qs::test
