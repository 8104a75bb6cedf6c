// What a script learns from a start straight to an edition: the exit status,
// and where no window can open, the words on standard error.
#include <gtest/gtest.h>

#include "exit_status.h"
#include "texts.h"

namespace qs::ui {
namespace {

TEST(ExitStatus, EachKindOfRefusalHasItsSysexitsStatus) {
    struct Case {
        LaunchOutcome outcome;
        int status;
    };
    const Case cases[] = {
        {{.started = true}, 0},
        {{.refusal = Refusal::kBusy}, 75},
        {{.refusal = Refusal::kMissing}, 69},
        {{.refusal = Refusal::kNotWritten}, 73},
        {{.refusal = Refusal::kRights}, 77},
        {{.refusal = Refusal::kConfiguration}, 78},
        {{.refusal = Refusal::kFault}, 70},
        // Not started, and nothing said why: never 0.
        {{}, 70},
    };
    for (const Case& c : cases) EXPECT_EQ(ExitStatus(c.outcome), c.status) << static_cast<int>(c.outcome.refusal);
}

TEST(ExitStatus, DisplayIsThereWhereQtCouldOpenAWindow) {
    struct Case {
        const char* platform;
        bool x11, wayland, reachable;
    };
    const Case cases[] = {
        {"", false, false, false},  // a terminal over ssh, a cron job
        {"", true, false, true},
        {"", false, true, true},
        {"xcb", false, false, false},
        {"xcb", false, true, false},
        {"xcb", true, false, true},
        {"wayland", false, false, false},
        {"wayland-egl", false, true, true},
        {"wayland;xcb", false, false, false},
        {"wayland;xcb", true, false, true},
        {"xcb:nograb", true, false, true},
        {"offscreen", false, false, true},
        {"minimal", false, false, true},
        {"eglfs", false, false, true},
        {";", false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayReachable(c.platform, c.x11, c.wayland), c.reachable)
            << c.platform << " x11=" << c.x11 << " wayland=" << c.wayland;
}

TEST(ExitStatus, StoppedLaunchReportTellsTheLineTheBoxAndTheLog) {
    text::SetLanguage(platform::Language::kEnglish);
    DirectLaunch launch;
    launch.message = "Could not write a file, the game was not started:\r\n'/g/Dru.ini'";
    launch.outcome.error = Error("Unable to write to /g/Dru.ini");
    EXPECT_EQ(StoppedLaunchReport(launch, "quorvane-shell", "/home/me/.local/state/quorvane-shell/quorvane-shell.log"),
              "quorvane-shell: Could not write a file, the game was not started:\n"
              "'/g/Dru.ini'\n"
              "Unable to write to /g/Dru.ini.\n"
              "The launch log:\n"
              "'/home/me/.local/state/quorvane-shell/quorvane-shell.log'\n");
    // No log to name: nothing about it.
    DirectLaunch running;
    running.message = "The game is already running";
    EXPECT_EQ(StoppedLaunchReport(running, "q", ""), "q: The game is already running\n");
    text::SetLanguage(platform::Language::kRussian);
    EXPECT_EQ(StoppedLaunchReport(running, "q", "/l"), "q: The game is already running\nЖурнал запусков:\n'/l'\n");
}

}  // namespace
}  // namespace qs::ui
