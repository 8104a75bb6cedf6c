#pragma once
#include <string>

#include "os.h"

// The launcher's log on Linux, kept where the XDG rules keep a program's state.
namespace qs::platform::posix {

// $XDG_STATE_HOME/quorvane-shell/quorvane-shell.log, for an absolute
// XDG_STATE_HOME, else ~/.local/state/...; "" with no home either. Both
// values as the environment gives them (null when unset).
std::string LogFilePath(const char* stateHome, const char* home);
std::string LogFilePath();

// Appends the lines to the log at `path` (Os::AppendLog), its folder made
// (0700) when missing, the file the player's alone (0600). A log past half
// of kLogBytes becomes the older log first.
Status AppendToLog(const std::string& path, const std::string& lines);

}  // namespace qs::platform::posix
