#pragma once
#include <string>

#include "os.h"

namespace qs {

// Removes the folder with everything in it; a link inside (or the folder
// itself, when a link) is removed without touching what it points to.
// Done when the folder itself is gone; otherwise the first refusal met.
platform::Status RemoveFolderTree(platform::Os& os, std::string path);

}  // namespace qs
