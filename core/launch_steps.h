#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os.h"

namespace qs {

// One change a launch makes: it holds what it changed and how to put it back.
class LaunchStep {
public:
    virtual ~LaunchStep() = default;

    // What it changes, as a full path, for the message.
    virtual const std::string& Target() const = 0;
    // `Target` is a file, not a folder.
    virtual bool IsFile() const { return false; }
    virtual platform::Status Run() = 0;
    // Puts back what Run changed. Due as soon as Run has started, and called
    // even when Run was refused: a write refused after the file changed (its
    // sync failed) is taken back as if it were done. So it must do no harm
    // where Run changed nothing.
    virtual platform::Status Undo() { return {}; }
    // The message line's text when Run is refused, given the system's reason
    // and whether everything was taken back; nullopt for a refused write,
    // which is the error box's ("Unable to write to ...").
    virtual std::optional<std::string> Told(const platform::Status& why, bool restored) const {
        (void)why;
        (void)restored;
        return std::nullopt;
    }
    // Once every step is done (the edition started), first to last: what may
    // only happen once nothing will be taken back. It can't fail the launch.
    virtual void Finalize() {}
    // When Undo is refused: the message line's text saying where what it
    // could not put back is; nullopt to name `Target` as not put back.
    virtual std::optional<std::string> NotBackTold(const platform::Status& why) const {
        (void)why;
        return std::nullopt;
    }
};

using Steps = std::vector<std::unique_ptr<LaunchStep>>;

struct StepsOutcome {
    const LaunchStep* failed = nullptr;  // the step refused; null when all were done
    platform::Status why;                // its refusal
    // The first take-back refused, and its step; done when everything is back.
    platform::Status back;
    const LaunchStep* notBack = nullptr;
    explicit operator bool() const { return failed == nullptr; }
};

// The launch's steps as they run: each one run is owed its take-back. At a
// refusal, the refused step and every one before it are taken back, the last
// first, stopping at the first take-back refused: what came before it stays
// as the launch left it. The first steps are the ones that tell whose options
// "Dru.ini" holds, so they never claim it while a later change is not back.
class StepRunner {
public:
    StepRunner() = default;
    // `takingBack` is told true before the take-backs and false after them.
    explicit StepRunner(std::function<void(bool)> takingBack) : takingBack_(std::move(takingBack)) {}
    // Runs the step; false when it was refused, everything then taken back
    // (see Outcome). Once refused, runs nothing more.
    bool Run(std::unique_ptr<LaunchStep> step);
    bool RunAll(Steps steps);
    // Every step done: each one's Finalize, first to last.
    void Finish();
    const StepsOutcome& Outcome() const { return outcome_; }

private:
    Steps done_;
    StepsOutcome outcome_;
    std::function<void(bool)> takingBack_;
};

// The message line's text for steps that did not all run: a refused move of
// a folder names that folder (and whether all was put back); after a refused
// start or write, a take-back refused names what it could not put back, a
// file as a file. "" for a refused write with everything put back: that is
// the error box's alone.
std::string StepsFailure(platform::Os& os, const StepsOutcome& outcome);

}  // namespace qs
