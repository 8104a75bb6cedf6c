// Fuzz target: reading a value from a Wine prefix's system.reg, and the
// Linux path the launcher makes of it.
//
// Input: the whole system.reg of a throw-away prefix in a scratch folder,
// whose drive C: is its drive_c folder. Each run asks for the launcher's own
// value, AppPath under SOFTWARE\Tessandrel\Quorvane\1.0, and for that key's
// default value.
//
// Properties, for any file: no crash, hang or sanitizer report; the only
// error is "Invalid data type for '<value>'"; a text holds no NUL; and the
// Linux path made of it lies inside drive_c, never above the drive's root,
// with no "." or ".." left in it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "error.h"
#include "posix/wine_names.h"
#include "posix/wine_registry.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using qs::Error;
using qs::platform::posix::ReadWineRegistryText;
using qs::platform::posix::WindowsPathToUnix;

namespace {

constexpr char kKey[] = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "property broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

// The prefix lives as long as the fuzzing process.
class Prefix {
public:
    Prefix() : path_(folder_.path()) {
        fs::create_directories(path_ + "/drive_c/Games/Quorvane");
        fs::create_directories(path_ + "/dosdevices");
        fs::create_directory_symlink("../drive_c", path_ + "/dosdevices/c:");
        driveC_ = path_ + "/drive_c";
    }
    const std::string& path() const { return path_; }
    const std::string& driveC() const { return driveC_; }

    void WriteRegistry(const uint8_t* data, size_t size) const {
        const std::string file = path_ + "/system.reg";
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) Fail("open", file);
        for (size_t done = 0; done < size;) {
            const ssize_t n = write(fd, data + done, size - done);
            if (n <= 0) Fail("write", file);
            done += static_cast<size_t>(n);
        }
        close(fd);
    }

private:
    qs::fuzz::ScratchFolder folder_{"qs-fuzz-reg"};
    std::string path_, driveC_;
};

void CheckText(const std::string& text) {
    if (text.find('\0') != std::string::npos) Fail("a text holds no NUL", text);
}

void CheckUnixPath(const Prefix& prefix, const std::string& path) {
    if (path.empty()) return;
    const std::string& root = prefix.driveC();
    if (path.compare(0, root.size(), root) != 0 || (path.size() > root.size() && path[root.size()] != '/'))
        Fail("the path lies inside drive_c", path);
    const std::string_view rest = std::string_view(path).substr(root.size());
    for (size_t start = 1; start < rest.size();) {
        size_t stop = rest.find('/', start);
        if (stop == std::string_view::npos) stop = rest.size();
        const std::string_view name = rest.substr(start, stop - start);
        if (name.empty() || name == "." || name == "..") Fail("no empty, . or .. name in the path", path);
        start = stop + 1;
    }
}

template <typename Read>
void Ask(const std::string& value, Read read) {
    try {
        read(value);
    } catch (const Error& e) {
        if (e.what() != "Invalid data type for '" + value + "'") Fail("the only error is the type's", e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Prefix prefix;
    prefix.WriteRegistry(data, size);
    for (const std::string value : {"AppPath", ""}) {
        Ask(value, [&](const std::string& v) { CheckText(ReadWineRegistryText(prefix.path(), kKey, v)); });
        Ask(value, [&](const std::string& v) {
            CheckUnixPath(prefix, WindowsPathToUnix(prefix.path(), ReadWineRegistryText(prefix.path(), kKey, v)));
        });
    }
    return 0;
}
