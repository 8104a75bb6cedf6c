// Finding a running edition on Linux by the path its process was started
// with: native processes stand in for every spelling Wine shows (fast, no Wine
// needed), then real Windows stand-ins run through Wine.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_prefix.h"
#include "posix/running_programs.h"
#include "posix/start_program.h"
#include "temp_folder.h"

extern char** environ;

namespace qs::test {
namespace {

using platform::posix::FindRunningProgram;

// A process started by the test with the arguments, environment and working
// folder it gives; killed and reaped when the object goes.
class Process {
public:
    Process(const std::string& file, const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& workFolder) {
        std::vector<std::string> a = args, e = env;
        std::vector<char*> argv, envp;
        for (std::string& s : a) argv.push_back(s.data());
        for (std::string& s : e) envp.push_back(s.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        // The pipe closes on the exec: from then on the process shows its new command.
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot fork");
        if (pid_ == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO), dup2(null, STDOUT_FILENO), dup2(null, STDERR_FILENO);
            if (chdir(workFolder.c_str()) == 0) execve(file.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(report[1]);
        char byte;
        while (read(report[0], &byte, 1) < 0 && errno == EINTR) {
        }
        close(report[0]);
    }
    ~Process() {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

private:
    pid_t pid_;
};

// This process's environment without the variables named.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool dropped = false;
        for (const std::string& name : names) dropped = dropped || text.starts_with(name + "=");
        if (!dropped) env.push_back(text);
    }
    return env;
}

std::vector<std::string> Editions(const std::string& folder) {
    return {folder + "/quorvane.exe", folder + "/quorvanedru.exe", folder + "/quorvanepav.exe"};
}

// A game folder on drive C: of a hand-made prefix, and one of the same layout
// in a second prefix.
class StartedPath : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : {game, elsewhere}) {
            MakeFolder(folder);
            for (const std::string& program : Editions(folder)) WriteFile(program, "MZ");
        }
        MakeFolder(home);
        ASSERT_EQ(symlink(prefix.path().c_str(), (home + "/.wine").c_str()), 0);
    }

    // What the finder says while a process (sleep(1) under another name) runs
    // with this first word in `workFolder`, the other words and environment given.
    std::string FoundWith(const std::string& first, const std::vector<std::string>& env,
                          const std::string& workFolder = "/", const std::vector<std::string>& more = {"120"}) {
        std::vector<std::string> args = {first};
        args.insert(args.end(), more.begin(), more.end());
        Process process("/bin/sleep", args, env, workFolder);
        return FindRunningProgram(Editions(game));
    }

    FakePrefix prefix;
    FakePrefix otherPrefix;
    const std::string game = prefix / "drive_c/Games/Quorvane";
    const std::string elsewhere = otherPrefix / "drive_c/Games/Quorvane";
    const std::string home = prefix.outside("home");
};

