#pragma once
#include <string>

#include "os.h"

// The game folder chosen by the player in the window, through the system's
// folder picker.
namespace qs {

// Where the picker opens: the game folder while it is there, else the Wine
// prefix's drive_c (Linux); "" leaves it to the picker.
std::string PickerStartFolder(platform::Os& os);

// The game folder to show in the file manager; "" while there is none.
std::string GameFolderToOpen(platform::Os& os);

// What became of a folder the player picked.
struct FolderChoice {
    bool accepted = false;
    std::string message;  // for the message line: the folder taken, or why not
};

// Takes `folder`, as the picker gave it, for the game folder when at least one
// edition's executable is in it, found as the platform finds names: writes it
// to [Paths] AppPath as given. Otherwise the setting stays and the message
// names the programs looked for and the folder. Throws Error when the
// settings refuse the write.
FolderChoice ChooseGameFolder(platform::Os& os, const std::string& folder);

}  // namespace qs
