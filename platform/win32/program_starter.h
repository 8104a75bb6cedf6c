#pragma once
#include <windows.h>

#include <string>

#include "os.h"

// A program started through a short-lived copy of the running executable,
// the starter, which asks the shell to start it and ends. Windows creates
// every process with its first thread held and lets it go only once the
// creating call returns in the creator: a launcher killed in between would
// leave the edition held for good, seen as running and never shown. The
// starter is that creator instead, and nothing kills it along with the
// launcher; a launcher killed while the starter itself is being created
// leaves that copy held, with no edition started. The program to start is
// handed over in the starter's environment, so that such a held copy never
// names the edition on its command line. The starter ends by itself once
// its launcher is gone: at once when that was before its start began, and
// within a bound when during it; it never ends the edition, a process of
// its own that is in no job of the launcher's. One left held at its own
// creation, which never runs, is ended by the next start.
namespace qs::platform::win32 {

// The starter under way, to be waited for and handed to StarterResult; null
// with `refused` set when it could not be started.
HANDLE BeginStart(const std::string& program, const std::string& workFolder, Status& refused);

// How the start went, from the ended starter (its handle closed); a refusal
// names `programShown`.
Status StarterResult(HANDLE starter, const std::string& programShown);

}  // namespace qs::platform::win32
