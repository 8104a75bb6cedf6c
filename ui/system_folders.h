#pragma once
#include <optional>
#include <string>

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
};

}  // namespace qs::ui
