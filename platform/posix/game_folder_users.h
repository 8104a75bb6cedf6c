#pragma once
#include <string>

namespace qs::platform::posix {

struct FolderUser {
    int process = 0;   // its id; 0 when none
    std::string name;  // its name, as the system shows it (comm)
};

// The first process of this user that holds a file open inside `data` or
// works in a folder inside `game` (both Linux paths as on disk, links
// followed): an edition's real process that its stub started under another
// name. This process, those it was started from (the shell waiting on it)
// and Wine's own services (which may start in the game folder with the
// first program there) never count. `proc` is where the processes are listed.
FolderUser FindGameFolderUser(const std::string& game, const std::string& data, const std::string& proc = "/proc");

}  // namespace qs::platform::posix
