#pragma once
#include <functional>
#include <string>

#include "os.h"

namespace qs::platform::posix {

// Whether the program at this path (or this name on PATH) is a Wine: a
// regular file this user may run that answers "--version" with a line "wine-..."
// within a few seconds, as every Wine build does without starting anything
// of a prefix, or a Wine install's "wine" or "wine64", beside its
// "wineserver". Otherwise the system's reason it can't run, or code ENOEXEC
// with no reason for a program that answers otherwise (/bin/true, /bin/rm).
// A Wine found once is taken for one for the rest of the run. The wait for
// the answer calls `whileWaiting`, when set, between steps of it.
Status CheckWine(const std::string& wine, const std::function<void()>& whileWaiting = {});

}  // namespace qs::platform::posix
