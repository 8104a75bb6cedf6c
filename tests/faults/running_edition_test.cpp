// An edition of the game still running when the player clicks again, or two
// launchers clicking at one moment: nothing may switch the data under a
// running edition, whose saves would then land in another edition's data.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editions.h"
#include "launch_fixture.h"
#include "running_stand_in.h"
#include "settings.h"
#include "texts.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qs::test {
namespace {

class RunningEdition : public LaunchFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(RunningEdition, BlocksEveryClickUntilItEnds) {
    const Edition& running = kEditions[GetParam()];
    const Layout before{"Kel", "", "Dru", "Pav"};
    LayOut(before);
    WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "mine.dat");
    const std::string settingsBefore = ReadFile(settingsPath());
    const std::string sharedBefore = ReadFile(game / "Dru.ini");

    RunningStandIn edition(game / std::string(running.executable), game.path());
    for (const Edition& clicked : kEditions) {
        SCOPED_TRACE(std::string(clicked.code) + " clicked while " + std::string(running.code) + " runs");
        Reset();
        Click(std::string(clicked.code));
        EXPECT_EQ(view.message(), text::GameRunning(std::string(running.name), std::string(running.executable)));
        EXPECT_TRUE(os.starts.empty());
        EXPECT_FALSE(view.quitRequested);
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(ReadFile(settingsPath()), settingsBefore);
        EXPECT_EQ(ReadFile(game / "Dru.ini"), sharedBefore);
    }

    edition.Stop();
    Reset();
    Click("Pav");
    ASSERT_EQ(os.starts.size(), 1u) << view.message();
    EXPECT_EQ(Now(), (Layout{"Pav", "Kel", "Dru", ""}));
}

INSTANTIATE_TEST_SUITE_P(Each, RunningEdition, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(kEditions[info.param].code); });

// A start of the game under way that does not yet tell which edition it
// starts (Wine's start.exe, a cold Wine) blocks every click, as a running one.
class StartUnderWay : public LaunchFixture {};

TEST_F(StartUnderWay, BlocksEveryClickUntilItEnds) {
    const Layout before{"Kel", "", "Dru", "Pav"};
    LayOut(before);
    const std::string settingsBefore = ReadFile(settingsPath());
    os.runningPrograms = {platform::kStartingProgram};
    for (const Edition& clicked : kEditions) {
        SCOPED_TRACE(std::string(clicked.code) + " clicked");
        Reset();
        Click(std::string(clicked.code));
        EXPECT_EQ(view.message(), text::GameStarting());
        EXPECT_TRUE(os.starts.empty());
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(ReadFile(settingsPath()), settingsBefore);
    }
    os.runningPrograms.clear();
    Reset();
    Click("Pav");
    ASSERT_EQ(os.starts.size(), 1u) << view.message();
}

