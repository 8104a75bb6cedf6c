// The reader on what Wine itself writes: `wine reg add` into a prefix kept in
// the build folder, in both registry views, then the reader finds it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "error.h"
#include "os.h"
#include "posix/wine_registry.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::posix::ReadWineRegistryText;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class RealPrefix : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setupError_ = Prepare(); }

    void SetUp() override {
        if (!setupError_.empty()) FAIL() << setupError_;
    }

    static std::string prefix() { return QS_REGISTRY_TEST_PREFIX; }
    // Tells this run's values from those an earlier run left in the kept prefix.
    static std::string token() { return "run" + std::to_string(getpid()); }

private:
    // Runs one Wine command in the test prefix; "" when it worked, else what went wrong.
    static std::string Wine(const std::string& arguments) {
        const std::string log = prefix() + ".log";
        const std::string command = "WINEPREFIX=" + Quoted(prefix()) +
                                    " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 " +
                                    arguments + " </dev/null >" + Quoted(log) + " 2>&1";
        const int status = std::system(command.c_str());
        if (status == 0) return {};
        return "`" + arguments + "` failed (status " + std::to_string(status) + "):\n" + ReadFile(log);
    }

    static std::string Prepare() {
        if (!OnPath("wine") || !OnPath("wineboot") || !OnPath("wineserver"))
            return "Wine is not installed (wine, wineboot and wineserver must be on PATH; Debian "
                   "package 'wine'): this test checks the registry reader against files Wine writes.";

        // Two runs at once (ctest -j, a second build) must not set up the prefix together.
        const int lock = open((prefix() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) return "cannot lock " + prefix() + ".lock";
        std::string error = PrepareLocked();
        close(lock);
        return error;
    }

    static std::string PrepareLocked() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Made once and kept: a fresh prefix costs several seconds.
        if (!fs::exists(prefix() + "/system.reg", ec) || !fs::exists(prefix() + "/dosdevices/c:", ec)) {
            if (auto error = Wine("wineboot -i"); !error.empty()) return error;
        }
        const std::string key = Quoted("HKLM\\Software\\Tessandrel\\Quorvane\\1.0");
        const std::string only64 = Quoted("HKLM\\Software\\Tessandrel\\Quorvane64\\1.0");
        const std::vector<std::string> commands = {
            "wine reg add " + key + " /v AppPath /d " + Quoted("C:\\Games\\Quorvane-" + token() + "\\") +
                " /f /reg:32",
            "wine reg add " + key + " /v AppPath /d " + Quoted("D:\\Sixty Four-" + token() + "\\") + " /f /reg:64",
            "wine reg add " + only64 + " /v AppPath /d " + Quoted("C:\\Games\\Quorvane64-" + token() + "\\") +
                " /f /reg:64",
            "wine reg add " + key + " /v Build /t REG_DWORD /d 7 /f /reg:32",
        };
        for (const std::string& command : commands)
            if (auto error = Wine(command); !error.empty()) return error;
        // The wineserver writes system.reg when it exits.
        return Wine("wineserver -w");
    }

    static inline std::string setupError_;
};

constexpr char kKey[] = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";

TEST_F(RealPrefix, ThirtyTwoBitViewWinsAndMapsToDriveC) {
    EXPECT_EQ(ReadWineRegistryText(prefix(), kKey, "AppPath"), "C:\\Games\\Quorvane-" + token() + "\\");
    // The launcher's value, through the drive links Wine made.
    ScopedEnv env("WINEPREFIX", prefix());
    platform::Os& os = platform::NativeOs();
    EXPECT_EQ(os.ReadRegistryString(kKey, "AppPath"), prefix() + "/drive_c/Games/Quorvane-" + token() + "/");
    EXPECT_EQ(os.ReadRegistryString("software\\TESSANDREL\\quorvane\\1.0", "APPPATH"),
              prefix() + "/drive_c/Games/Quorvane-" + token() + "/");
}

TEST_F(RealPrefix, SixtyFourBitViewWhenTheThirtyTwoBitHasNone) {
    EXPECT_EQ(ReadWineRegistryText(prefix(), "SOFTWARE\\Tessandrel\\Quorvane64\\1.0", "AppPath"),
              "C:\\Games\\Quorvane64-" + token() + "\\");
}

TEST_F(RealPrefix, NumberIsNoString) {
    try {
        ReadWineRegistryText(prefix(), kKey, "Build");
        ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Build'");
    }
    EXPECT_EQ(ReadWineRegistryText(prefix(), kKey, "Missing"), "");
    EXPECT_EQ(ReadWineRegistryText(prefix(), "SOFTWARE\\Tessandrel\\Missing", "AppPath"), "");
}

}  // namespace
}  // namespace qs::test
