// A launch ended at any point, as by a kill, then the player launching again:
// every edition keeps its own data and its own options.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_fixture.h"
#include "launch.h"
#include "options_record.h"
#include "path_separator.h"
#include "settings.h"
#include "temp_folder.h"
#include "texts.h"

namespace qs::test {
namespace {

// Thrown where the process would have died: nothing after it runs, no
// handler of the launcher's catches it.
struct Killed {};

// What happens at the `limit`-th change to the disk or start of a run.
enum class Fault {
    kKill,           // the run ends there, as by a kill
    kRefuse,         // the call is refused, having changed nothing
    kRefuseWhenDone, // a write or sync is refused after it changed the disk (its sync failed)
};

class FaultyOs : public TestOs {
public:
    using TestOs::TestOs;
    std::optional<int> limit;
    Fault fault = Fault::kKill;
    int done = 0;
    static inline const platform::Status kIoError{5, "Input/output error (injected)", false};

    platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                              const std::string& v) override {
        return Step([&] { return TestOs::WriteIni(p, s, k, v); }, true);
    }
    platform::Status RemoveIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return Step([&] { return TestOs::RemoveIniKey(p, s, k); }, true);
    }
    platform::Status RemoveFile(const std::string& p) override {
        return Step([&] { return TestOs::RemoveFile(p); }, true);
    }
    platform::Status SyncFolder(const std::string& p) override {
        return Step([&] { return TestOs::SyncFolder(p); }, true);
    }
    platform::Status Rename(const std::string& from, const std::string& to) override {
        return Step([&] { return TestOs::Rename(from, to); }, false);
    }
    platform::Status MoveToTrash(const std::string& p) override {
        return Step([&] { return TestOs::MoveToTrash(p); }, false);
    }
    platform::Status StartProgram(const std::string& program, const std::string& work) override {
        return Step([&] { return TestOs::StartProgram(program, work); }, false);
    }

private:
    // `write`: a call that can fail after changing the disk.
    template <class Call>
    platform::Status Step(Call call, bool write) {
        const bool hit = limit && done == *limit;
        ++done;
        if (!hit) return call();
        switch (fault) {
            case Fault::kKill: throw Killed{};
            case Fault::kRefuse: return kIoError;
            case Fault::kRefuseWhenDone:
                if (write) (void)call();
                return kIoError;
        }
        return call();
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
    FaultyOs os{launcher.path()};
    RecordingView view;
};

class InterruptedLaunch : public ::testing::TestWithParam<Interruption> {};

// The run's changes to the disk and start, counted without a fault.
int StepsOf(const Interruption& c) {
    Game g(c);
    EXPECT_TRUE(g.Launch(c.chosen).started) << g.view.message();
    return g.os.done;
}

// After whatever stopped the launch, the player launches each edition in turn.
void ExpectLaterLaunchesRight(Game& g) {
    g.os.limit.reset();
    for (const char* code : {"Dru", "Pav", "Kel", "Dru"}) {
        ASSERT_TRUE(g.Launch(code).started) << code << ": " << g.view.message();
        g.ExpectOwnDataAndOptions(code);
    }
}

TEST_P(InterruptedLaunch, LaterLaunchesGiveEveryEditionItsOwnDataAndOptions) {
    const Interruption& c = GetParam();
    const int steps = StepsOf(c);
    ASSERT_GT(steps, 0);

    for (int kill = 0; kill < steps; ++kill) {
        SCOPED_TRACE("killed after step " + std::to_string(kill) + " of " + std::to_string(steps));
        Game g(c);
        g.os.limit = kill;
        EXPECT_THROW(g.Launch(c.chosen), Killed);
        ExpectLaterLaunchesRight(g);
        if (HasFailure()) return;  // one kill point's story is enough to read
    }
}

// Every change refused in turn, also those of the take-back that follows:
// refused outright, or refused after the write was done (a sync that failed).
TEST_P(InterruptedLaunch, ARefusalAnywhereLeavesEveryEditionItsOwnDataAndOptions) {
    const Interruption& c = GetParam();
    for (const Fault fault : {Fault::kRefuse, Fault::kRefuseWhenDone}) {
        // Beyond the launch's own steps: those of its take-back.
        for (int at = 0;; ++at) {
            SCOPED_TRACE((fault == Fault::kRefuse ? "refused: call " : "refused when done: call ") +
                         std::to_string(at));
            Game g(c);
            g.os.fault = fault;
            g.os.limit = at;
            const bool started = g.Launch(c.chosen).started;
            const bool reached = g.os.done > at;
            if (started) g.ExpectOwnDataAndOptions(c.chosen);
            ExpectLaterLaunchesRight(g);
            if (HasFailure() || !reached) break;
        }
        if (HasFailure()) return;
    }
}

// A failed start: the game folder is exactly as before the click, a
// "Dru.ini" or a key that was not there not made, and the options record as
// it was.
struct FailedStart {
    const char* name;
    const char* active;    // whose data is "Data" before
    const char* chosen;
    const char* sharedIni; // "Dru.ini" before; null: none
    const char* record;    // Options_In_Dru_Ini before; null: no such key
};

const FailedStart kFailedStarts[] = {
    {"NoDruIniSwitching", "Kel", "Dru", nullptr, nullptr},
    {"NoDruIniInPlace", "Pav", "Pav", nullptr, "Pav"},
    {"NoSection", "Kel", "Pav", "[Other]\r\nx=1\r\n", "Dru"},
    {"OneKeyOnly", "Kel", "Dru", "; mine\r\n[Druification]\r\nOptions_File_Name=Mine.dat\r\n", nullptr},
    {"EmptyKeys", "Dru", "Pav", "[Druification]\r\nOptions_File_Name=\r\nOptions_File_Path=\r\n", ""},
    {"EveryKey", "Pav", "Dru",
     "[Druification]\r\nAlternate_Script_Location=..\\X\\\r\nOptions_File_Name=Mine.dat\r\nOptions_File_Path=.\\\r\n",
     "Pav"},
};

// Every name under a folder with each file's bytes, for comparing; the
// launcher's own lock file (Linux) and record of options left out.
std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> tree;
    for (const std::string& name : FolderNames(folder)) {
        if (name == ".quorvane-shell.lock" || name == ".quorvane-shell-state.ini") continue;
        const std::string path = folder + name;
        if (IsFolder(path)) {
            for (const std::string& inner : Tree(path + platform::kSeparator)) tree.push_back(name + "/" + inner);
            tree.push_back(name + "/");
        } else {
            tree.push_back(name + "=" + ReadFile(path));
        }
    }
    return tree;
}

