#include "posix/game_controllers.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qs::platform::posix {
namespace {

// BTN_JOYSTICK to BTN_THUMBR: a joystick's and a gamepad's buttons.
constexpr unsigned kFirstButton = 0x120, kLastButton = 0x13f;
// The kernel writes its bitmaps in words of a long.
constexpr unsigned kWordBits = sizeof(long) * CHAR_BIT;

std::string ReadSmallFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

bool HasControllerButtons(const std::string& keyCapabilities) {
    std::vector<unsigned long long> words;
    std::istringstream in(keyCapabilities);
    for (std::string word; in >> word;) {
        try {
            words.insert(words.begin(), std::stoull(word, nullptr, 16));  // the lowest word first
        } catch (const std::logic_error&) {  // no hex number, or past 64 bits
            return false;
        }
    }
    for (unsigned bit = kFirstButton; bit <= kLastButton; ++bit) {
        const size_t at = bit / kWordBits;
        if (at < words.size() && (words[at] >> (bit % kWordBits)) & 1u) return true;
    }
    return false;
}

bool GameControllerAttached(const std::string& inputClass) {
    DIR* folder = opendir(inputClass.c_str());
    if (!folder) return false;
    bool found = false;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind("event", 0) != 0) continue;
        if (HasControllerButtons(ReadSmallFile(inputClass + "/" + name + "/device/capabilities/key"))) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

}  // namespace qs::platform::posix
