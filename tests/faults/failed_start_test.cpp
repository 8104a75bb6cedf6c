// A start that fails at once: Wine that can't load the edition, a runner that
// is no Wine, no Wine at all. The launch must say so and put everything back;
// an edition that runs, or ends at once with success, is a start.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "launch_fixture.h"
#include "os.h"
#include "scoped_env.h"
#include "settings.h"
#include "texts.h"

namespace qs::test {
namespace {

struct StartCase {
    const char* what;
    // Pav's program: a file; "cut-off" for a real one's first KiB, its
    // headers whole; "noise" for bytes that are no program at all.
    std::string program;
    std::optional<std::string> wine;    // $WINE
    bool wineOnPath;
    bool started;
    int exitCode;  // of a start that ended at once; 0 for none
};

class FailedStart : public LaunchFixture, public ::testing::WithParamInterface<StartCase> {
protected:
    static void SetUpTestSuite() {
        // Wine's own prefix for these starts, made once and kept in the build folder.
        const int lock = open(QS_FAILED_START_PREFIX ".lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock >= 0 && flock(lock, LOCK_EX) == 0 &&
            !std::filesystem::exists(QS_FAILED_START_PREFIX "/system.reg"))
            setupError_ = std::system("WINEPREFIX=" QS_FAILED_START_PREFIX " WINEDEBUG=-all "
                                      "WINEDLLOVERRIDES='mscoree,mshtml=' wineboot -i >/dev/null 2>&1");
        if (lock >= 0) close(lock);
        // Wine, warm for every case: a cold wineserver and its services take
        // seconds to come up, on a loaded machine past the launcher's watch
        // for an early end, and a failed start would pass for one. (A server
        // still running keeps its own lifetime: -p then says so and is let be.)
        if (setupError_ == 0)
            setupError_ = std::system("WINEPREFIX=" QS_FAILED_START_PREFIX " WINEDEBUG=-all wineserver -p 2>/dev/null; "
                                      "WINEPREFIX=" QS_FAILED_START_PREFIX " WINEDEBUG=-all "
                                      "wine cmd /c exit >/dev/null 2>&1");
    }
    static void TearDownTestSuite() {
        setupError_ = std::system("WINEPREFIX=" QS_FAILED_START_PREFIX " wineserver -k >/dev/null 2>&1");
    }
    void SetUp() override {
        ASSERT_EQ(setupError_, 0) << "wineboot -i or a first Wine run failed for " QS_FAILED_START_PREFIX;
    }
    static inline int setupError_ = 0;
    FailedStart() { os.fakeStart.reset(); }

    ScopedEnv prefix{"WINEPREFIX", std::string(QS_FAILED_START_PREFIX)};
    ScopedEnv quiet{"WINEDEBUG", std::string("-all")};
};

TEST_P(FailedStart, IsToldAndPutsEverythingBack) {
    const StartCase& c = GetParam();
    const Layout before{"Kel", "", "Dru", "Pav"};
    LayOut(before);
    WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "mine.dat");
    const std::string pav = game / "quorvanepav.exe";
    if (c.program == "cut-off") {
        std::filesystem::copy_file(QS_WINDOWS_RUNNING_STANDIN_EXE, pav);
        std::filesystem::resize_file(pav, 1024);
    } else if (c.program == "noise") {
        std::string noise(3000, '\0');
        unsigned state = 12345;
        for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
        WriteFile(pav, noise);
        // Runnable, as a copy with its run bit would be: still never run.
        std::filesystem::permissions(pav, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    } else {
        std::filesystem::copy_file(c.program, pav);
    }
    // Wine alone on PATH, or none.
    TempFolder bin;
    if (c.wineOnPath) std::filesystem::create_symlink("/usr/bin/wine", bin / "wine");
    ScopedEnv path{"PATH", bin.path() + ":/nonexistent"};
    ScopedEnv wine{"WINE", c.wine};
    const std::string settingsBefore = ReadFile(settingsPath());
    const std::string sharedBefore = ReadFile(game / "Dru.ini");

    const LaunchOutcome outcome = Click("Pav");

    EXPECT_EQ(outcome.started, c.started) << view.message();
    EXPECT_EQ(view.quitRequested, c.started);
    if (c.started) {
        EXPECT_EQ(Now(), (Layout{"Pav", "Kel", "Dru", ""}));
        WriteFile(game / "stop", "");  // the running stand-in ends
        for (int waited = 0; !os.RunningProgram({pav}).empty() && waited < 20000; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return;
    }
    if (c.program == "noise") {
        EXPECT_EQ(view.message(), text::ProgramDamaged(pav)) << "refused before anything moved";
    }
    if (c.exitCode) {
        // Which says the program may be damaged.
        EXPECT_NE(view.message().find(text::EndedAtOnce(c.exitCode)), std::string::npos) << view.message();
        EXPECT_EQ(os.starts.size(), 1u);
    } else {
        EXPECT_TRUE(os.starts.empty());
    }
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(ReadFile(settingsPath()), settingsBefore);
    EXPECT_EQ(ReadFile(game / "Dru.ini"), sharedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedStart,
    ::testing::Values(
        // No Wine: refused before anything moves, never started on the edition.
        StartCase{"wine_is_bin_false", QS_WINDOWS_RUNNING_STANDIN_EXE, "/bin/false", false, false, 0},
        StartCase{"no_wine_at_all", QS_WINDOWS_RUNNING_STANDIN_EXE, std::nullopt, false, false, 0},
        StartCase{"an_image_wine_cannot_load", "cut-off", std::nullopt, true, false, 1},
        StartCase{"bytes_that_are_no_program", "noise", std::nullopt, true, false, 0},
        StartCase{"an_edition_that_keeps_running", QS_WINDOWS_RUNNING_STANDIN_EXE, std::nullopt, true, true, 0},
        StartCase{"a_stub_that_ends_at_once_with_success", QS_WINDOWS_STANDIN_EXE, std::nullopt, true, true, 0}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qs::test
