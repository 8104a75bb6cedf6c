// Whether a program the player picked is a Wine: stand-ins that answer, or
// don't, as Wine's "--version" does, in a temporary folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "posix/wine_check.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::posix::CheckWine;

void WriteProgram(const std::string& path, const std::string& body, mode_t mode = 0755) {
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), mode);
}

TEST(WineCheck, TakesOnlyAWine) {
    TempFolder folder;
    WriteProgram(folder / "wine-9", "echo wine-9.0\n");
    WriteProgram(folder / "staging", "echo 'wine-8.21 (Staging)'\n");
    WriteProgram(folder / "not-wine", "echo 'GNU bash, version 5.2'\n");
    WriteProgram(folder / "silent", "exit 0\n");
    WriteProgram(folder / "not-runnable", "echo wine-9.0\n", 0644);
    std::filesystem::create_directories(folder / "a-folder");
    // An install's own wine, however its --version fares (a 32-bit one
    // missing its libraries, say), beside the install's wineserver.
    std::filesystem::create_directories(folder / "install/bin");
    WriteProgram(folder / "install/bin/wine", "exit 1\n");
    WriteProgram(folder / "install/bin/wineserver", "exit 0\n");
    std::filesystem::create_directories(folder / "lonely");
    WriteProgram(folder / "lonely/wine", "exit 1\n");

    const struct {
        std::string program;
        bool wine;
        bool reasonGiven;  // refused for the system's reason, not as no Wine
    } cases[] = {
        {folder / "wine-9", true, false},
        {folder / "staging", true, false},
        {folder / "install/bin/wine", true, false},
        {folder / "not-wine", false, false},
        {folder / "silent", false, false},
        {folder / "lonely/wine", false, false},
        {folder / "not-runnable", false, true},
        {folder / "a-folder", false, true},
        {folder / "missing", false, true},
    };
    for (const auto& c : cases) {
        const platform::Status checked = CheckWine(c.program);
        EXPECT_EQ(static_cast<bool>(checked), c.wine) << c.program;
        if (!c.wine) {
            EXPECT_EQ(!checked.reason.empty(), c.reasonGiven) << c.program << ": " << checked.reason;
        }
    }
}

// A wrapper slow to answer is waited for with the caller's call between
// steps (a click's window kept painted), and taken all the same.
TEST(WineCheck, CallsTheCallerWhileWaitingForTheAnswer) {
    TempFolder folder;
    WriteProgram(folder / "slow-wine", "sleep 0.3\necho wine-9.0\n");
    int calls = 0;
    EXPECT_TRUE(CheckWine(folder / "slow-wine", [&calls] { ++calls; }));
    EXPECT_GT(calls, 0);
}

// The Wine that players have, where this machine has one.
TEST(WineCheck, TakesTheSystemsWine) {
    if (!std::filesystem::exists("/usr/bin/wine")) GTEST_SKIP() << "no /usr/bin/wine here";
    EXPECT_TRUE(CheckWine("/usr/bin/wine"));
    // Debian's name for it, with no wineserver beside it: its answer tells.
    if (std::filesystem::exists("/usr/bin/wine-stable")) {
        EXPECT_TRUE(CheckWine("/usr/bin/wine-stable"));
    }
}

}  // namespace
}  // namespace qs::test