// The launcher's click in a process of its own (launch_click).
class ClickProcess {
public:
    ClickProcess(const std::string& launcher, const std::string& code, const std::string& go) {
        const std::string exe = QS_LAUNCH_CLICK_EXE;
#ifdef _WIN32
        // A backslash before a closing quote would escape it: doubled.
        std::string line = "\"Z:" + exe + "\" \"" + launcher + "\\\" " + code + " \"" + go + "\"";
        for (char& c : line)
            if (c == '/') c = '\\';
        // What it prints is kept in a file beside "go", for a failure to tell.
        output_ = go + "." + code + ".out";
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        const HANDLE out = CreateFileA(output_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                       &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (out != INVALID_HANDLE_VALUE) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = nullptr;
            startup.hStdOutput = startup.hStdError = out;
        }
        PROCESS_INFORMATION info{};
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, out != INVALID_HANDLE_VALUE, CREATE_NO_WINDOW,
                           nullptr, nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
#else
        pid_ = fork();
        if (pid_ == 0) {
            execl(exe.c_str(), exe.c_str(), launcher.c_str(), code.c_str(), go.c_str(), nullptr);
            _exit(127);
        }
#endif
    }
    ~ClickProcess() { Wait(); }
#ifdef _WIN32
    // Killed as the Task Manager kills it, there and then.
    void Kill() {
        if (process_) TerminateProcess(process_, 9);
    }
    bool Ended() const { return !process_ || WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
#endif
    // Its exit status so far and, under Wine, what it printed (natively that
    // is in the test's own output already), for a failure's message.
    std::string Told() const {
#ifdef _WIN32
        DWORD code = static_cast<DWORD>(status_);
        if (process_) GetExitCodeProcess(process_, &code);
        return "exit status " + std::to_string(static_cast<int>(code)) + ", printed \"" + ReadFile(output_) + "\"";
#else
        return "exit status " + std::to_string(status_);
#endif
    }
    ClickProcess(const ClickProcess&) = delete;
    ClickProcess& operator=(const ClickProcess&) = delete;

    // The exit status: 0 started, 1 stopped; -1 when it could not run.
    int Wait() {
#ifdef _WIN32
        if (process_) {
            DWORD code = 0;
            if (WaitForSingleObject(process_, 60000) == WAIT_OBJECT_0 && GetExitCodeProcess(process_, &code))
                status_ = static_cast<int>(code);
            else
                TerminateProcess(process_, 99);
            CloseHandle(process_);
            process_ = nullptr;
        }
#else
        if (pid_ > 0) {
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
#endif
        return status_;
    }

private:
#ifdef _WIN32
    HANDLE process_ = nullptr;
    std::string output_;
#else
    pid_t pid_ = -1;
#endif
    int status_ = -1;
};

// Editions that keep running until a file "stop" appears in the game folder,
// so that the second launcher finds the first one's edition running.
void InstallWaitingEditions(const std::string& game) {
    for (const Edition& e : kEditions) {
        const std::string program = game + std::string(e.executable);
#ifdef _WIN32
        std::string built = "Z:" QS_RUNNING_STANDIN_EXE;
        for (char& c : built)
            if (c == '/') c = '\\';
        ASSERT_TRUE(CopyFileA(built.c_str(), program.c_str(), FALSE));
#else
        WriteFile(program, "#!/bin/sh\nwhile [ ! -e stop ]; do sleep 0.05; done\n");
        ASSERT_EQ(chmod(program.c_str(), 0755), 0);
#endif
    }
}

class TwoLaunchers : public LaunchFixture {};

TEST_F(TwoLaunchers, ClickingAtOnceStartExactlyOneEditionOnItsOwnData) {
    InstallWaitingEditions(game.path());
    const std::string go = game / "go";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Layout before{"Kel", "", "Dru", "Pav"};
        LayOut(before);
        int dru = -1, pav = -1;
        std::string told;
        {
            ClickProcess first(launcher.path(), "Dru", go);
            ClickProcess second(launcher.path(), "Pav", go);
            WriteFile(go, "");
            dru = first.Wait();
            pav = second.Wait();
            told = "Dru's click: " + first.Told() + "; Pav's: " + second.Told();
        }
        WriteFile(game / "stop", "");
        EXPECT_TRUE((dru == 0) != (pav == 0)) << told;
        if (dru == 0) {
            EXPECT_EQ(Now(), (Layout{"Dru", "Kel", "", "Pav"}));
        }
        if (pav == 0) {
            EXPECT_EQ(Now(), (Layout{"Pav", "Kel", "Dru", ""}));
        }

        // Every edition has ended before the next round lays the folders out again.
        const std::vector<std::string> programs{game / "quorvane.exe", game / "quorvanedru.exe",
                                                game / "quorvanepav.exe"};
        for (int waited = 0; !os.RunningProgram(programs).empty() && waited < 20000; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(os.RunningProgram(programs).empty());
        for (const std::string& f : kDataFolders)
            if (Exists(game / f)) std::filesystem::remove_all(game / f);
        std::filesystem::remove(game / "stop");
        std::filesystem::remove(go);
    }
}

#ifdef _WIN32
// A launcher killed the moment its edition appears, before the start has
// returned to it: the edition must not be left held by the dead launcher,
// seen as running for good and never shown. It runs on and ends as asked,
// and the next click finds nothing running.
TEST_F(TwoLaunchers, LauncherKilledAsItsEditionAppearsLeavesItRunning) {
    InstallWaitingEditions(game.path());
    const std::string go = game / "go";
    const std::vector<std::string> programs{game / "quorvane.exe", game / "quorvanedru.exe", game / "quorvanepav.exe"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        LayOut({"Kel", "", "Dru", "Pav"});
        {
            ClickProcess click(launcher.path(), "Dru", go);
            WriteFile(go, "");
            bool appeared = false;
            // This game folder's edition only: other tests run editions of the same name in the prefix.
            const std::string dru = game / "quorvanedru.exe";
            // Until it shows, or the click has ended without it (one more look then), or a minute.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            for (bool last = false; !appeared && !last && std::chrono::steady_clock::now() < deadline;) {
                last = click.Ended();
                appeared = os.RunningProgram({dru}) == dru;
            }
            ASSERT_TRUE(appeared) << "the click's launch: " << click.Told();
            click.Kill();
        }
        WriteFile(game / "stop", "");
        for (int waited = 0; !os.RunningProgram(programs).empty() && waited < 20000; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(os.RunningProgram(programs), "") << "the edition ended when asked";
        Reset();
        EXPECT_TRUE(Click("Pav").started) << view.message();
        for (const std::string& f : kDataFolders)
            if (Exists(game / f)) std::filesystem::remove_all(game / f);
        std::filesystem::remove(game / "stop");
        std::filesystem::remove(go);
    }
}
#endif

}  // namespace
}  // namespace qs::test
