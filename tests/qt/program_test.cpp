// The built Linux launcher, copied beside its settings and started as a
// shortcut starts it: its command line, and a launch that opens no display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "game_fixture.h"
#include "running_stand_in.h"
#include "settings.h"
#include "stand_in.h"
#include "texts.h"

extern char** environ;

namespace qs::test {
namespace {

struct Outcome {
    bool ended = false;  // false: still running when the wait ran out (then killed)
    int status = -1;     // exit status when it ended normally
    std::string out, err;
};

// Runs the program with `args`; `env` overrides the environment (an empty
// value removes the variable). Waits `limit` for it to end.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, std::chrono::milliseconds limit,
               const std::string& workFolder) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty()) environment.push_back(name + "=" + value);

    const std::string outPath = workFolder + "/out.txt", errPath = workFolder + "/err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    Outcome run;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) return run;
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.out = ReadFile(outPath);
            run.err = ReadFile(errPath);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.ended = true;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

// No display to be had: a program that opens one fails at once.
const std::map<std::string, std::string> kNoDisplay{
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}};

class ProgramTest : public GameFixture {
protected:
    ProgramTest() {
        std::filesystem::copy_file(QS_SHELL_BINARY, shell);
        std::filesystem::permissions(shell, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }
    Outcome Start(const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = kNoDisplay,
              std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return RunProgram(shell, args, env, limit, elsewhere.path());
    }
    void ExpectNothingMoved() {
        EXPECT_EQ(FolderNames(game.path()),
                  (std::vector<std::string>{"Data", "Data_Dru", "Data_Pav", "quorvane.exe", "quorvanedru.exe",
                                            "quorvanepav.exe"}));
        EXPECT_EQ(Owner("Data"), "Kel");
    }

    TempFolder elsewhere;  // the working folder: nothing may be looked for there
    std::string shell = launcher / "quorvane-shell";
};

TEST_F(ProgramTest, CommandLineAsTheTableSays) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // the start of standard output
        std::string err;  // a piece of standard error
    };
    const std::string usage = "Использование: quorvane-shell [--launch Kel|Dru|Pav]\n";
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"--version"}, 0, "quorvane-shell 1.1.0.0\n", ""},
        {{"-platform", "offscreen", "--version"}, 0, "quorvane-shell 1.1.0.0\n", ""},
        {{"--launch", "Dru", "--help"}, 0, usage, ""},
        {{"--launch"}, 2, "", "нужен код издания"},
        {{"--launch", "Foo"}, 2, "", "'Foo'"},
        {{"/launch", "Dru"}, 2, "", "'/launch'"},
        {{"--bogus"}, 2, "", "'--bogus'"},
        {{"--launch", "Dru", "extra"}, 2, "", "'extra'"},
        {{"--status", "--launch", "Dru"}, 2, "", "--status"},
    };
    // A fresh settings file: anything the program seeded would show.
    WriteFile(settingsPath(), "");
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        SCOPED_TRACE(shown);
        const Outcome run = Start(c.args);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
        if (c.status == 0) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err.rfind("quorvane-shell: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(usage), std::string::npos) << "the usage follows the error";
        }
        EXPECT_EQ(ReadFile(settingsPath()), "") << "nothing seeded";
        ExpectNothingMoved();
        EXPECT_FALSE(Exists(game / "standin-ran.txt"));
    }
}

// The usage and its errors in the session's language: Russian in a Russian
// session or where none is set, English in any other.
TEST_F(ProgramTest, SpeaksTheSessionsLanguage) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* usage;
    };
    const char* russian = "Использование: quorvane-shell";
    const char* english = "Usage: quorvane-shell";
    const Case cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, russian},
        {{{"LANG", "C"}}, russian},
        {{{"LANG", ""}}, russian},
        {{{"LANG", "en_US.UTF-8"}}, english},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, english},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ru"}}, russian},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> env = kNoDisplay;
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env[name] = "";
        for (const auto& [name, value] : c.env) env[name] = value;
        const Outcome run = Start({"--bogus"}, env);
        SCOPED_TRACE(run.err);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.usage), std::string::npos);
        if (c.usage == english) {
            for (unsigned char ch : run.err) EXPECT_LT(ch, 0x80) << "no Cyrillic";
            EXPECT_NE(run.err.find("Unknown option '--bogus'."), std::string::npos);
        }
    }
}