class FailedStartTable : public ::testing::TestWithParam<FailedStart> {};

TEST_P(FailedStartTable, LeavesTheGameFolderExactlyAsBefore) {
    const FailedStart& c = GetParam();
    TempFolder launcher, game;
    TestOs os(launcher.path());
    os.registryValue = game.path();
    os.fakeStart = false;
    SeedSettings(os);
    for (const std::string code : {"Kel", "Dru", "Pav"}) {
        const std::string folder = game / (code == c.active ? "Data" : "Data_" + code);
        MakeFolder(folder);
        WriteFile(folder + platform::kSeparator + "owner.txt", code);
    }
    if (c.sharedIni) WriteFile(game / "Dru.ini", c.sharedIni);
    if (c.record) WriteSetting(os, "Last options", "Options_In_Dru_Ini", c.record);
    const std::vector<std::string> before = Tree(game.path());
    const auto recordBefore = os.FindIniKey(SettingsPath(os), "Last options", "Options_In_Dru_Ini");

    RecordingView view;
    EXPECT_FALSE(LaunchEdition(os, view, c.chosen, {true, true, true}).started);
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(view.message(), text::StartFailed(game / (std::string(c.chosen) == "Kel"   ? "quorvane.exe"
                                                        : std::string(c.chosen) == "Dru" ? "quorvanedru.exe"
                                                                                         : "quorvanepav.exe"),
                                                true, TestOs::kRefused.reason));
    EXPECT_EQ(Tree(game.path()), before);
    EXPECT_EQ(os.FindIniKey(SettingsPath(os), "Last options", "Options_In_Dru_Ini"), recordBefore);
    EXPECT_EQ(ReadSetting(os, "Last options", "Options_In_Dru_Ini"), c.record ? c.record : "");
    EXPECT_EQ(ReadRecord(os, game.path(), "Options_In_Dru_Ini"), c.record ? c.record : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedStartTable, ::testing::ValuesIn(kFailedStarts),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Launches, InterruptedLaunch, ::testing::ValuesIn(kInterruptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qs::test
