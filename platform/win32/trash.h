#pragma once
#include <string>

#include "os.h"

namespace qs::platform::win32 {

// Moves the file or folder to the Recycle Bin.
Status MoveToTrash(const std::string& path);

}  // namespace qs::platform::win32
