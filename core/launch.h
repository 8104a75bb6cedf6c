#pragma once
#include <optional>
#include <string_view>

#include "editions.h"
#include "error.h"
#include "os.h"
#include "refusal.h"
#include "view.h"

namespace qs {

// How a launch ended. Whatever stopped it is on the message line, and a
// refused write is also here, for the error box.
struct LaunchOutcome {
    bool started = false;  // the edition runs; the launcher was asked to quit
    // A write the settings or "Dru.ini" refused ("Unable to write to <path>").
    std::optional<Error> error = std::nullopt;
    // What stopped it was refused for lack of rights: an administrator could go on.
    bool refusedForRights = false;
    // What kind of thing stopped it, set where it was refused.
    Refusal refusal = Refusal::kNone;
    // What stopped it was a Wine missing or refused: the window offers to choose one.
    bool wineWanted = false;
};

// A click on an edition: switch the data folders, hand Dru or Pav its options
// through "Dru.ini", start the edition in the game folder and ask to quit.
// Stays open when a step fails, having taken back what the steps before it
// did. Throws only what no step expects (a failed allocation, a fault of a
// stand-in system).
LaunchOutcome LaunchEdition(platform::Os& os, View& view, std::string_view code, const Offered& offered);

}  // namespace qs