TEST_F(ProgramTest, LaunchSwitchesWritesAndStartsWithoutADisplay) {
    const Outcome run = Start({"--launch", "dru"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << "a display was asked for, or the launch stopped: " << run.err;

    const std::string record = game / "standin-ran.txt";
    for (int i = 0; i < 250 && !Exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Exists(record)) << "Dru's stand-in never ran";
    std::istringstream ran(ReadFile(record));
    std::string folder, program;
    std::getline(ran, folder);
    std::getline(ran, program);
    EXPECT_EQ(StandInWorkFolder(folder), game.path());
    EXPECT_EQ(program, game / "quorvanedru.exe");

    ExpectDruActiveWithDefaultOptions();
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
}

TEST_F(ProgramTest, LaunchOfAMissingEditionOpensTheWindowAndMovesNothing) {
    ASSERT_TRUE(std::filesystem::remove(game / "quorvane.exe"));
    // Without a display the window can't open: the program fails where it would.
    const Outcome headless = Start({"--launch", "Kel"});
    ASSERT_TRUE(headless.ended);
    EXPECT_NE(headless.status, 0);

    const Outcome windowed = Start({"--launch", "Kel"}, {{"QT_QPA_PLATFORM", "offscreen"}}, std::chrono::seconds(2));
    EXPECT_FALSE(windowed.ended) << "the window stays open: " << windowed.err;
    EXPECT_FALSE(Exists(game / "standin-ran.txt"));
    EXPECT_FALSE(Exists(game / "Dru.ini"));
    EXPECT_TRUE(os.renames.empty());
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"Data", "Data_Dru", "Data_Pav", "quorvanedru.exe",
                                                                  "quorvanepav.exe"}));
    EXPECT_EQ(Owner("Data"), "Kel");
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// With no WINEPREFIX and no ~/.wine, a game installed through Lutris (in
// ~/Games/<name>) is found at the first start, and a shortcut's launch runs
// it in that prefix.
TEST_F(ProgramTest, GameInALutrisPrefixIsFoundAndStartedInIt) {
    TempFolder home;
    const std::string prefix = home / "Games/quorvane";
    const std::string folder = prefix + "/drive_c/Games/Quorvane/";
    MakeFolder(folder);
    MakeFolder(prefix + "/dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    WriteFile(prefix + "/system.reg",
              "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
              "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n"
              "\"AppPath\"=\"C:\\\\Games\\\\Quorvane\\\\\"\n");
    for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"})
        // The headers of a Windows program (its DOS header pointing at "PE"): no damaged file.
        WriteFile(folder + exe, "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8));
    for (const char* data : {"Data", "Data_Dru", "Data_Pav"}) MakeFolder(folder + data);
    // A stand-in Wine that answers as one and notes the prefix it was given and what it runs.
    const std::string record = home / "wine-ran.txt";
    const std::string wine = home / "wine";
    WriteFile(wine, "#!/bin/sh\n[ \"$1\" = --version ] && { echo wine-9.0; exit 0; }\n"
                    "{ echo \"$WINEPREFIX\"; echo \"$1\"; } >'" + record + ".part'\nmv '" + record +
                        ".part' '" + record + "'\n");
    std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
    WriteFile(settingsPath(), "[Paths]\nAppPath=\n");

    std::map<std::string, std::string> env = kNoDisplay;
    env.insert({{"HOME", home.path()}, {"WINEPREFIX", ""}, {"WINE", wine}, {"XDG_CONFIG_HOME", ""}});
    const Outcome run = Start({"--launch", "Kel"}, env);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(setting("Paths", "AppPath"), folder);
    for (int i = 0; i < 250 && !Exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Exists(record)) << "the edition never started";
    std::istringstream ran(ReadFile(record));
    std::string given, program;
    std::getline(ran, given);
    std::getline(ran, program);
    EXPECT_EQ(given, prefix);
    EXPECT_EQ(program, folder + "quorvane.exe");
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// What a script reads: the state as JSON, a status it can act on, the log.
class ScriptedProgram : public ProgramTest {
protected:
    // The log goes to the test's own state folder, never the player's.
    std::map<std::string, std::string> Env(std::map<std::string, std::string> more = {}) {
        std::map<std::string, std::string> env = kNoDisplay;
        env["XDG_STATE_HOME"] = state.path();
        env["LANG"] = "en_US.UTF-8";
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env[name] = "";
        for (auto& [name, value] : more) env[name] = value;
        return env;
    }
    std::string Log() { return ReadFile(state / "quorvane-shell/quorvane-shell.log"); }
    // The data as it was, whatever the launch's lock left beside it.
    void ExpectDataAsBefore() {
        EXPECT_EQ(Owner("Data"), "Kel");
        EXPECT_EQ(Owner("Data_Dru"), "Dru");
        EXPECT_EQ(Owner("Data_Pav"), "Pav");
        EXPECT_FALSE(Exists(game / "Data_Kel"));
    }
    TempFolder state;
};

TEST_F(ScriptedProgram, StatusPrintsTheStateAsJsonWithoutADisplay) {
    // A settings file as a first start finds it: nothing but the game folder.
    WriteFile(settingsPath(), "[Paths]\nAppPath=" + game.path() + "\n");
    const std::string before = ReadFile(settingsPath());
    const Outcome run = Start({"--status"}, Env());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string head = "{\"game_folder\": \"" + game.path() + "\", \"settings\": \"" + settingsPath() +
                             "\", \"installed\": [\"Kel\", \"Dru\", \"Pav\"], \"active\": \"Kel\", \"running\": null, "
                             "\"prefix\": \"";
    EXPECT_EQ(run.out.rfind(head, 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\", \"wine\": "), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("}\n")) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line";
    EXPECT_EQ(ReadFile(settingsPath()), before) << "a question writes nothing";
    ExpectNothingMoved();

    // Dru's data active and Dru running.
    ASSERT_EQ(Start({"--launch", "Dru"}, Env()).status, 0);
    RunningStandIn dru(game / "quorvanedru.exe", game.path());
    const Outcome after = Start({"--status"}, Env());
    EXPECT_NE(after.out.find("\"active\": \"Dru\", \"running\": \"Dru\""), std::string::npos) << after.out;
}

TEST_F(ScriptedProgram, LaunchRefusedForARunningEditionSaysWhyOnStandardErrorAndExits75) {
    RunningStandIn dru(game / "quorvanedru.exe", game.path());
    const Outcome run = Start({"--launch", "Dru"}, Env());
    ASSERT_TRUE(run.ended) << "a window was opened instead";
    EXPECT_EQ(run.status, 75) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("quorvane-shell: The game is already running: Druvenna (Dru), 'quorvanedru.exe'.", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("The launch log:\n'" + state / "quorvane-shell/quorvane-shell.log" + "'\n"),
              std::string::npos)
        << run.err;
    ExpectDataAsBefore();
    EXPECT_NE(Log().find("not started: The game is already running"), std::string::npos) << Log();
}

TEST_F(ScriptedProgram, ExitStatusSaysWhatKindOfThingStoppedTheLaunch) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int status;
    };
    const Case cases[] = {
        {"no such edition", [&] { std::filesystem::remove(game / "quorvanepav.exe"); }, 78},
        {"folders not understood", [&] { std::filesystem::rename(game / "Data_Dru", game / "Elsewhere"); }, 78},
        {"game folder not set", [&] { WriteSetting(os, "Paths", "AppPath", "/nonexistent/"); }, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const Outcome run = Start({"--launch", "Pav"}, Env());
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err.rfind("quorvane-shell: ", 0), 0u) << run.err;
    }
}

