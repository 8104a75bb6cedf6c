// What a launch tells beyond its message: the kind of thing that stopped it
// (for the exit status a script acts on), and its steps in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "launch_fixture.h"
#include "texts.h"

namespace qs::test {
namespace {

class LaunchReport : public LaunchFixture {
protected:
    LaunchReport() { LayOut({"Kel", "", "Dru", "Pav"}); }
    // The log's lines without their time ("2027-01-04 03:11:40 ").
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        std::istringstream in(os.logged);
        for (std::string line; std::getline(in, line);) lines.push_back(line.size() > 20 ? line.substr(20) : line);
        return lines;
    }
};

struct KindCase {
    const char* name;
    // Sets up the refusal in the system and the game folder.
    std::function<void(TestOs& os, const std::string& game)> arrange;
    const char* code;
    Refusal kind;
};

class RefusalKind : public LaunchReport, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RefusalKind, IsCarriedByTheOutcome) {
    const KindCase& c = GetParam();
    c.arrange(os, game.path());
    const LaunchOutcome outcome = Click(c.code);
    EXPECT_EQ(outcome.refusal, c.kind) << view.message();
    EXPECT_EQ(outcome.started, c.kind == Refusal::kNone);
    EXPECT_EQ(outcome.RefusedForRights(), c.kind == Refusal::kRights);
}

INSTANTIATE_TEST_SUITE_P(
    Launch, RefusalKind,
    ::testing::Values(
        KindCase{"EditionRunning", [](TestOs& os, const std::string& g) { os.runningPrograms = {g + "quorvanedru.exe"}; },
                 "Pav", Refusal::kBusy},
        KindCase{"StartUnderWay", [](TestOs& os, const std::string&) { os.runningPrograms = {platform::kStartingProgram}; },
                 "Dru", Refusal::kBusy},
        KindCase{"FoldersNotUnderstood",
                 [](TestOs&, const std::string& g) { std::filesystem::remove_all(g + "Data_Dru"); }, "Pav",
                 Refusal::kConfiguration},
        KindCase{"RenameRefused", [](TestOs& os, const std::string& g) { os.failingRenames = {g + "Data"}; }, "Dru",
                 Refusal::kNotWritten},
        KindCase{"SettingsWriteRefused",
                 [](TestOs& os, const std::string&) { os.deniedKeys = {"Options_In_Dru_Ini"}; }, "Dru",
                 Refusal::kRights},
        KindCase{"WriteDenied", [](TestOs& os, const std::string& g) { os.deniedWrites = {g + "Dru.ini"}; }, "Dru",
                 Refusal::kRights},
        KindCase{"StartRefused", [](TestOs& os, const std::string&) { os.fakeStart = false; }, "Kel",
                 Refusal::kMissing},
        KindCase{"Started", [](TestOs&, const std::string&) {}, "Dru", Refusal::kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchReport, LogsTheFoldersTheRenamesTheKeysAndTheStart) {
    ASSERT_TRUE(Click("Dru").started);
    const std::string g = game.path(), settings = settingsPath(), record = g + ".quorvane-shell-state.ini";
    const std::vector<std::string> expected{
        "launch Dru: settings '" + settings + "', game folder '" + g + "'",
        // The game folder's record, made at its first launch.
        "write '" + record + "' [Last options] Options_In_Dru_Ini=",
        "write '" + record + "' [Last options] Options_In_Dru_Ini=None",
        "rename '" + g + "Data' -> '" + g + "Data_Kel'",
        "rename '" + g + "Data_Dru' -> '" + g + "Data'",
        "write '" + g + "Dru.ini' [Druification] Alternate_Script_Location=..\\RUS\\",
        "write '" + g + "Dru.ini' [Druification] Options_File_Name=DruSetupEx.dat",
        "write '" + g + "Dru.ini' [Druification] Options_File_Path=.\\",
        "write '" + record + "' [Last options] Options_In_Dru_Ini=Dru",
    };
    const std::vector<std::string> logged = Logged();
    ASSERT_GE(logged.size(), expected.size() + 2) << os.logged;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(logged[i], expected[i]);
    // The Wine and prefix of a Windows program's start: see the program's tests.
    EXPECT_TRUE(logged[expected.size()].starts_with("start '" + g + "quorvanedru.exe' in '" + g + "'"))
        << logged[expected.size()];
    EXPECT_EQ(logged.back(), "launched");
    // Each line stamped with its time.
    std::istringstream in(os.logged);
    for (std::string line; std::getline(in, line);)
        EXPECT_TRUE(line.size() > 20 && line[4] == '-' && line[10] == ' ' && line[13] == ':' && line[19] == ' ')
            << line;
}

TEST_F(LaunchReport, LogsEachTakeBackAndWhyTheGameDidNotStart) {
    os.fakeStart = false;
    EXPECT_FALSE(Click("Dru").started);
    const std::string g = game.path();
    const std::vector<std::string> logged = Logged();
    const std::vector<std::string> tail{
        "take back: rename '" + g + "Data' -> '" + g + "Data_Dru'",
        "take back: rename '" + g + "Data_Kel' -> '" + g + "Data'",
    };
    std::vector<std::string> takeBacks;
    for (const std::string& line : logged)
        if (line.starts_with("take back: rename")) takeBacks.push_back(line);
    EXPECT_EQ(takeBacks, tail) << os.logged;
    EXPECT_TRUE(logged.back().starts_with("not started: ")) << logged.back();
    // The message's lines on the one line of the log.
    EXPECT_EQ(logged.back().find('\r'), std::string::npos);
    EXPECT_EQ(Owner("Data"), "Kel");
}

TEST_F(LaunchReport, ALogThatCantBeWrittenStopsNothing) {
    os.logRefused = true;
    ASSERT_TRUE(Click("Pav").started) << view.message();
    EXPECT_EQ(Owner("Data"), "Pav");
    EXPECT_EQ(os.starts.size(), 1u);
}

}  // namespace
}  // namespace qs::test
