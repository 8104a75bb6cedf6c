#pragma once
#include <string>
#include <string_view>

#include "direct_launch.h"
#include "launch.h"

// How a start straight to an edition ends for a script that ran it: an exit
// status of sysexits.h, and, where no window can open, why on standard error.
namespace qs::ui {

inline constexpr int kStartedExitStatus = 0;
inline constexpr int kBusyExitStatus = 75;        // EX_TEMPFAIL: the game runs, or another launcher switches
inline constexpr int kMissingExitStatus = 69;     // EX_UNAVAILABLE: no Wine, no program to start
inline constexpr int kNotWrittenExitStatus = 73;  // EX_CANTCREAT: a file or folder not written or moved
inline constexpr int kRightsExitStatus = 77;      // EX_NOPERM: refused for rights
inline constexpr int kConfigExitStatus = 78;      // EX_CONFIG: the game not found, the settings wrong
inline constexpr int kFaultExitStatus = 70;       // EX_SOFTWARE: a fault of the launcher's own

int ExitStatus(const LaunchOutcome& outcome);

// Whether Qt's platform can open a window: `platform` as QT_QPA_PLATFORM or
// -platform names it ("" for Qt's own choice, else a list split by ";",
// each with ":options"), `x11` and `wayland` whether DISPLAY and
// WAYLAND_DISPLAY are set. Platforms that need neither (offscreen, eglfs,
// vnc, ...) count as a display.
bool DisplayReachable(std::string_view platform, bool x11, bool wayland);

// What a stopped launch prints where no window can say it: the program's
// name, the message line's text and the error box's, one line each, and where
// the log is ("" for none); lines end in "\n".
std::string StoppedLaunchReport(const DirectLaunch& launch, std::string_view program, const std::string& logFile);

}  // namespace qs::ui
