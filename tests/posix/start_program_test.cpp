// Starting a game on Linux: stand-in programs (shell scripts) in a temporary
// game folder record where, how and with what they ran.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "fake_prefix.h"
#include "os.h"
#include "posix/start_program.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::posix::StartDetached;

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void WriteScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
    WriteFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), mode);
}

// Lines of a file a stand-in writes; waits for it, since the program runs on
// its own. Empty when it never comes.
std::vector<std::string> AwaitLines(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The program left no child of ours behind, running or as a zombie.
bool NoChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

std::string WithoutTrailingSlash(std::string path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

class StartProgram : public ::testing::Test {
protected:
    void SetUp() override { MakeFolder(game); }

    TempFolder temp;
    const std::string game = temp / "Game Folder/";  // a blank, as in "Program Files"
    const std::string record = temp / "record.txt";
};

// Records its folder, arguments, session, parent and open files, written in one piece.
std::string RecorderBody(const std::string& record) {
    // Looked at before the shell's own output goes to the record.
    return "stat=$(sed 's/.*) //' /proc/$$/stat)\n"
           "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
           "files=$(ls -l /proc/$$/fd/)\n"
           "{ pwd\n"
           "  echo \"args:$#:$*\"\n"
           "  echo \"$stat\" | cut -d' ' -f4\n"
           "  echo \"$stat\" | cut -d' ' -f2\n"
           "  echo \"$streams\"\n"
           "  echo \"$files\"\n"
           "} >" + Quoted(record + ".part") + "\n"
           "mv " + Quoted(record + ".part") + " " + Quoted(record) + "\n";
}

class RunsDetached : public StartProgram, public ::testing::WithParamInterface<bool> {};

TEST_P(RunsDetached, InTheWorkingFolderInItsOwnSession) {
    const bool trailingSlash = GetParam();
    WriteScript(game + "quorvane", RecorderBody(record));
    // A descriptor the launcher holds open must not reach the game.
    const std::string held = temp / "held-by-launcher";
    WriteFile(held, "");
    const int fd = open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);

    const bool started = static_cast<bool>(StartDetached(game + "quorvane", trailingSlash ? game : WithoutTrailingSlash(game)));
    close(fd);
    ASSERT_TRUE(started);
    EXPECT_TRUE(NoChildLeft());

    const std::vector<std::string> lines = AwaitLines(record);
    ASSERT_GE(lines.size(), 7u) << ReadFile(record);
    EXPECT_EQ(lines[0], WithoutTrailingSlash(game));
    EXPECT_EQ(lines[1], "args:0:");
    EXPECT_NE(lines[2], std::to_string(getsid(0))) << "same session as the launcher";
    EXPECT_NE(lines[3], std::to_string(getpid())) << "still the launcher's child";
    EXPECT_EQ(lines[4], "/dev/null");
    EXPECT_EQ(lines[5], "/dev/null");
    EXPECT_EQ(lines[6], "/dev/null");
    EXPECT_EQ(ReadFile(record).find(held), std::string::npos) << ReadFile(record);
}

INSTANTIATE_TEST_SUITE_P(WorkingFolder, RunsDetached, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithTrailingSlash" : "WithoutTrailingSlash"; });

TEST_F(StartProgram, ReturnsWhileTheProgramStillRuns) {
    const std::string started = temp / "started", release = temp / "release", finished = temp / "finished";
    // Waits (at most half a minute) for the test to let it finish.
    WriteScript(game + "quorvane",
                "touch " + Quoted(started) + "\n"
                "i=0\n"
                "while [ ! -e " + Quoted(release) + " ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
                "touch " + Quoted(finished) + "\n");

    ASSERT_TRUE(StartDetached(game + "quorvane", game));
    AwaitLines(started);
    EXPECT_TRUE(Exists(started));
    EXPECT_FALSE(Exists(finished)) << "the start waited for the program to end";
    EXPECT_TRUE(NoChildLeft());

    WriteFile(release, "");
    AwaitLines(finished);  // let it end before the folder goes
}

TEST_F(StartProgram, FailsWhenTheProgramCannotRun) {
    WriteScript(game + "not-executable", "touch " + Quoted(record) + "\n", 0644);
    WriteScript(game + "no-interpreter", "", 0755);
    WriteFile(game + "no-interpreter", "#!/nonexistent/sh\n");
    WriteScript(game + "quorvane", "exit 0\n");
    MakeFolder(game + "a-folder");

    struct Case {
        std::string program, workFolder, why;
    };
    for (const Case& c : std::vector<Case>{
             {game + "missing", game, "missing file"},
             {game + "not-executable", game, "no execute permission"},
             {game + "no-interpreter", game, "interpreter missing"},
             {game + "a-folder", game, "a folder"},
             {game + "quorvane", game + "missing-folder/", "working folder missing"},
             {"", game, "no program"},
         }) {
        EXPECT_FALSE(StartDetached(c.program, c.workFolder)) << c.why;
        EXPECT_TRUE(NoChildLeft()) << c.why;
    }
}

// Windows programs run through a stand-in `wine` first on PATH, which records
// its arguments, folder and prefix.
class WindowsProgram : public StartProgram {
protected:
    void SetUp() override {
        StartProgram::SetUp();
        MakeFolder(temp / "bin");
        WriteScript(temp / "bin/wine",
                    "{ pwd\n"
                    "  echo \"prefix:${WINEPREFIX-(unset)}\"\n"
                    "  for a in \"$@\"; do echo \"arg:$a\"; done\n"
                    "} >" + Quoted(record + ".part") + "\n"
                    "mv " + Quoted(record + ".part") + " " + Quoted(record) + "\n");
    }
    // An exe the kernel cannot run itself; no execute permission, as files copied from Windows often are.
    static void WriteExe(const std::string& path) {
        WriteFile(path, std::string("MZ\x90\0\3\0\0\0", 8) + std::string(120, '\0'));
        chmod(path.c_str(), 0644);
    }
    ScopedEnv path{"PATH", temp / "bin:/usr/bin:/bin"};
    ScopedEnv noChosenWine{"WINE", std::nullopt};
};

struct WineCase {
    const char* name;
    bool inPrefix;                                  // the game folder lies in a Wine prefix
    std::optional<std::string> launcherWineprefix;  // the launcher's own WINEPREFIX
    std::string expected;                           // "" for the prefix the game lies in
};

class ThroughWine : public WindowsProgram, public ::testing::WithParamInterface<WineCase> {};

TEST_P(ThroughWine, WithThePrefixHoldingTheGame) {
    const WineCase& c = GetParam();
    FakePrefix prefix;
    const std::string folder = c.inPrefix ? prefix / "drive_c/Games/Quorvane Dru/" : game;
    MakeFolder(folder);
    WriteExe(folder + "quorvanedru.exe");
    ScopedEnv wineprefix("WINEPREFIX", c.launcherWineprefix);

    ASSERT_TRUE(StartDetached(folder + "quorvanedru.exe", folder));
    const std::vector<std::string> lines = AwaitLines(record);
    ASSERT_EQ(lines.size(), 3u) << ReadFile(record);
    EXPECT_EQ(lines[0], WithoutTrailingSlash(folder));
    EXPECT_EQ(lines[1], "prefix:" + (c.expected.empty() ? prefix.path() : c.expected));
    EXPECT_EQ(lines[2], "arg:" + folder + "quorvanedru.exe");
    EXPECT_TRUE(NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, ThroughWine,
    ::testing::Values(WineCase{"GameInAPrefix", true, std::nullopt, ""},
                      WineCase{"GamePrefixOverridesTheLaunchers", true, "/elsewhere/.wine", ""},
                      WineCase{"OutsideAPrefixEnvironmentUntouched", false, "/elsewhere/.wine", "/elsewhere/.wine"},
                      WineCase{"OutsideAPrefixNoneSet", false, std::nullopt, "(unset)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Players keep Wine builds of their own: $WINE picks one; one that names no
// program starts nothing, never the next Wine in line. Unset or empty, wine
// from PATH runs the game.
struct ChosenWineCase {
    const char* name;
    std::optional<std::string> wine;  // $WINE; "@" stands for the test's temporary folder
    bool wineOnPath;
    std::string expected;  // the Wine that ran, "" for none
};

// Stand-in Wines that record which of them ran and what it was asked to run.
class StandInWines : public StartProgram {
protected:
    void Lay(bool wineOnPath) {
        MakeFolder(temp / "bin");
        MakeFolder(temp / "games-manager/wine-9/bin");
        MakeFolder(temp / "a-folder");
        if (wineOnPath) WriteWine(temp / "bin/wine");
        WriteWine(temp / "bin/wine-staging");
        WriteWine(temp / "games-manager/wine-9/bin/wine");
        WriteScript(temp / "not-executable", "", 0644);
        WriteFile(game + "quorvanedru.exe", std::string("MZ\x90\0", 4));
    }
    void WriteWine(const std::string& path) {
        WriteScript(path, "{ echo \"$0\"; echo \"$1\"; } >" + Quoted(record + ".part") + "\n"
                          "/bin/mv " + Quoted(record + ".part") + " " + Quoted(record) + "\n");
    }
    std::string Expand(const std::string& text) const {
        const size_t at = text.find('@');
        return at == std::string::npos ? text : text.substr(0, at) + temp.path() + text.substr(at + 1);
    }
    // Started with `folder` as the launcher's working folder.
    bool StartFrom(const std::string& folder, const std::string& program = {}) {
        char here[PATH_MAX];
        if (!getcwd(here, sizeof here) || chdir(folder.c_str()) != 0) return false;
        const bool started = static_cast<bool>(StartDetached(program.empty() ? game + "quorvanedru.exe" : program, game));
        EXPECT_EQ(chdir(here), 0);
        return started;
    }
    // Only the test's own Wines: the machine's may be installed.
    ScopedEnv path{"PATH", temp / "bin"};
    ScopedEnv noChosenWine{"WINE", std::nullopt};
};

class ChosenWine : public StandInWines, public ::testing::WithParamInterface<ChosenWineCase> {
protected:
    void SetUp() override {
        StandInWines::SetUp();
        Lay(GetParam().wineOnPath);
    }
};

TEST_P(ChosenWine, RunsTheGame) {
    const ChosenWineCase& c = GetParam();
    ScopedEnv wine("WINE", c.wine ? std::optional<std::string>(Expand(*c.wine)) : std::nullopt);
    // A relative $WINE counts from where the launcher was started, not from the game folder.
    const bool started = StartFrom(temp.path());

    EXPECT_EQ(started, !c.expected.empty());
    EXPECT_TRUE(NoChildLeft());
    if (c.expected.empty()) return;
    const std::vector<std::string> lines = AwaitLines(record);
    ASSERT_EQ(lines.size(), 2u) << ReadFile(record);
    EXPECT_EQ(lines[0], Expand(c.expected));
    EXPECT_EQ(lines[1], game + "quorvanedru.exe");
}

INSTANTIATE_TEST_SUITE_P(
    WineVariable, ChosenWine,
    ::testing::Values(
        ChosenWineCase{"Unset", std::nullopt, true, "@bin/wine"},
        ChosenWineCase{"Empty", "", true, "@bin/wine"},
        ChosenWineCase{"AbsolutePath", "@games-manager/wine-9/bin/wine", true, "@games-manager/wine-9/bin/wine"},
        ChosenWineCase{"AbsolutePathWithoutWineOnPath", "@games-manager/wine-9/bin/wine", false,
                       "@games-manager/wine-9/bin/wine"},
        ChosenWineCase{"RelativePath", "games-manager/wine-9/bin/wine", true, "@games-manager/wine-9/bin/wine"},
        ChosenWineCase{"NameOnPath", "wine-staging", true, "@bin/wine-staging"},
        ChosenWineCase{"NameNotOnPath", "wine-missing", true, ""},
        ChosenWineCase{"MissingPath", "@games-manager/wine-8/bin/wine", true, ""},
        ChosenWineCase{"NotExecutable", "@not-executable", true, ""},
        ChosenWineCase{"AFolder", "@a-folder", true, ""},
        ChosenWineCase{"NoneUsableAndNoWineOnPath", "wine-missing", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The Wine the settings name ([Paths] Wine) serves a desktop shortcut that
// sets no environment: the environment's WINE first, then the setting, then
// PATH; a choice that names nothing starts nothing ("" expected).
TEST_F(StandInWines, SettingsWineComesAfterTheEnvironmentsAndBeforePath) {
    Lay(true);
    struct Case {
        const char* name;
        std::optional<std::string> wine;  // $WINE; "@" stands for the test's temporary folder
        std::string setting;
        std::string expected;
    } const cases[] = {
        {"SettingAlone", std::nullopt, "@games-manager/wine-9/bin/wine", "@games-manager/wine-9/bin/wine"},
        {"SettingByNameOnPath", std::nullopt, "wine-staging", "@bin/wine-staging"},
        {"EnvironmentFirst", "wine-staging", "@games-manager/wine-9/bin/wine", "@bin/wine-staging"},
        {"EnvironmentNamingNothing", "wine-missing", "@games-manager/wine-9/bin/wine", ""},
        {"SettingNamingNothing", std::nullopt, "@games-manager/wine-8/bin/wine", ""},
        {"NoSetting", std::nullopt, "", "@bin/wine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv wine("WINE", c.wine ? std::optional<std::string>(Expand(*c.wine)) : std::nullopt);
        platform::posix::ChooseWine(Expand(c.setting));
        std::remove(record.c_str());
        const bool started = StartFrom(temp.path());
        platform::posix::ChooseWine("");
        EXPECT_EQ(started, !c.expected.empty());
        if (!started) continue;
        const std::vector<std::string> lines = AwaitLines(record);
        ASSERT_EQ(lines.size(), 2u) << ReadFile(record);
        EXPECT_EQ(lines[0], Expand(c.expected));
    }
}

// An empty PATH entry is the folder the launcher runs in, not the game's.
TEST_F(StandInWines, FoundThroughAnEmptyPathEntryRunsFromTheLaunchersFolder) {
    Lay(true);
    ScopedEnv path("PATH", ":/nonexistent");
    ASSERT_TRUE(StartFrom(temp / "bin"));
    const std::vector<std::string> lines = AwaitLines(record);
    ASSERT_EQ(lines.size(), 2u) << ReadFile(record);
    EXPECT_EQ(lines[0], temp / "bin/./wine");
}

// Before anything moves, the launch asks what a program needs and lacks:
// only the Wine the start would not find, named as the player set it.
TEST_F(StandInWines, MissingRunnerIsTheWineTheStartWouldNotFind) {
    WriteFile(game + "native.sh", "#!/bin/sh\n");
    chmod((game + "native.sh").c_str(), 0755);
    struct Case {
        const char* name;
        std::optional<std::string> wine;  // "@" stands for the test's temporary folder
        bool wineOnPath;
        std::string program;  // in the game folder
        std::string missing;
    } const cases[] = {
        {"WineOnPath", std::nullopt, true, "quorvanedru.exe", ""},
        {"NoWine", std::nullopt, false, "quorvanedru.exe", "wine"},
        {"EmptyWineVariable", "", false, "quorvanedru.exe", "wine"},
        {"ChosenWineFound", "@games-manager/wine-9/bin/wine", false, "quorvanedru.exe", ""},
        {"ChosenNameOnPath", "wine-staging", false, "quorvanedru.exe", ""},
        {"ChosenWineMissing", "@games-manager/wine-8/bin/wine", false, "quorvanedru.exe",
         "@games-manager/wine-8/bin/wine"},
        {"ChosenNameMissing", "wine-missing", false, "quorvanedru.exe", "wine-missing"},
        // The choice is missing: wine from PATH is no stand-in for it.
        {"ChosenWineMissingButWineOnPath", "wine-missing", true, "quorvanedru.exe", "wine-missing"},
        {"NativeProgramNeedsNoWine", std::nullopt, false, "native.sh", ""},
        // A missing program is the start's to report, by its own name.
        {"ProgramMissing", std::nullopt, false, "quorvanepav.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(temp / "bin");
        Lay(c.wineOnPath);
        ScopedEnv wine("WINE", c.wine ? std::optional<std::string>(Expand(*c.wine)) : std::nullopt);
        EXPECT_EQ(platform::NativeOs().Wine()->MissingRunner(game + c.program), Expand(c.missing));
        EXPECT_EQ(StartFrom(temp.path(), game + c.program), c.missing.empty() && c.program != "quorvanepav.exe");
    }
    // The program is found as Wine finds it, in any case.
    std::filesystem::remove_all(temp / "bin");
    Lay(false);
    EXPECT_EQ(platform::NativeOs().Wine()->MissingRunner(game + "QuorvaneDru.EXE"), "wine");
}

TEST_F(WindowsProgram, FailsWithoutWine) {
    WriteExe(game + "quorvane.exe");
    MakeFolder(temp / "empty-bin");
    ScopedEnv noWine("PATH", temp / "empty-bin");
    EXPECT_FALSE(StartDetached(game + "quorvane.exe", game));
    EXPECT_TRUE(NoChildLeft());
}

// Wine that gives up at once says why on its standard error: the start
// that failed gives the end of it, for the log.
TEST_F(WindowsProgram, WineThatEndsAtOnceGivesWhatItPrinted) {
    WriteExe(game + "quorvane.exe");
    WriteScript(temp / "bin/wine",
                "i=0\n"
                "while [ $i -lt 400 ]; do echo \"fixme:early line $i\" >&2; i=$((i+1)); done\n"
                "echo \"wine: Bad EXE format for $1.\" >&2\n"
                "exit 53\n");
    const platform::Status start = StartDetached(game + "quorvane.exe", game);
    const std::string& printed = start.printed;
    EXPECT_FALSE(start);
    EXPECT_EQ(start.exitCode, 53);
    EXPECT_EQ(start.reason, "") << "no errno: it ended";
    // Its end, from the start of a line, not all 16 KB.
    EXPECT_TRUE(printed.ends_with("wine: Bad EXE format for " + game + "quorvane.exe.\n")) << printed;
    EXPECT_TRUE(printed.starts_with("fixme:early line ")) << printed;
    EXPECT_LE(printed.size(), 2048u);
    EXPECT_TRUE(NoChildLeft());
}

// The watch for an early end is waited for with the caller's call between
// steps (a click's window kept painted), and the end is told as without it.
TEST_F(WindowsProgram, WatchCallsTheCallerWhileWaiting) {
    WriteExe(game + "quorvane.exe");
    WriteScript(temp / "bin/wine", "sleep 0.3\nexit 3\n");
    int calls = 0;
    const platform::Status start = StartDetached(game + "quorvane.exe", game, [&calls] { ++calls; });
    EXPECT_FALSE(start);
    EXPECT_EQ(start.exitCode, 3);
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(NoChildLeft());
}

// Once the watch is over, Wine's output goes nowhere, as it went to
// /dev/null before: a game printing for hours neither fills memory nor is
// killed for a reader that went away.
TEST_F(WindowsProgram, WineThatRunsOnIsNotHeldByItsOutput) {
    WriteExe(game + "quorvane.exe");
    const std::string done = temp / "printed-on";
    WriteScript(temp / "bin/wine",
                "i=0\n"
                "while [ $i -lt 30 ]; do echo \"fixme:line $i\" >&2; sleep 0.1; i=$((i+1)); done\n"
                "head -c 600000 /dev/zero >&2\n"
                "echo \"fixme:after\" >&2; echo $? >" + Quoted(done) + "\n");
    const platform::Status start = StartDetached(game + "quorvane.exe", game);
    ASSERT_TRUE(start);
    EXPECT_EQ(start.printed, "");
    const std::vector<std::string> lines = AwaitLines(done);
    ASSERT_EQ(lines.size(), 1u) << "Wine did not live to the end of its output";
    EXPECT_NE(lines[0], "0") << "its later writes are refused, not kept";
}

}  // namespace
}  // namespace qs::test
