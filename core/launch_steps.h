#pragma once
#include <functional>
#include <string>
#include <vector>

#include "os.h"

namespace qs {

// One change a launch makes, and how to take it back.
struct Step {
    std::string target;  // what it changes, as a full path, for the message
    bool file = false;   // `target` is a file, not a folder
    // Empty: nothing to do on the way forward.
    std::function<platform::Status()> run;
    // Empty: nothing to take back. Counted as due before `run` starts, and
    // run even when `run` was refused: a write refused after the file
    // changed (its sync failed) is taken back as if it were done. So it must
    // do no harm where `run` changed nothing.
    std::function<platform::Status()> undo;
    // The message line's text when `run` is refused, given the system's
    // reason and whether everything was taken back; empty for a refused
    // write, which is the error box's ("Unable to write to ...").
    std::function<std::string(const platform::Status& why, bool restored)> told;
    // Empty: nothing left for the end. Run once every step is done (the
    // edition started), first to last: what may only happen once nothing
    // will be taken back. It can't fail the launch.
    std::function<void()> done;
    // Empty: a take-back refused is told as a folder or file not put back.
    // Else the message line's text for it, given the system's reason.
    std::function<std::string(const platform::Status& why)> notBackTold;
};

struct StepsOutcome {
    const Step* failed = nullptr;  // the step refused; null when all were done
    platform::Status why;          // its refusal
    // The first take-back refused, and its step; done when everything is back.
    platform::Status back;
    const Step* notBack = nullptr;
    explicit operator bool() const { return failed == nullptr; }
};

// Runs the steps in order, then each one's `done`. At a refusal, takes back that step and every one
// before it, the last first, and stops at the first take-back refused: what
// came before it stays as the launch left it. The first steps are the ones
// that tell whose options "Dru.ini" holds, so they never claim it while a
// later change is not back.
StepsOutcome RunSteps(const std::vector<Step>& steps);

// The message line's text for steps that did not all run: a refused move of
// a folder names that folder (and whether all was put back); after a refused
// start or write, a take-back refused names what it could not put back, a
// file as a file. "" for a refused write with everything put back: that is
// the error box's alone.
std::string StepsFailure(platform::Os& os, const StepsOutcome& outcome);

}  // namespace qs