TEST_F(StartedPath, WindowsPathThroughThePrefixOfTheProcess) {
    auto env = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = EnvironmentWithout({"WINEPREFIX", "HOME"});
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const std::string dru = game + "/quorvanedru.exe";
    struct Case {
        const char* started;
        std::vector<std::string> env;
        std::string found;
    } const cases[] = {
        {"C:\\Games\\Quorvane\\quorvanedru.exe", env({"WINEPREFIX=" + prefix.path()}), dru},
        {"c:/games/QUORVANE/QuorvaneDru.exe", env({"WINEPREFIX=" + prefix.path()}), dru},
        {"C:\\Games\\Quorvane\\..\\Quorvane\\.\\quorvanedru.exe", env({"WINEPREFIX=" + prefix.path()}), dru},
        {"\\??\\C:\\Games\\Quorvane\\quorvanedru.exe", env({"WINEPREFIX=" + prefix.path()}), dru},
        // Padded with blanks, as Wine may leave the name.
        {"C:\\Games\\Quorvane\\quorvanedru.exe   ", env({"WINEPREFIX=" + prefix.path()}), dru},
        // Without WINEPREFIX, Wine uses ~/.wine of the process's HOME.
        {"C:\\Games\\Quorvane\\quorvanedru.exe", env({"HOME=" + home}), dru},
        // The same path in another prefix is another game.
        {"C:\\Games\\Quorvane\\quorvanedru.exe", env({"WINEPREFIX=" + otherPrefix.path(), "HOME=" + home}), ""},
        {"D:\\Games\\Quorvane\\quorvanedru.exe", env({"WINEPREFIX=" + prefix.path()}), ""},
        {"C:\\Games\\Quorvane\\quorvane-other.exe", env({"WINEPREFIX=" + prefix.path()}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FoundWith(c.started, c.env), c.found) << c.started;
}

TEST_F(StartedPath, LinuxPathAsGivenToWine) {
    const auto env = EnvironmentWithout({});
    const std::string pav = game + "/quorvanepav.exe";
    struct Case {
        std::string started;
        std::string workFolder;
        std::string found;
    } const cases[] = {
        {pav, "/", pav},
        {prefix / "drive_c/Games/./Quorvane//quorvanepav.exe", "/", pav},
        // Wine finds the file in any case.
        {game + "/QUORVANEPAV.EXE", "/", pav},
        // Relative to the folder it was started in.
        {"quorvanepav.exe", game, pav},
        {"Quorvane\\quorvanepav.exe", prefix / "drive_c/Games", pav},
        {"quorvanepav.exe", elsewhere, ""},
        {elsewhere + "/quorvanepav.exe", "/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FoundWith(c.started, env, c.workFolder), c.found) << c.started;
}

// A word names a program's file as Wine finds it: names in any case by
// Unicode's mapping, and a name that two entries of its folder match, neither
// spelt as given, names neither.
TEST_F(StartedPath, NamesFoundAsWineFindsThem) {
    const std::string games = prefix / "drive_c/Игры";
    const std::string dru = games + "/quorvanedru.exe", pav = games + "/quorvanepav.exe", own = games + "/ход.exe";
    MakeFolder(games);
    for (const std::string& file : {dru, pav, own, games + "/QUORVANEPAV.EXE"}) WriteFile(file, "MZ");
    std::vector<std::string> env = EnvironmentWithout({"WINEPREFIX"});
    env.push_back("WINEPREFIX=" + prefix.path());
    struct Case {
        std::string started;
        std::string workFolder;
        std::string found;
    } const cases[] = {
        {"C:\\ИГРЫ\\QuorvaneDru.exe", "/", dru},
        {games + "/QUORVANEDRU.EXE", "/", dru},
        {games + "/ХОД.EXE", "/", own},
        {"C:\\игры\\Ход.exe", "/", own},
        {"ХОД.exe", games, own},
        {pav, "/", pav},
        // "quorvanepav.exe" and "QUORVANEPAV.EXE": this spelling is neither.
        {games + "/QuorvanePav.exe", "/", ""},
        {"C:\\Игры\\QuorvanePav.exe", "/", ""},
        {"QuorvanePav.exe", games, ""},
        {games + "/QUORVANEPAV.EXE", "/", ""},  // the other file
    };
    for (const Case& c : cases) {
        Process process("/bin/sleep", {c.started, "120"}, env, c.workFolder);
        EXPECT_EQ(FindRunningProgram({dru, pav, own}), c.found) << c.started;
    }
}

// While Wine starts an edition, its process is the loader, the `wine`
// script or `wine start`, with the edition's path as any word of its command
// line: each counts as that edition running. Stood in for by tail(1), which
// keeps running whatever its words, following /dev/null.
TEST_F(StartedPath, AnyWordOfTheCommandLineNamingAnEdition) {
    prefix.Link("dosdevices/z:", "/");
    const std::string dru = game + "/quorvanedru.exe", pav = game + "/quorvanepav.exe";
    std::string zDru = "Z:" + dru;
    for (char& c : zDru)
        if (c == '/') c = '\\';
    const std::string filler(200, 'x');
    std::vector<std::string> longLine = {"/usr/lib/wine/wine64"};
    for (int i = 0; i < 1000; ++i) longLine.push_back("word-" + std::to_string(i) + "-" + filler);
    longLine.push_back(pav);
    struct Case {
        const char* shape;
        std::vector<std::string> words;
        std::string workFolder;
        std::string found;
        std::string winePrefix = {};  // the game's prefix when empty
    } const cases[] = {
        {"loader", {"/usr/lib/wine/wine64", dru}, "/", dru},
        {"preloader", {"/usr/lib/wine/wine64-preloader", "/usr/lib/wine/wine64", dru}, "/", dru},
        {"wine script", {"/bin/sh", "/usr/bin/wine", dru}, "/", dru},
        {"wine start, Windows form", {"/bin/sh", "/usr/bin/wine", "start", "C:\\Games\\Quorvane\\QUORVANEDRU.EXE"}, "/", dru},
        {"start, Windows form", {"/usr/lib/wine/wine64", "start", "c:\\games\\quorvane\\quorvanedru.exe"}, "/", dru},
        {"start /unix", {"/usr/lib/wine/wine64", "start", "/unix", dru}, "/", dru},
        {"Z: drive", {"/usr/lib/wine/wine64", "start", zDru}, "/", dru},
        {"relative", {"wine", "quorvanepav.exe"}, game, pav},
        {"relative, Windows form", {"wine", "start", "Quorvane\\QuorvanePav.exe"}, prefix / "drive_c/Games", pav},
        {"after many long words", longLine, "/", pav},
        // Any word: a viewer of the file holds a launch back too.
        {"viewer", {"tail", dru}, "/", dru},
        {"another prefix's game", {"wine", "start", "C:\\Games\\Quorvane\\quorvanedru.exe"}, "/", "",
         otherPrefix.path()},
        {"another folder", {"/usr/lib/wine/wine64", elsewhere + "/quorvanedru.exe"}, "/", ""},
        {"longer name", {"wine", dru + ".bak", game + "/xquorvanedru.exe", "quorvanedru.exe.lnk"}, game, ""},
        {"name only elsewhere", {"wine", "quorvanedru.exe"}, "/", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"-f", "/dev/null"});
        std::vector<std::string> env = EnvironmentWithout({"WINEPREFIX"});
        env.push_back("WINEPREFIX=" + (c.winePrefix.empty() ? prefix.path() : c.winePrefix));
        Process process("/usr/bin/tail", words, env, c.workFolder);
        EXPECT_EQ(FindRunningProgram(Editions(game)), c.found) << c.shape;
    }
}

// A script edition runs as its interpreter with the script's path after it.
TEST_F(StartedPath, ScriptStartedFromTheGameFolder) {
    const std::string kel = game + "/quorvane.exe";
    // The script waits without forking: a child between its fork and its exec
    // still shows the script's command line and could outlive the killed shell.
    const std::string fifo = game + "/wait.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteFile(kel, "#!/bin/sh\nread line <> \"" + fifo + "\"\n");
    std::filesystem::permissions(kel, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    {
        Process script(kel, {kel}, EnvironmentWithout({}), game);
        EXPECT_EQ(FindRunningProgram(Editions(game)), kel);
    }
    EXPECT_EQ(FindRunningProgram(Editions(game)), "");
}

// Process shapes a Wine start of the game passes through, laid out as a
// /proc of the test's own: command line, loader, prefix and age decide.
struct ShapeCase {
    const char* what;
    std::vector<std::string> words;  // the command line; "%P" the prefix, "%G" the game folder, "%O" elsewhere
    std::string exe;                 // what the process runs
    bool otherPrefix;                // of a prefix not the game's
    int ageSeconds;
    std::string expected;            // an edition's file name, "*" a start untold, "" none
};

// Processes in a fake /proc, next to the game's prefix.
class FakeProcesses : public StartedPath {
protected:
    // One process in the fake /proc, `age` seconds old; the clock at 1000 s since boot.
    void AddProcess(int pid, const std::vector<std::string>& words, const std::string& exe,
                    const std::string& winePrefix, int age) {
        const std::string folder = proc / std::to_string(pid);
        MakeFolder(folder);
        std::string command, environment = "HOME=" + home + '\0' + "WINEPREFIX=" + winePrefix + '\0';
        for (const std::string& word : words) command += word + '\0';
        WriteFile(folder + "/cmdline", command);
        WriteFile(folder + "/environ", environment);
        const long ticks = sysconf(_SC_CLK_TCK);
        std::string stat = std::to_string(pid) + " (wine64) S";
        for (int field = 4; field < 22; ++field) stat += " 0";
        stat += " " + std::to_string((1000 - age) * ticks) + " 0 0\n";
        WriteFile(folder + "/stat", stat);
        ASSERT_EQ(symlink(exe.c_str(), (folder + "/exe").c_str()), 0);
        ASSERT_EQ(symlink(game.c_str(), (folder + "/cwd").c_str()), 0);
    }
    std::string Spelt(std::string word) const {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"%P", prefix.path()},
                                          {"%G", game}, {"%O", elsewhere}})
            for (size_t at; (at = word.find(mark)) != std::string::npos;) word.replace(at, 2, value);
        return word;
    }

    TempFolder proc;
};

class StartShapes : public FakeProcesses, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(StartShapes, CountAsTheEditionTheyStartForAFewSeconds) {
    const ShapeCase& c = GetParam();
    WriteFile(proc / "uptime", "1000.00 1900.00\n");
    // Shortcuts as Windows writes their targets: UTF-16 in the link's string data.
    auto utf16 = [](const std::string& text) {
        std::string wide;
        for (const char ch : text) wide += std::string{ch, '\0'};
        return wide;
    };
    MakeFolder(prefix / "drive_c/users/Public/Desktop");
    WriteFile(prefix / "drive_c/users/Public/Desktop/Dru.lnk",
              "L\0\0\0" + utf16("C:\\Games\\Quorvane\\QuorvaneDru.exe"));
    WriteFile(prefix / "drive_c/users/Public/Desktop/Notes.lnk",
              "L\0\0\0" + utf16("C:\\windows\\notepad.exe"));
    std::vector<std::string> words;
    for (const std::string& word : c.words) words.push_back(Spelt(word));
    AddProcess(4242, words, c.exe, c.otherPrefix ? otherPrefix.path() : prefix.path(), c.ageSeconds);
    // Processes every prefix has, young: never a start of the game.
    AddProcess(7, {"C:\\windows\\system32\\services.exe"}, "/usr/lib/wine/wine64", prefix.path(), 1);
    AddProcess(8, {"C:\\windows\\system32\\explorer.exe", "/desktop"}, "/usr/lib/wine/wine64", prefix.path(), 1);

    const std::string expected = c.expected.empty() || c.expected == "*" ? c.expected : game + "/" + c.expected;
    EXPECT_EQ(FindRunningProgram(Editions(game), proc.path()), expected);
}

const std::string kLoader = "/usr/lib/wine/wine64";
const std::string kPadded = "                ";  // Wine pads the name it gives a process

INSTANTIATE_TEST_SUITE_P(
    Table, StartShapes,
    ::testing::Values(
        ShapeCase{"loader_before_any_program", {kLoader}, kLoader, false, 1, "*"},
        ShapeCase{"loader_past_the_bound", {kLoader}, kLoader, false, 30, ""},
        ShapeCase{"loader_of_another_prefix", {kLoader}, kLoader, true, 1, ""},
        ShapeCase{"wine_script_under_its_shell", {"/bin/sh", "-e", "/usr/bin/wine"}, "/usr/bin/dash", false, 1,
                  "*"},
        ShapeCase{"start_that_lost_the_path",
                  {"start.exe", "/exec", "start", "/Unix" + kPadded, kPadded},
                  kLoader, false, 2, "*"},
        ShapeCase{"start_that_hangs", {"start.exe", "/exec", "start", "/Unix"}, kLoader, false, 11, ""},
        ShapeCase{"start_in_another_prefix", {"start.exe", "/exec", "start", "/Unix"}, kLoader, true, 1, ""},
        ShapeCase{"start_of_another_program",
                  {"C:\\windows\\system32\\start.exe", "/Unix", "%O/notepad.exe"}, kLoader, false, 1, ""},
        ShapeCase{"start_naming_the_edition",
                  {"C:\\windows\\system32\\start.exe", "/Unix", "%G/quorvanedru.exe"}, kLoader, false, 1,
                  "quorvanedru.exe"},
        ShapeCase{"start_of_the_games_shortcut",
                  {kLoader, "start", "C:\\users\\Public\\Desktop\\dru.lnk"}, kLoader, false, 1,
                  "quorvanedru.exe"},
        ShapeCase{"start_of_another_shortcut",
                  {kLoader, "start", "%P/drive_c/users/Public/Desktop/Notes.lnk"}, kLoader, false, 1, ""},
        ShapeCase{"start_of_a_shortcut_not_to_be_read",
                  {kLoader, "start", "C:\\users\\Public\\Desktop\\Gone.lnk"}, kLoader, false, 1, "*"},
        ShapeCase{"a_program_of_its_own", {"C:\\windows\\system32\\winecfg.exe"}, kLoader, false, 1, ""},
        ShapeCase{"no_wine_at_all", {"start.exe", "/exec"}, "/usr/bin/sleep", false, 1, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// A file of the fake /proc that gives each look its own text: a FIFO, one
// open per look, served by a thread of its own. A look that opens it once more
// than the texts given gets the last text again.
class EachLook {
public:
    EachLook(const std::string& path, std::vector<std::function<std::string()>> texts)
        : path_(path), texts_(std::move(texts)) {
        unlink(path_.c_str());
        if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
        thread_ = std::thread([this] {
            for (size_t look = 0;; ++look) {
                const int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the look
                if (fd < 0) return;
                if (done_) {
                    close(fd);
                    return;
                }
                const std::string text = texts_[std::min(look, texts_.size() - 1)]();
                [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
                close(fd);
                // Not before this look has closed the file: an open for writing
                // would join its read, and its text run into the next one's.
                for (int probe; !done_ && (probe = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0;) {
                    close(probe);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }
    ~EachLook() {
        // The thread waits for one more look: this open lets it go.
        done_ = true;
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (fd >= 0) close(fd);
    }

private:
    const std::string path_;
    const std::vector<std::function<std::string()>> texts_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Wine's `start`, its program not told, ends just as the edition's own process
// is made, and one look sees neither: the start gone, the edition not yet
// showing its command line. The next look, a moment later, sees the edition;
// a launch must not go on for the look between.
TEST_F(FakeProcesses, AHandOverSeenAsNothingForAMomentIsLookedAtAgain) {
    WriteFile(proc / "uptime", "1000.00 1900.00\n");
    const std::string start = proc / "300", edition = proc / "301";
    AddProcess(300, {}, kLoader, prefix.path(), 1);
    AddProcess(301, {}, "/bin/sleep", prefix.path(), 1);
    const std::string untold = std::string("start.exe") + '\0' + "/exec" + '\0' + "start" + '\0' + "/Unix" + '\0';
    // Ended: a zombie shows no program and no command line.
    const auto ended = [start] {
        unlink((start + "/exe").c_str());
        return std::string();
    };
    EachLook startLooks(start + "/cmdline", {[untold] { return untold; }, ended});
    const std::string dru = game + "/quorvanedru.exe";
    EachLook editionLooks(edition + "/cmdline",
                          {[] { return std::string(); }, [] { return std::string(); },
                           [dru] { return dru + '\0'; }});

    EXPECT_EQ(FindRunningProgram(Editions(game), proc.path()), dru);
}

// Real Windows stand-ins through Wine, in a prefix kept in the build folder.
class ThroughWine : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setupError_ = Prepare(); }
    static void TearDownTestSuite() {
        // Ends whatever a failed test left running in the prefix.
        Shell("wineserver -k");
    }

    void SetUp() override {
        if (!setupError_.empty()) GTEST_FAIL() << setupError_;
        game = prefixPath() + "/drive_c/qs-running-" + std::to_string(getpid());
        std::filesystem::remove_all(game);
        MakeFolder(game);
        for (const std::string& program : Editions(game))
            std::filesystem::copy_file(QS_WINDOWS_RUNNING_STANDIN_EXE, program);
    }
    void TearDown() override {
        // The stand-ins end once "stop" appears beside them.
        WriteFile(game + "/stop", "");
        AwaitFound("");
        std::filesystem::remove_all(game);
    }

    static std::string prefixPath() { return QS_RUNNING_TEST_PREFIX; }

    static std::vector<std::string> WineEnvironment() {
        auto env = EnvironmentWithout({"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES"});
        env.push_back("WINEPREFIX=" + prefixPath());
        env.push_back("WINEDEBUG=-all");
        env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
        return env;
    }

    // Waits until the finder gives `expected`: Wine needs a moment to start.
    std::string AwaitFound(const std::string& expected) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        std::string found = FindRunningProgram(Editions(game));
        while (found != expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            found = FindRunningProgram(Editions(game));
        }
        return found;
    }

    std::string game;

    static int Shell(const std::string& command) {
        const std::string line = "WINEPREFIX='" + prefixPath() +
                                 "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' timeout 300 " + command +
                                 " </dev/null >/dev/null 2>&1";
        return std::system(line.c_str());
    }

private:
    static std::string Prepare() {
        if (std::system("command -v wine >/dev/null 2>&1 && command -v wineserver >/dev/null 2>&1") != 0)
            return "Wine is not installed (Debian package 'wine'): these tests run Windows stand-ins through it.";
        if (!std::filesystem::exists(QS_WINDOWS_RUNNING_STANDIN_EXE))
            return "the Windows stand-in was not built (needs x86_64-w64-mingw32-gcc)";
        // Made once and kept: a fresh prefix costs several seconds.
        const int lock = open((prefixPath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) return "cannot lock " + prefixPath() + ".lock";
        std::string error;
        if (!std::filesystem::exists(prefixPath() + "/dosdevices/c:") && Shell("wineboot -i") != 0)
            error = "wineboot -i failed for " + prefixPath();
        close(lock);
        return error;
    }

    static inline std::string setupError_;
};

// As this launcher starts it: `wine /linux/path/quorvanedru.exe`, the prefix
// being the one holding the game.
TEST_F(ThroughWine, StartedByItsLinuxPath) {
    const std::string dru = game + "/quorvanedru.exe";
    ASSERT_TRUE(platform::posix::StartDetached(dru, game + "/"));
    EXPECT_EQ(AwaitFound(dru), dru);
    WriteFile(game + "/stop", "");
    EXPECT_EQ(AwaitFound(""), "");
}

// Whether a process working in `folder` bears this name of its own (comm), as
// Wine gives a program's process once it runs the program itself. Other
// tests' stand-ins, elsewhere, may bear the same name.
bool RunsUnderItsName(const std::string& name, const std::string& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string comm = ReadFile(entry.path().string() + "/comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (comm == name && std::filesystem::equivalent(std::filesystem::read_symlink(entry.path() / "cwd", error),
                                                        folder, error))
            return true;
    }
    return false;
}

// With no wineserver yet, Wine spends seconds as its loader and the `wine`
// script before the edition's process bears its own name; a second launcher
// looking then must see the edition running all the same, at every look
// from the moment the start returns.
TEST_F(ThroughWine, SeenAtEveryLookThroughAColdStart) {
    Shell("wineserver -k");
    const std::string dru = game + "/quorvanedru.exe";
    ASSERT_TRUE(platform::posix::StartDetached(dru, game + "/"));
    int looks = 0, missed = 0, lookedOnAfterItsName = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool named = false;
    while (lookedOnAfterItsName < 20 && std::chrono::steady_clock::now() < deadline) {
        ++looks;
        missed += FindRunningProgram(Editions(game)) != dru;
        named = named || RunsUnderItsName("quorvanedru.exe", game);
        lookedOnAfterItsName += named;
    }
    EXPECT_TRUE(named) << "the stand-in never ran under its own name";
    EXPECT_EQ(missed, 0) << "of " << looks << " looks";
}

// As a Windows program or `wine 'C:\...'` starts it.
TEST_F(ThroughWine, StartedByItsWindowsPath) {
    const std::string folder = "C:\\qs-running-" + std::to_string(getpid());
    Process wine("/bin/sh", {"sh", "-c", "exec wine \"$0\" 120", folder + "\\QuorvanePav.exe"}, WineEnvironment(),
                 "/");
    EXPECT_EQ(AwaitFound(game + "/quorvanepav.exe"), game + "/quorvanepav.exe");
}

}  // namespace
}  // namespace qs::test
