// The working folder a Windows program started through Wine really gets: the
// Windows path Wine gives a Linux folder, and the longest one it starts a
// program in, checked against real Wine.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "fake_prefix.h"
#include "posix/start_program.h"
#include "posix/wine_work_folder.h"
#include "scoped_env.h"
#include "temp_folder.h"
#include "text.h"

namespace qs::test {
namespace {

using platform::posix::FitsWineWorkFolder;
using platform::posix::kLongestWorkFolder;
using platform::Utf16Length;
using platform::posix::WineWindowsPath;

// A folder under `driveRoot` (the Linux folder of a drive's root) whose Windows
// path, "X:\" and the names below, is `length` UTF-16 units long; the names
// are made of `fill` (one unit, any number of bytes) after `lead`.
std::string FolderOfLength(const std::string& driveRoot, size_t length, const std::string& fill,
                           const std::string& lead) {
    std::string path = driveRoot + "/" + lead;
    size_t units = 3 + lead.size();
    MakeFolder(path);
    constexpr size_t kNameUnits = 100;  // 200 bytes of Cyrillic: under a name's 255
    while (units < length) {
        const size_t name = std::min(kNameUnits, length - units - 1);
        if (name == 0) {  // one unit left: no room for a separator and a name; lengthen the last name
            path += fill;
            ++units;
            break;
        }
        path += "/";
        for (size_t i = 0; i < name; ++i) path += fill;
        units += 1 + name;
    }
    std::filesystem::create_directories(path);
    return path;
}

TEST(WineWindowsPath, TheDeepestDriveRootHoldingTheFolderWins) {
    FakePrefix prefix;
    MakeFolder(prefix / "drive_c/Games");
    MakeFolder(prefix / "drive_c/Games/Quorvane");
    MakeFolder(prefix.outside("deep"));
    MakeFolder(prefix.outside("deep/Q"));
    prefix.Link("dosdevices/z:", "/");
    prefix.Link("dosdevices/e:", prefix.outside("deep"));
    prefix.Link("dosdevices/d:", prefix.outside("deep"));  // same root: the first letter wins
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix / "drive_c/Games/Quorvane/"), "C:\\Games\\Quorvane");
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix / "drive_c"), "C:\\");
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix.outside("deep/Q")), "D:\\Q");
    std::string viaRoot = "Z:" + prefix.outside("");
    viaRoot.pop_back();
    for (char& c : viaRoot)
        if (c == '/') c = '\\';
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix.outside("")), viaRoot);
    // Reached through a link: Wine sees the folder the link leads to.
    ASSERT_EQ(symlink((prefix / "drive_c/Games").c_str(), prefix.outside("games-link").c_str()), 0);
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix.outside("games-link/Quorvane")), "C:\\Games\\Quorvane");
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix.outside("missing")), "");
}

TEST(WineWindowsPath, NoDriveGivesTheUnixFormAndNoPrefixYetGivesZ) {
    FakePrefix prefix;  // C: alone
    MakeFolder(prefix.outside("Q"));
    std::string unixForm = "\\\\?\\unix" + prefix.outside("Q");
    for (char& c : unixForm)
        if (c == '/') c = '\\';
    EXPECT_EQ(WineWindowsPath(prefix.path(), prefix.outside("Q")), unixForm);
    std::string z = "Z:" + prefix.outside("Q");
    for (char& c : z)
        if (c == '/') c = '\\';
    EXPECT_EQ(WineWindowsPath(prefix.outside("not-made-yet"), prefix.outside("Q")), z);
}


struct Boundary {
    const char* name;
    size_t length;
    const char* fill;
};
const Boundary kBoundaries[] = {
    {"Longest", kLongestWorkFolder, "a"},
    {"OneMore", kLongestWorkFolder + 1, "a"},
    {"LongestCyrillic", kLongestWorkFolder, "ж"},  // more bytes than units
    {"OneMoreCyrillic", kLongestWorkFolder + 1, "ж"},
};

