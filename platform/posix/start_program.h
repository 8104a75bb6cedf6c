#pragma once
#include <functional>
#include <string>

#include "os.h"

namespace qs::platform::posix {

// The Wine the settings name (a path, or a name on PATH), taken where $WINE
// names none; "" for none.
void ChooseWine(const std::string& wine);

// Starts the program detached (own session, standard streams on /dev/null) in
// the working folder, not waiting for it. A Windows executable goes through
// the Wine WineFor gives, in the prefix holding the working folder (else the
// program), and not at all when that Wine is not there. Done once the program (or wine) was
// executed and did not end at once with an error; otherwise the errno that
// stopped it, or, for one that ended at once, the exit code it ended with
// (128 and the signal's number for one killed) as Status::exitCode.
// A Windows program's standard error is Wine's, kept in memory while the
// start is watched: a start that ended at once also gives, in
// Status::printed, the end of what Wine printed there. Once the watch is
// over, Wine's further writes there fail, as to a full disk. The watch's
// wait calls `whileWaiting`, when set, between steps of it.
Status StartDetached(const std::string& program, const std::string& workFolder,
                     const std::function<void()>& whileWaiting = {});

// The Wine StartDetached runs a Windows program with; "" when none is found.

// The Wine StartDetached would start a program (at its full path) with in
// that working folder, in the order Os::WineFor gives; kNone for a program
// that is no Windows program.
WineHost::WineUse WineFor(const std::string& program, const std::string& workFolder = {});

// The Wine a Windows program needs and StartDetached would not find, named as
// the player would look for it: $WINE as set, else the chosen one, else the
// tool's name for its Wine, else "wine". "" when the program is no Windows
// program or its Wine is there.
std::string MissingRunner(const std::string& program);

// The Steam Proton prefix holding a Windows program while neither $WINE nor
// the chosen Wine names one that runs: "" when it lies in none, or a Wine is
// chosen.
std::string ProtonPrefixWithoutWine(const std::string& program);

}  // namespace qs::platform::posix
