#pragma once
#include <string>

#include "os.h"

namespace qs::platform::posix {

// Moves the file or folder to the Trash of the drive it is on.
Status MoveToTrash(const std::string& path);

}  // namespace qs::platform::posix
