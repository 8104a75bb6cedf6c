// The Linux log: where the XDG rules put it, kept bounded, the player's alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "log_text.h"
#include "posix/log_file.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::posix::AppendToLog;
using platform::posix::LogFilePath;

TEST(LogFile, LivesWhereTheXdgRulesKeepState) {
    struct Case {
        const char* stateHome;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {nullptr, "/home/me", "/home/me/.local/state/quorvane-shell/quorvane-shell.log"},
        {"", "/home/me", "/home/me/.local/state/quorvane-shell/quorvane-shell.log"},
        {"/var/state/me/", "/home/me", "/var/state/me/quorvane-shell/quorvane-shell.log"},
        // Only an absolute path counts.
        {"state", "/home/me", "/home/me/.local/state/quorvane-shell/quorvane-shell.log"},
        {"/s", nullptr, "/s/quorvane-shell/quorvane-shell.log"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogFilePath(c.stateHome, c.home), c.path) << (c.stateHome ? c.stateHome : "(unset)");
}

class LogWrite : public ::testing::Test {
protected:
    TempFolder home;
    ScopedEnv homeEnv{"HOME", home.path()};
    std::string log = home / "state/quorvane-shell/quorvane-shell.log";
};

TEST_F(LogWrite, MakesItsFolderAndNamesTheHomeAsTilde) {
    ASSERT_TRUE(AppendToLog(log, "rename '" + home / "Games/Data" + "' -> '" + home / "Games/Data_Kel" + "'\n"));
    ASSERT_TRUE(AppendToLog(log, "second\n"));
    EXPECT_EQ(ReadFile(log), "rename '~/Games/Data' -> '~/Games/Data_Kel'\nsecond\n");
    struct stat st {};
    ASSERT_EQ(stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "no other user reads the player's paths";
    ASSERT_EQ(stat((home / "state/quorvane-shell").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(LogWrite, KeepsAboutTheLastMegabyteInOneOlderFile) {
    const std::string line(999, 'x');
    for (int i = 0; i < 1600; ++i) ASSERT_TRUE(AppendToLog(log, line + "\n"));
    const auto size = std::filesystem::file_size(log);
    const auto older = std::filesystem::file_size(platform::OlderLog(log));
    EXPECT_LE(size, static_cast<uintmax_t>(platform::kLogBytes / 2));
    EXPECT_LE(older, static_cast<uintmax_t>(platform::kLogBytes / 2));
    EXPECT_GE(size + older, static_cast<uintmax_t>(platform::kLogBytes / 2)) << "what was written last is kept";
    EXPECT_FALSE(Exists(log + ".2"));
    // The newest line ends the current file.
    ASSERT_TRUE(AppendToLog(log, "newest\n"));
    EXPECT_TRUE(ReadFile(log).ends_with(line + "\nnewest\n"));
}

TEST_F(LogWrite, ALinkInItsPlaceIsNotFollowed) {
    MakeFolder(home / "state/quorvane-shell");
    const std::string elsewhere = home / "elsewhere.txt";
    WriteFile(elsewhere, "keep\n");
    std::filesystem::create_symlink(elsewhere, log);
    EXPECT_FALSE(AppendToLog(log, "line\n"));
    EXPECT_EQ(ReadFile(elsewhere), "keep\n");
}

TEST_F(LogWrite, AnUnwritableFolderIsARefusalNotACrash) {
    WriteFile(home / "state", "a file where the folder would be");
    EXPECT_FALSE(AppendToLog(log, "line\n"));
    EXPECT_FALSE(AppendToLog("", "line\n"));
}

}  // namespace
}  // namespace qs::test
