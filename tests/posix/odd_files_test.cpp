// Files that are no regular file where the launcher reads: a FIFO, which
// would block open(2) for good, and a link to /dev/zero, which never ends.
// Each read runs in a child under an alarm, so that a hang fails the test
// instead of holding the suite.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fake_prefix.h"
#include "os.h"
#include "posix/ini_file.h"
#include "posix/small_file.h"
#include "posix/wine_registry.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

// Far beyond any read of a small file; only a read that hangs reaches it.
constexpr unsigned kWatchdogSeconds = 20;

// What `work` gives, run in a child that an alarm ends; "hung" when it did not end.
std::string Unhung(const std::function<std::string()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        alarm(kWatchdogSeconds);
        const std::string text = work();
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "hung";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + std::to_string(status);
    return text;
}

// The two kinds of odd file, made at `path`.
struct Odd {
    const char* name;
    std::function<void(const std::string&)> make;
};
const Odd kOdd[] = {
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"a link to /dev/zero", [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
};

TEST(OddFiles, RegistryOfThePrefixIsSkipped) {
    for (const Odd& odd : kOdd) {
        SCOPED_TRACE(odd.name);
        FakePrefix prefix;
        odd.make(prefix / "system.reg");
        EXPECT_EQ(Unhung([&] { return "read:" + platform::posix::ReadWineRegistryText(prefix.path(), "Software\\Tessandrel\\Quorvane\\1.0", "AppPath"); }),
                  "read:");
        // As the start reads it: the prefix from WINEPREFIX, then the tools' prefixes.
        const ScopedEnv wineprefix("WINEPREFIX", prefix.path());
        TempFolder home;
        const ScopedEnv homeEnv("HOME", home.path());
        EXPECT_EQ(Unhung([&] {
                      platform::Os& os = platform::NativeOs();
                      return "read:" + os.ReadRegistryString("SOFTWARE\\Tessandrel\\Quorvane\\1.0", "AppPath") +
                             os.Wine()->FindRegistryStringElsewhere("SOFTWARE\\Tessandrel\\Quorvane\\1.0", "AppPath").value;
                  }),
                  "read:");
    }
}

TEST(OddFiles, IniFileReadsAsMissingKeysAndIsNotWritten) {
    for (const Odd& odd : kOdd) {
        SCOPED_TRACE(odd.name);
        TempFolder folder;
        const std::string ini = folder / "Dru.ini";
        odd.make(ini);
        namespace posix = platform::posix;
        EXPECT_EQ(Unhung([&] {
                      const platform::Os::IniContent whole = posix::ReadIniFile(ini);
                      const platform::Status written = posix::WriteIniKey(ini, "Druification", "Options_File_Name", "x");
                      return "key:" + posix::ReadIniKey(ini, "Druification", "Options_File_Name") +
                             " file:" + std::to_string(whole.status.code) +
                             " find:" + std::to_string(static_cast<int>(posix::FindIniKey(ini, "Druification", "Options_File_Name"))) +
                             " write:" + std::to_string(written.code);
                  }),
                  "key: file:" + std::to_string(EINVAL) + " find:" +
                      std::to_string(static_cast<int>(platform::Os::IniKey::kNoSection)) +
                      " write:" + std::to_string(EINVAL));
        struct stat st {};
        ASSERT_EQ(lstat(ini.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << "left as it was, not replaced by a file";
    }
}

TEST(OddFiles, SmallFileBound) {
    TempFolder folder;
    WriteFile(folder / "big", std::string(100, 'x'));
    WriteFile(folder / "fits", "abc");
    namespace posix = platform::posix;
    EXPECT_EQ(posix::ReadSmallFile(folder / "fits", 3).value_or("none"), "abc");
    errno = 0;
    EXPECT_FALSE(posix::ReadSmallFile(folder / "big", 99));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_FALSE(posix::ReadSmallFile(folder.path(), 99));
    EXPECT_EQ(errno, EISDIR);
}

}  // namespace
}  // namespace qs::test
