#pragma once

namespace qs {

// What kind of thing stopped a launch, for a caller that acts on it (a
// script reading the exit status) rather than on the words shown.
enum class Refusal {
    kNone,           // nothing stopped it: started, or not tried
    kBusy,           // the game runs, or another launcher holds the folder: try again
    kMissing,        // a Wine or a program the start needs is not to be found
    kNotWritten,     // a file or folder could not be written or moved
    kRights,         // refused for lack of rights (root, another user's folder)
    kConfiguration,  // the game is not found or the settings are wrong
    kFault,          // something no step expects (a failed allocation)
};

}  // namespace qs
