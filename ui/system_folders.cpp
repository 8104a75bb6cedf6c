#include "system_folders.h"

#include "texts.h"

namespace qs::ui {

std::optional<FolderChoice> PickGameFolder(platform::Os& os, SystemFolders& folders) {
    const std::optional<std::string> picked = folders.PickFolder(PickerStartFolder(os));
    if (!picked) return std::nullopt;
    return ChooseGameFolder(os, *picked);
}

std::string ShowGameFolder(platform::Os& os, SystemFolders& folders) {
    const std::string game = GameFolderToOpen(os);
    if (game.empty() || folders.ShowFolder(game)) return {};
    return text::Fill(text::kFolderNotShown, {os.ToUtf8(game)});
}

std::optional<WineChoice> PickGameWine(platform::Os& os, SystemFolders& folders) {
    const std::optional<std::string> picked = folders.PickWine(WinePickerStartFolder(os));
    if (!picked) return std::nullopt;
    return ChooseWine(os, *picked);
}

void ShowLog(platform::Os& os, SystemFolders& folders) {
    if (const std::string log = os.LogFile(); !log.empty() && os.FileExists(log)) folders.ShowFolder(log);
}

}  // namespace qs::ui
