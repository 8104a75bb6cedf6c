#include "status_report.h"

#include <optional>
#include <vector>

#include "active_edition.h"
#include "editions.h"
#include "forwarding_os.h"
#include "json_text.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "window_logic.h"

namespace qs::ui {

std::string StatusJson(platform::Os& system) {
    // One reading of the settings for the whole answer, completed as a
    // start completes them (the game folder from the registry, defaults),
    // in memory only.
    SettingsSnapshot reading(system);
    reading.KeepWritesInReading();
    ForwardingOs os(system, reading);
    try {
        SeedSettings(os);
    } catch (const std::exception&) {
        // A registry value of the wrong type: the settings as they stand.
    }
    const std::string game = GameFolder(os);
    const Offered offered = OfferedEditions(os);

    std::vector<std::string> installed;
    for (size_t i = 0; i < kEditions.size(); ++i)
        if (offered[i]) installed.emplace_back(kEditions[i].code);
    std::optional<std::string> active;
    if (const auto index = ActiveEdition(os, offered)) active = std::string(kEditions[*index].code);
    std::optional<std::string> running;
    if (!game.empty()) {
        std::vector<std::string> programs;
        for (const Edition& e : kEditions) programs.push_back(game + std::string(e.executable));
        const std::string found = os.RunningProgram(programs);
        for (size_t i = 0; i < programs.size(); ++i)
            if (!found.empty() && found == programs[i]) running = std::string(kEditions[i].code);
    }

    JsonObject json;
    json.Add("game_folder", os.ToUtf8(ReadSetting(os, section::kPaths, kAppPathKey)))
        .Add("settings", os.ToUtf8(SettingsPath(os)))
        .Add("installed", installed)
        .AddOrNull("active", active)
        .AddOrNull("running", running);
    if (platform::WineHost* const host = os.Wine()) {
        // As a launch of the first installed edition would start it (Dru's
        // program while none is, to name the Wine a launch would look for).
        std::string program = game + std::string(kEditions[1].executable);
        for (size_t i = 0; i < kEditions.size(); ++i)
            if (offered[i]) {
                program = game + std::string(kEditions[i].executable);
                break;
            }
        const platform::WineHost::WineUse wine = host->WineFor(program);
        json.Add("prefix", os.ToUtf8(wine.prefix));
        json.AddOrNull("wine", wine.there ? std::optional(os.ToUtf8(wine.wine)) : std::nullopt);
    }
    return json.Text() + "\n";
}

}  // namespace qs::ui
