#include "launch_steps.h"

#include "texts.h"

namespace qs {

bool StepRunner::Run(std::unique_ptr<LaunchStep> step) {
    if (outcome_.failed) return false;
    done_.push_back(std::move(step));
    LaunchStep& running = *done_.back();
    platform::Status ran = running.Run();
    if (ran) return true;
    outcome_.failed = &running;
    outcome_.why = std::move(ran);
    if (takingBack_) takingBack_(true);
    for (auto at = done_.rbegin(); at != done_.rend(); ++at) {
        platform::Status back = (*at)->Undo();
        if (back) continue;
        outcome_.back = std::move(back);
        outcome_.notBack = at->get();
        break;
    }
    if (takingBack_) takingBack_(false);
    return false;
}

bool StepRunner::RunAll(Steps steps) {
    for (std::unique_ptr<LaunchStep>& step : steps)
        if (!Run(std::move(step))) return false;
    return true;
}

void StepRunner::Finish() {
    if (outcome_.failed) return;
    for (const std::unique_ptr<LaunchStep>& step : done_) step->Finalize();
}

std::string StepsFailure(platform::Os& os, const StepsOutcome& outcome) {
    if (!outcome.failed) return {};
    const bool restored = outcome.notBack == nullptr;
    const LaunchStep& failed = *outcome.failed;
    const std::optional<std::string> told = failed.Told(outcome.why, restored);
    // A take-back that tells where what it could not put back is.
    if (!restored) {
        if (const std::optional<std::string> where = outcome.notBack->NotBackTold(outcome.back))
            return told ? *told + "\r\n" + *where : *where;
    }
    if (told && (restored || !failed.IsFile())) return *told;
    if (restored) return {};
    const std::string target = os.ToUtf8(outcome.notBack->Target());
    return outcome.notBack->IsFile() ? text::FileNotPutBack(target, outcome.back.reason)
                                     : text::RenameFailed(target, false, outcome.back.reason);
}

}  // namespace qs
