#pragma once
#include <optional>
#include <string_view>

#include "data_switch.h"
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
    // What kind of thing stopped it, set where it was refused.
    Refusal refusal = Refusal::kNone;
    // What stopped it was a Wine missing or refused: the window offers to choose one.
    bool wineWanted = false;
    // What stopped it was refused for lack of rights: an administrator could go on.
    bool RefusedForRights() const { return refusal == Refusal::kRights; }
};

// A click on an edition: switch the data folders, hand Dru or Pav its options
// through "Dru.ini", start the edition in the game folder and ask to quit.
// Stays open when a step fails, having taken back what the steps before it
// did. Throws only what no step expects (a failed allocation, a fault of a
// stand-in system).
LaunchOutcome LaunchEdition(platform::Os& os, View& view, std::string_view code, const Offered& offered);

// The message line's text for a launch's steps that did not all run: as
// StepsFailure says it, a refused write with everything put back saying
// the game was not started, with the system's reason.
std::string StepsTold(platform::Os& os, const StepsOutcome& outcome);

// The switch alone, as a launch shows it: the greeting on the message line,
// then what refused it; its steps finished at once.
SwitchReport SwitchDataFolder(platform::Os& os, View& view, const std::string& game, std::string_view code,
                              const Offered& offered, const platform::Status* unlocked = nullptr);

}  // namespace qs
