#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "launch.h"
#include "os.h"

// A start straight to an edition ("--launch Dru"), before any window exists:
// the settings seeded as a start does, the offered editions worked out once,
// and the launch a click on the edition's button would make.
namespace qs::ui {

struct DirectLaunch {
    std::string code;  // the edition's, as the table spells it
    LaunchOutcome outcome;
    // The message line as the attempt left it, when it set one.
    std::optional<std::string> message;
    // Seeding failed: the window seeds again and shows the error as any start does.
    bool seedingFailed = false;

    bool Started() const { return outcome.started; }
};

DirectLaunch LaunchDirectly(platform::Os& os, std::string_view code);

}  // namespace qs::ui
