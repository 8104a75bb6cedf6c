// A launch ended at any point, as by a kill, then the player launching again:
// every edition keeps its own data and its own options.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_fixture.h"
#include "launch.h"
#include "path_separator.h"
#include "settings.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

// Thrown where the process would have died: nothing after it runs, no
// handler of the launcher's catches it.
struct Killed {};

// Ends the run after its `limit`-th change to the disk or start.
class KillingOs : public TestOs {
public:
    using TestOs::TestOs;
    std::optional<int> limit;
    int done = 0;

    platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                              const std::string& v) override {
        Step();
        return TestOs::WriteIni(p, s, k, v);
    }
    platform::Status Rename(const std::string& from, const std::string& to) override {
        Step();
        return TestOs::Rename(from, to);
    }
    platform::Status MoveToTrash(const std::string& p) override {
        Step();
        return TestOs::MoveToTrash(p);
    }
    platform::Status StartProgram(const std::string& program, const std::string& work) override {
        Step();
        return TestOs::StartProgram(program, work);
    }

private:
    void Step() {
        if (limit && done == *limit) throw Killed{};
        ++done;
    }
};

// Each of Dru and Pav has options of its own, told apart from the defaults.
struct Options {
    const char* name;
    const char* path;
};
constexpr Options kDruOwn{"DruOwn.dat", ".\\dru\\"};
constexpr Options kPavOwn{"PavOwn.dat", ".\\pav\\"};

struct Interruption {
    const char* name;
    const char* active;  // whose data is "Data" before
    const char* shared;  // whose options "Dru.ini" holds before
    const char* chosen;
};

const Interruption kInterruptions[] = {
    {"DruToPav", "Dru", "Dru", "Pav"},
    {"KelToDru", "Kel", "Pav", "Dru"},
    {"PavToKel", "Pav", "Pav", "Kel"},
};

// A game folder as the player has it before the launch; settings from before
// the record of whose options "Dru.ini" holds, the hardest case.
struct Game {
    explicit Game(const Interruption& c) {
        os.registryValue = game.path();
        os.fakeStart = true;
        SeedSettings(os);
        for (const std::string code : {"Kel", "Dru", "Pav"}) {
            const std::string folder = game / (code == c.active ? "Data" : "Data_" + code);
            MakeFolder(folder);
            WriteFile(folder + platform::kSeparator + "owner.txt", code);
        }
        for (const auto& [code, own] : {std::pair{"Dru", kDruOwn}, std::pair{"Pav", kPavOwn}}) {
            WriteSetting(os, "Last options", std::string(code) + "_Options_File_Name", own.name);
            WriteSetting(os, "Last options", std::string(code) + "_Options_File_Path", own.path);
        }
        const Options shared = std::string(c.shared) == "Dru" ? kDruOwn : kPavOwn;
        WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", shared.name);
        WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Path", shared.path);
        os.done = 0;
    }

    LaunchOutcome Launch(const std::string& code) { return LaunchEdition(os, view, code, {true, true, true}); }

    // After a launch of `code`: its data is "Data", and Dru and Pav each have
    // their own options, in "Dru.ini" while active and remembered while parked.
    void ExpectOwnDataAndOptions(const std::string& code) {
        SCOPED_TRACE("after launching " + code);
        const std::string marker = game / (std::string("Data") + platform::kSeparator + "owner.txt");
        EXPECT_EQ(Exists(marker) ? ReadFile(marker) : "", code);
        for (const auto& [edition, own] : {std::pair{"Dru", kDruOwn}, std::pair{"Pav", kPavOwn}}) {
            SCOPED_TRACE(edition);
            const bool active = code == edition;
            const auto read = [&](const std::string& sharedKey, const std::string& settingKey) {
                return active ? ReadIniValue(os, game / "Dru.ini", "Druification", sharedKey)
                              : ReadSetting(os, "Last options", std::string(edition) + settingKey);
            };
            EXPECT_EQ(read("Options_File_Name", "_Options_File_Name"), own.name);
            EXPECT_EQ(read("Options_File_Path", "_Options_File_Path"), own.path);
        }
    }

    TempFolder launcher;
    TempFolder game;
    KillingOs os{launcher.path()};
    RecordingView view;
};

class InterruptedLaunch : public ::testing::TestWithParam<Interruption> {};

TEST_P(InterruptedLaunch, LaterLaunchesGiveEveryEditionItsOwnDataAndOptions) {
    const Interruption& c = GetParam();
    // The run's steps, counted without a kill.
    int steps = 0;
    {
        Game g(c);
        ASSERT_TRUE(g.Launch(c.chosen).started) << g.view.message();
        steps = g.os.done;
    }
    ASSERT_GT(steps, 0);

    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE("killed after step " + std::to_string(kill) + " of " + std::to_string(steps));
        Game g(c);
        g.os.limit = kill;
        EXPECT_THROW(g.Launch(c.chosen), Killed);
        g.os.limit.reset();

        for (const char* code : {"Dru", "Pav", "Kel", "Dru"}) {
            ASSERT_TRUE(g.Launch(code).started) << code << ": " << g.view.message();
            g.ExpectOwnDataAndOptions(code);
        }
        if (HasFailure()) return;  // one kill point's story is enough to read
    }
}

INSTANTIATE_TEST_SUITE_P(Launches, InterruptedLaunch, ::testing::ValuesIn(kInterruptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qs::test
