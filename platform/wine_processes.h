#pragma once
#include <string_view>

// Wine's own programs by the names their processes show: what a start under
// way looks like, and what is never taken for the game. The Linux launcher
// sees them among all processes, the Windows exe under Wine in its prefix.
namespace qs::platform::wine {

// Wine's loader and the scripts that run it, by the names Linux systems give them.
inline constexpr std::string_view kLoaders[] = {"wine",           "wine64",           "wine-stable",
                                                "wine-development", "wine-staging",    "wine-preloader",
                                                "wine64-preloader", "wineloader"};

// The shells the `wine` script runs under.
inline constexpr std::string_view kShells[] = {"sh", "bash", "dash"};

// Wine's `start` (desktop shortcuts, `wine start /Unix ...`): its process,
// and the bare name a command line may give it.
inline constexpr std::string_view kStart = "start.exe";
inline constexpr std::wstring_view kStartWide = L"start.exe";
inline constexpr std::string_view kStartBare = "start";

// A shortcut, which `start` opens as a program.
inline constexpr std::string_view kShortcutEnding = ".lnk";

// Files Windows runs or opens as a program.
inline constexpr std::string_view kProgramEndings[] = {".exe", ".com", ".bat", ".cmd", ".msi",
                                                       kShortcutEnding, ".pif", ".scr"};

// Wine's background programs; the first Wine program of a session starts
// them, in its own folder.
inline constexpr std::string_view kServices[] = {
    "wineserver", "services.exe", "explorer.exe", "winedevice.exe", "plugplay.exe",       "svchost.exe",
    "rpcss.exe",  "conhost.exe",  "wineboot.exe", "winemenubuilder", "winemenubuilder.exe"};

}  // namespace qs::platform::wine
