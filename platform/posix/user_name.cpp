#include "posix/user_name.h"

#include <pwd.h>

#include <vector>

namespace qs::platform::posix {

std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {}, *found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

}  // namespace qs::platform::posix
