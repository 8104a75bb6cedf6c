#pragma once
#include <string>
#include <string_view>

#include "editions.h"
#include "os.h"
#include "view.h"

namespace qs {

inline constexpr char kActiveDataFolder[] = "Data";
inline constexpr char kSharedConfigFile[] = "Dru.ini";
inline constexpr char kSharedConfigSection[] = "Druification";

// Makes the chosen edition's data the active "Data" folder, parking the data
// that is active now under its edition's name. False, with an error text on
// the message line, when the folders are in a state it does not understand or
// a rename fails; what it had renamed is then put back. `refusedForRights`,
// when given, tells whether the system refused it for lack of rights.
bool SwitchDataFolder(platform::Os& os, View& view, std::string_view code, const Offered& offered,
                      bool* refusedForRights = nullptr);

// Removes the folder with everything in it; a link inside (or the folder
// itself, when a link) is removed without touching what it points to.
// Done when the folder itself is gone; otherwise the first refusal met.
platform::Status RemoveFolderTree(platform::Os& os, std::string path);

}  // namespace qs
