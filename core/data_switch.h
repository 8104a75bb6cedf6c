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

// What a switch did, for the launch that goes on from it.
struct SwitchReport {
    bool refusedForRights = false;  // refused, and the system said for lack of rights
    // Once done, as full paths: "Data", the chosen edition's parked folder it
    // came from, and where the data active before went ("" when none was).
    std::string data;
    std::string activatedFrom;
    std::string parkedTo;
};

// Makes the chosen edition's data the active "Data" folder, parking the data
// that is active now under its edition's name. False, with an error text on
// the message line, when the folders are in a state it does not understand or
// a rename fails; what it had renamed is then put back.
bool SwitchDataFolder(platform::Os& os, View& view, std::string_view code, const Offered& offered,
                      SwitchReport* report = nullptr);

// Undoes a switch that was done: the chosen edition's data is parked again and
// the data active before is "Data" again. A stale "Data" the switch sent to the
// trash stays there. The first rename refused, with the folder it was for.
struct PutBackResult {
    platform::Status status;
    std::string folder;
};
PutBackResult PutBackDataFolder(platform::Os& os, const SwitchReport& done);

// Removes the folder with everything in it; a link inside (or the folder
// itself, when a link) is removed without touching what it points to.
// Done when the folder itself is gone; otherwise the first refusal met.
platform::Status RemoveFolderTree(platform::Os& os, std::string path);

}  // namespace qs
