#pragma once
#include <optional>
#include <string>

#include "game_folder_choice.h"
#include "wine_choice.h"
#include "os.h"

namespace qs::ui {

// The system's own folder dialogs, as the window uses them: given to the
// window, so that tests put a stand-in in their place.
class SystemFolders {
public:
    virtual ~SystemFolders() = default;
    // The folder the player picked in the system's folder picker, opened in
    // `start` ("" for the picker's own choice); none when cancelled.
    virtual std::optional<std::string> PickFolder(const std::string& start) = 0;
    // Shows the folder in the file manager; false when none could.
    virtual bool ShowFolder(const std::string& folder) = 0;
    // The program the player picked in the system's file dialog to be the
    // Wine, opened in `start`; none when cancelled. None where no Wine is
    // asked for (Windows, whose exe starts the game itself).
    virtual std::optional<std::string> PickWine(const std::string& start) {
        (void)start;
        return std::nullopt;
    }
};

// The picker opened where the game is, and the folder picked taken as the
// game folder or refused; none when the player cancelled (nothing changes).
std::optional<FolderChoice> PickGameFolder(platform::Os& os, SystemFolders& folders);
// The game folder shown in the file manager, while there is one; what the
// message line says when no file manager could show it, else "".
std::string ShowGameFolder(platform::Os& os, SystemFolders& folders);
// The Wine picker, and the program picked taken as the Wine or refused; none
// when the player cancelled (nothing changes). Retries no launch.
std::optional<WineChoice> PickGameWine(platform::Os& os, SystemFolders& folders);
// The log of the launches opened as the desktop opens such a file, once a
// launch has written it.
void ShowLog(platform::Os& os, SystemFolders& folders);

}  // namespace qs::ui
