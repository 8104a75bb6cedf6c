#include "game_folder_choice.h"

#include "editions.h"
#include "path_separator.h"
#include "settings.h"
#include "texts.h"

namespace qs {
std::string PickerStartFolder(platform::Os& os) {
    if (const std::string game = GameFolder(os); !game.empty() && os.FolderExists(game)) return game;
    if (const std::string prefix = os.RegistryPlace(); !prefix.empty()) {
        const std::string drive = platform::WithClosingSeparator(prefix) + "drive_c";
        if (os.FolderExists(drive)) return drive;
    }
    return {};
}

std::string GameFolderToOpen(platform::Os& os) {
    const std::string game = GameFolder(os);
    return !game.empty() && os.FolderExists(game) ? game : std::string();
}

FolderChoice ChooseGameFolder(platform::Os& os, const std::string& folder) {
    const std::string inside = platform::WithClosingSeparator(folder);
    std::string programs;
    bool found = false;
    for (const Edition& e : kEditions) {
        programs += (programs.empty() ? "" : ", ") + std::string(e.executable);
        found = found || (!folder.empty() && os.FileExists(inside + std::string(e.executable)));
    }
    if (!found) return {false, text::NoGameInFolder(os.ToUtf8(folder), programs)};
    WriteSetting(os, section::kPaths, kAppPathKey, folder);
    return {true, text::Fill(text::kGameFolderChosen, {os.ToUtf8(folder)})};
}

}  // namespace qs
