#include "system_folders.h"

namespace qs::ui {

std::optional<FolderChoice> PickGameFolder(platform::Os& os, SystemFolders& folders) {
    const std::optional<std::string> picked = folders.PickFolder(PickerStartFolder(os));
    if (!picked) return std::nullopt;
    return ChooseGameFolder(os, *picked);
}

void ShowGameFolder(platform::Os& os, SystemFolders& folders) {
    if (const std::string game = GameFolderToOpen(os); !game.empty()) folders.ShowFolder(game);
}

void ShowLog(platform::Os& os, SystemFolders& folders) {
    if (const std::string log = os.LogFile(); !log.empty() && os.FileExists(log)) folders.ShowFolder(log);
}

}  // namespace qs::ui
