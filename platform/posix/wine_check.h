#pragma once
#include <string>

#include "os.h"

namespace qs::platform::posix {

// Whether `wine`, a path the player picked, is a Wine: it answers
// "--version" with "wine-…" within a few seconds, or it is "wine" or
// "wine64" beside the "wineserver" of the same install. Refused with the
// system's reason when it can't be run, with an empty reason when it is no Wine.
Status CheckWine(const std::string& wine);

}  // namespace qs::platform::posix
