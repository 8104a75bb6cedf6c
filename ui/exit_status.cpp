#include "exit_status.h"

#include "texts.h"
#include "window_logic.h"

namespace qs::ui {

int ExitStatus(const LaunchOutcome& outcome) {
    if (outcome.started) return kStartedExitStatus;
    switch (outcome.refusal) {
        case Refusal::kBusy: return kBusyExitStatus;
        case Refusal::kMissing: return kMissingExitStatus;
        case Refusal::kNotWritten: return kNotWrittenExitStatus;
        case Refusal::kRights: return kRightsExitStatus;
        case Refusal::kConfiguration: return kConfigExitStatus;
        case Refusal::kNone:
        case Refusal::kFault: break;
    }
    return kFaultExitStatus;
}

bool DisplayReachable(std::string_view platform, bool x11, bool wayland) {
    if (platform.empty()) return x11 || wayland;
    size_t at = 0;
    while (at <= platform.size()) {
        const size_t end = std::min(platform.find(';', at), platform.size());
        std::string_view name = platform.substr(at, end - at);
        name = name.substr(0, name.find(':'));
        if (!name.empty()) {
            if (name == "xcb") {
                if (x11) return true;
            } else if (name.starts_with("wayland")) {
                if (wayland) return true;
            } else {
                return true;
            }
        }
        at = end + 1;
    }
    return false;
}

std::string StoppedLaunchReport(const DirectLaunch& launch, std::string_view program, const std::string& logFile) {
    std::string text;
    const auto add = [&](std::string_view said) {
        for (const std::string& line : MessageLines(said))
            text += (text.empty() ? std::string(program) + ": " : "") + line + "\n";
    };
    if (launch.message) add(*launch.message);
    if (launch.outcome.error) add(ErrorBoxText(launch.outcome.error->what()));
    if (text.empty()) add(kUnknownError);
    if (!logFile.empty()) add(text::Fill(text::kSeeTheLog, {logFile}));
    return text;
}

}  // namespace qs::ui
