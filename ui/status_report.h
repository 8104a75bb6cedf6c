#pragma once
#include <string>

#include "os.h"

namespace qs::ui {

// "--status": the game's state as one JSON object, for scripts. The settings
// are read as a start completes them (missing keys at their defaults, the
// game folder from the registry while empty), and never written. Its keys
// (new ones are only ever added):
//   game_folder  [Paths] AppPath as the settings give it; "" when unknown
//   settings     the settings file's full path
//   installed    the codes of the offered editions, in table order
//   active       the code of the edition whose data is "Data" now, or null
//   running      the code of an edition that runs, or null
//   prefix, wine Linux only: the Wine prefix and the Wine a launch would use
//                (wine null when none is found)
// One line, ending in "\n".
std::string StatusJson(platform::Os& os);

}  // namespace qs::ui
