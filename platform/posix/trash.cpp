#include "posix/trash.h"

#include <cerrno>

namespace qs::platform::posix {

Status MoveToTrash(const std::string&) { return {ENOSYS, "no trash", false}; }

}  // namespace qs::platform::posix
