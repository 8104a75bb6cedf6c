#pragma once
#include <sys/types.h>

#include <string>

namespace qs::platform::posix {

// The name the user logs in with, for messages; the number where the
// system has none.
std::string UserName(uid_t uid);

}  // namespace qs::platform::posix
