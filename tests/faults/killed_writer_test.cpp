// A launcher killed while it writes its settings: at any moment, the file on
// disk is one whole version the writer produced, never an empty, torn or older
// one, and what a kill leaves behind does not get in the way of later runs
// and is gone after the next write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "posix/ini_text.h"
#include "settings.h"
#include "temp_folder.h"
#include "test_os.h"

namespace qs::test {
namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

struct Step {
    std::string section, key, value;
};

// The i-th write of the loop: real keys in turn, and keys that are new at
// first, so the file both changes lines and grows; every value increases.
Step StepAt(long i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
        case 0: return {"Last options", "Dru_Options_File_Name", "Setup" + n + ".dat"};
        case 1: return {"Paths", "AppPath", "/games/quorvane-" + n + "/"};
        default: return {"Kill test", "Key_" + std::to_string(i % 60), n};
    }
}

// Writes steps first, first+1, ... in a child process until it is killed.
pid_t StartWriter(platform::Os& os, long first, long last) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            for (long i = first; i <= last; ++i) {
                const Step s = StepAt(i);
                WriteSetting(os, s.section, s.key, s.value);
            }
        } catch (const Error&) {  // a refused write: the child must not return into the test
            _exit(2);
        }
        _exit(0);
    }
    return pid;
}

int Reap(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(KilledWriter, SettingsFileIsAlwaysAWholeVersionAndNeverGoesBack) {
    TempFolder launcher;
    TestOs os(launcher.path());
    os.registryValue = "/games/quorvane/";
    SeedSettings(os);
    const std::string ini = launcher / kSettingsFileName;

    // Every version the loop can produce, worked out in memory from the seeded file.
    std::vector<std::string> versions{ReadFile(ini)};
    auto version = [&](long i) -> const std::string& {
        while (static_cast<long>(versions.size()) <= i) {
            const Step s = StepAt(static_cast<long>(versions.size()));
            versions.push_back(platform::posix::ini::WriteValue(versions.back(), s.section, s.key, s.value));
        }
        return versions[i];
    };

    // Kills land anywhere within the time a few writes take, from the fork on.
    constexpr long kBurst = 8, kMaxSteps = 100000;
    const auto start = steady_clock::now();
    Reap(StartWriter(os, 1, kBurst));
    const long span = std::chrono::duration_cast<microseconds>(steady_clock::now() - start).count();
    long at = kBurst;  // the version now on disk
    ASSERT_EQ(ReadFile(ini), version(at));

    std::mt19937 random(20261215);
    const std::vector<std::string> before = FolderNames(launcher.path());
    int midWrite = 0, advanced = 0;
    for (int round = 0; round < 200; ++round) {
        const std::vector<std::string> leftBefore = FolderNames(launcher.path());
        const pid_t writer = StartWriter(os, at + 1, at + kMaxSteps);
        std::this_thread::sleep_for(microseconds(random() % (span + 1)));
        kill(writer, SIGKILL);
        Reap(writer);

        const std::string now = ReadFile(ini);
        long found = -1;
        for (long i = at; i <= at + kMaxSteps && found < 0; ++i)
            if (version(i) == now) found = i;
        ASSERT_GE(found, 0) << "round " << round << ": a file of " << now.size()
                            << " bytes that is no version the writer produced (last seen: " << at << ")";
        advanced += found > at;
        at = found;
        // A new name: the next write removes the older ones.
        for (const std::string& name : FolderNames(launcher.path()))
            if (!std::binary_search(leftBefore.begin(), leftBefore.end(), name)) {
                ++midWrite;
                break;
            }
    }
    std::cout << "[ kills    ] 200 kills over " << span << " us windows: " << advanced << " after progress, "
              << midWrite << " between a temporary file's creation and its rename; " << at << " writes in all\n";

    // What kills left: only the writer's hidden temporary files beside the settings.
    for (const std::string& name : FolderNames(launcher.path())) {
        if (std::binary_search(before.begin(), before.end(), name)) continue;
        EXPECT_EQ(name.rfind("." + std::string(kSettingsFileName) + ".", 0), 0u) << name;
    }
    // ...and the launcher carries on: the start-up seed changes nothing, reads
    // see the last version, and the next write lands.
    SeedSettings(os);
    EXPECT_EQ(ReadFile(ini), version(at));
    const Step last = StepAt(at);
    EXPECT_EQ(ReadSetting(os, last.section, last.key), last.value);
    WriteSetting(os, "Paths", "AppPath", "/games/after/");
    EXPECT_EQ(ReadSetting(os, "Paths", "AppPath"), "/games/after/");
    EXPECT_EQ(FolderNames(launcher.path()), before) << "the killed writers' temporary files are gone";
    EXPECT_EQ(ReadFile(ini), platform::posix::ini::WriteValue(version(at), "Paths", "AppPath", "/games/after/"));
}

}  // namespace
}  // namespace qs::test
