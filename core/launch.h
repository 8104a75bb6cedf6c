#pragma once
#include <string_view>

#include "editions.h"
#include "os.h"
#include "view.h"

namespace qs {

// How a launch ended.
enum class LaunchResult {
    kStarted,       // the edition runs; the launcher was asked to quit
    kStopped,       // nothing started; the reason is on the message line
    kAccessDenied,  // as kStopped, and the refusal was for lack of rights
};

// A click on an edition: switch the data folders, hand Dru or Pav its options
// through "Dru.ini", start the edition in the game folder and ask to quit.
// Stays open, with an error text on the message line, when the switch or the
// start fails; a refused write to "Dru.ini" throws Error.
LaunchResult LaunchEdition(platform::Os& os, View& view, std::string_view code, const Offered& offered);

}  // namespace qs
