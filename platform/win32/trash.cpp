#include "win32/trash.h"

#include <windows.h>

namespace qs::platform::win32 {

Status MoveToTrash(const std::string&) { return {ERROR_NOT_SUPPORTED, "no Recycle Bin", false}; }

}  // namespace qs::platform::win32