TEST_F(ScriptedProgram, LaunchLogsItsRenamesAndTheProgramItStarted) {
    ASSERT_EQ(Start({"--launch", "Dru"}, Env()).status, 0);
    const std::string log = Log();
    for (const std::string& step :
         {"launch Dru: settings '" + settingsPath() + "', game folder '" + game.path() + "'",
          "rename '" + game / "Data" + "' -> '" + game / "Data_Kel" + "'",
          "rename '" + game / "Data_Dru" + "' -> '" + game / "Data" + "'",
          "write '" + game / "Dru.ini" + "' [Druification] Options_File_Name=DruSetupEx.dat",
          "start '" + game / "quorvanedru.exe" + "' in '" + game.path() + "'", std::string("launched")})
        EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << log;
}

TEST_F(ScriptedProgram, AStartThatWineEndsAtOnceLogsWhatWinePrinted) {
    for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"})
        WriteFile(game / exe, "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0PE\0\0", 8));
    const std::string wine = elsewhere / "wine";
    WriteFile(wine, "#!/bin/sh\n[ \"$1\" = --version ] && { echo wine-9.0; exit 0; }\necho 'fixme:heap:something' >&2\necho \"wine: Bad EXE format for $1.\" >&2\nexit 1\n");
    std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
    const Outcome run = Start({"--launch", "Pav"}, Env({{"WINE", wine}}));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 69) << run.err;
    EXPECT_NE(run.err.find("The program ended at once with exit code 1."), std::string::npos) << run.err;
    const std::string log = Log();
    EXPECT_NE(log.find("start '" + game / "quorvanepav.exe" + "' in '" + game.path() + "' with Wine '" + wine +
                       "', prefix '"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ended at once with exit code 1, printing:\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  | fixme:heap:something\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  | wine: Bad EXE format for " + game / "quorvanepav.exe" + ".\n"), std::string::npos) << log;
    EXPECT_NE(log.find("take back: rename '" + game / "Data" + "' -> '" + game / "Data_Pav" + "'"), std::string::npos)
        << log;
    ExpectDataAsBefore();
}

}  // namespace
}  // namespace qs::test