TEST(FitsWineWorkFolder, UpToTheLongestInThePrefixHoldingTheFolder) {
    for (const Boundary& b : kBoundaries) {
        SCOPED_TRACE(b.name);
        FakePrefix prefix;
        const std::string folder = FolderOfLength(prefix / "drive_c", b.length, b.fill, "Q");
        ASSERT_EQ(Utf16Length(WineWindowsPath(prefix.path(), folder)), b.length);
        EXPECT_EQ(FitsWineWorkFolder(folder), b.length <= kLongestWorkFolder);
        EXPECT_EQ(FitsWineWorkFolder(folder + "/"), b.length <= kLongestWorkFolder);
    }
    EXPECT_TRUE(FitsWineWorkFolder("/no/such/folder/")) << "the start itself tells what is wrong";
}

// Real Wine, in a prefix kept in the build folder: a stand-in notes the
// folder it runs in ("standin-ran.txt" there), which is C:\windows when Wine
// could not use the folder asked for.
class RealWine : public ::testing::Test {
protected:
    static std::string prefixPath() { return QS_WORK_FOLDER_TEST_PREFIX; }

    static void SetUpTestSuite() {
        if (std::system("command -v wine >/dev/null 2>&1 && command -v wineserver >/dev/null 2>&1") != 0) {
            setupError_ = "Wine is not installed (Debian package 'wine')";
            return;
        }
        if (!std::filesystem::exists(QS_WINDOWS_STANDIN_EXE)) {
            setupError_ = "the Windows stand-in was not built (needs x86_64-w64-mingw32-gcc)";
            return;
        }
        const int lock = open((prefixPath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) {
            setupError_ = "cannot lock " + prefixPath() + ".lock";
            return;
        }
        if (!std::filesystem::exists(prefixPath() + "/dosdevices/c:") && Shell("wineboot -i") != 0)
            setupError_ = "wineboot -i failed for " + prefixPath();
        close(lock);
    }
    static void TearDownTestSuite() { Shell("wineserver -k"); }

    void SetUp() override {
        if (!setupError_.empty()) GTEST_FAIL() << setupError_;
    }

    static int Shell(const std::string& command) {
        const std::string line = "WINEPREFIX='" + prefixPath() +
                                 "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 " + command +
                                 " </dev/null >/dev/null 2>&1";
        return std::system(line.c_str());
    }

    static inline std::string setupError_;
    ScopedEnv debug_{"WINEDEBUG", "-all"};
    ScopedEnv overrides_{"WINEDLLOVERRIDES", "mscoree,mshtml="};
};

TEST_F(RealWine, StartsTheProgramInTheFolderExactlyWhenItFits) {
    const std::string lead = "wf-" + std::to_string(getpid());
    const std::string elsewhere = prefixPath() + "/drive_c/windows/standin-ran.txt";
    for (const Boundary& b : kBoundaries) {
        SCOPED_TRACE(b.name);
        std::filesystem::remove_all(prefixPath() + "/drive_c/" + lead);
        std::filesystem::remove(elsewhere);
        const std::string folder = FolderOfLength(prefixPath() + "/drive_c", b.length, b.fill, lead);
        std::filesystem::copy_file(QS_WINDOWS_STANDIN_EXE, folder + "/standin.exe");
        const bool fits = FitsWineWorkFolder(folder + "/");
        EXPECT_EQ(fits, b.length <= kLongestWorkFolder);

        ASSERT_TRUE(platform::posix::StartDetached(folder + "/standin.exe", folder + "/"));
        const std::string here = folder + "/standin-ran.txt";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!Exists(here) && !Exists(elsewhere) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(Exists(here), fits);
        EXPECT_EQ(Exists(elsewhere), !fits);
    }
    std::filesystem::remove_all(prefixPath() + "/drive_c/" + lead);
    std::filesystem::remove(elsewhere);
}

}  // namespace
}  // namespace qs::test
