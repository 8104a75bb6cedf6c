#include "direct_launch.h"

#include "launch_log.h"
#include "settings.h"
#include "texts.h"
#include "view.h"
#include "window_logic.h"

namespace qs::ui {
namespace {

// Stands in for the window until one is needed.
class RecordingView final : public View {
public:
    void SetMessage(const std::string& text) override { message = text; }
    void RequestQuit() override {}
    std::optional<std::string> message;
};

}  // namespace

DirectLaunch LaunchDirectly(platform::Os& os, std::string_view code) {
    DirectLaunch launch;
    const auto index = EditionIndex(code);
    if (!index) return launch;
    launch.code = kEditions[*index].code;
    RecordingView view;
    try {
        // A settings file that can't be read gives no game folder to go by.
        if (const SeedReport seeded = SeedSettings(os); !seeded.unreadable.empty()) {
            launch.message = seeded.unreadable;
            launch.outcome.refusal = Refusal::kConfiguration;
            LogLine(os, "launch " + launch.code + ": not started: " + *launch.message);
            return launch;
        }
    } catch (const std::exception& error) {
        launch.seedingFailed = true;
        launch.outcome = OutcomeOf(error);
        return launch;
    }
    try {
        const Offered offered = OfferedEditions(os);
        if (!offered[*index]) {
            const std::string game = GameFolder(os);
            // With no game folder known, a bare program name would say nothing of where to look.
            launch.message = game.empty() ? GameNotFound(os)
                                          : text::EditionMissing(os.ToUtf8(game + std::string(kEditions[*index].executable)));
            launch.outcome.refusal = Refusal::kConfiguration;
            // Stopped before any launch step, which would have logged it.
            LogLine(os, "launch " + launch.code + ": not started: " + *launch.message);
            return launch;
        }
        launch.outcome = LaunchEdition(os, view, kEditions[*index].code, offered);
    } catch (const std::exception& error) {
        launch.outcome = OutcomeOf(error);
    }
    launch.message = view.message;
    return launch;
}

}  // namespace qs::ui
