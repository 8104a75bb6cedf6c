#pragma once
#include <string>

#include "os.h"

// The launcher's log on Windows, in the user's local application data.
namespace qs::platform::win32 {

// %LOCALAPPDATA%\quorvane-shell\quorvane-shell.log; empty while LOCALAPPDATA is unset.
std::wstring LogFilePath();
// The same in the system's ANSI code page, as the Os's paths are.
std::string AnsiLogFilePath();

// Appends UTF-8 lines to the log (Os::AppendLog), their ends as CR LF, the
// folder made when missing. A log past half of kLogBytes becomes the older log first.
Status AppendToLog(const std::wstring& path, const std::string& lines);

}  // namespace qs::platform::win32
