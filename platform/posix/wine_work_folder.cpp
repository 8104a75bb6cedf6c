#include "posix/wine_work_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "posix/wine_prefix.h"
#include "text.h"

namespace qs::platform::posix {
namespace {

struct Drive {
    char letter;
    dev_t device;
    ino_t inode;
};

// The drives of the prefix by the folder their link in dosdevices leads to.
std::vector<Drive> Drives(const std::string& prefix) {
    std::vector<Drive> drives;
    struct stat st {};
    if (prefix.empty() || stat((prefix + "/dosdevices").c_str(), &st) != 0) {
        // Wine makes the prefix at its first start, with Z: for the root.
        if (stat("/", &st) == 0) drives.push_back({'z', st.st_dev, st.st_ino});
        return drives;
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string link = prefix + "/dosdevices/" + letter + ":";
        if (stat(link.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) drives.push_back({letter, st.st_dev, st.st_ino});
    }
    return drives;
}

std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

std::string WineWindowsPath(const std::string& prefix, const std::string& path) {
    // Wine sees the working folder as getcwd(3) gives it: links resolved.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    const std::string real = resolved;
    std::free(resolved);

    const std::vector<Drive> drives = Drives(prefix);
    // From the path itself up to "/": the deepest folder that is a drive's root wins.
    for (size_t end = real.size();;) {
        const std::string folder = end == 0 ? std::string("/") : real.substr(0, end);
        struct stat st {};
        if (stat(folder.c_str(), &st) == 0) {
            for (const Drive& d : drives) {
                if (d.device == st.st_dev && d.inode == st.st_ino) {
                    const std::string rest = end + 1 >= real.size() ? std::string() : real.substr(end + 1);
                    return std::string(1, static_cast<char>(d.letter - 'a' + 'A')) + ":\\" + Backslashed(rest);
                }
            }
        }
        if (end == 0) break;
        end = real.rfind('/', end - 1);
        if (end == std::string::npos) break;
    }
    return "\\\\?\\unix" + Backslashed(real);
}

bool FitsWineWorkFolder(const std::string& folder) {
    std::string prefix = WinePrefixHolding(folder);
    if (prefix.empty()) prefix = DefaultWinePrefix();
    const std::string windows = WineWindowsPath(prefix, folder);
    // Wine counts a path in UTF-16 units.
    return windows.empty() || Utf16Length(windows) <= kLongestWorkFolder;
}

}  // namespace qs::platform::posix
