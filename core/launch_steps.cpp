#include "launch_steps.h"

#include "texts.h"

namespace qs {

StepsOutcome RunSteps(const std::vector<Step>& steps) {
    StepsOutcome outcome;
    size_t due = 0;  // steps whose undo is owed
    for (const Step& step : steps) {
        ++due;
        if (!step.run) continue;
        platform::Status done = step.run();
        if (done) continue;
        outcome.failed = &step;
        outcome.why = std::move(done);
        break;
    }
    if (!outcome.failed) {
        for (const Step& step : steps)
            if (step.done) step.done();
        return outcome;
    }
    while (due > 0) {
        const Step& step = steps[--due];
        if (!step.undo) continue;
        platform::Status back = step.undo();
        if (back) continue;
        outcome.back = std::move(back);
        outcome.notBack = &step;
        break;
    }
    return outcome;
}

std::string StepsFailure(platform::Os& os, const StepsOutcome& outcome) {
    if (!outcome.failed) return {};
    const bool restored = outcome.notBack == nullptr;
    const Step& failed = *outcome.failed;
    // A take-back that tells where what it could not put back is.
    if (!restored && outcome.notBack->notBackTold) {
        const std::string where = outcome.notBack->notBackTold(outcome.back);
        return failed.told ? failed.told(outcome.why, false) + "\r\n" + where : where;
    }
    if (failed.told && (restored || !failed.file)) return failed.told(outcome.why, restored);
    if (restored) return {};
    const std::string target = os.ToUtf8(outcome.notBack->target);
    return outcome.notBack->file ? text::FileNotPutBack(target, outcome.back.reason)
                                 : text::RenameFailed(target, false, outcome.back.reason);
}

}  // namespace qs
