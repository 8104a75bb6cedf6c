// What the running-edition check costs at a click: one scan of /proc, with
// extra idle processes standing in for a busy desktop, their command lines
// short or as long as a browser's (every word of each is looked at).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "os.h"

namespace {

namespace fs = std::filesystem;

void RunningProgram(benchmark::State& state) {
    const fs::path game = fs::temp_directory_path() / ("qs-bench-game-" + std::to_string(::getpid()));
    fs::create_directories(game);
    std::vector<std::string> editions;
    for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) {
        editions.push_back((game / name).string());
        fs::copy_file("/bin/sleep", editions.back(), fs::copy_options::overwrite_existing);
    }
    std::vector<pid_t> extra;
    // sleep(1) adds up its arguments: words of "0" lengthen the line, not the sleep.
    std::vector<std::string> words = {"sleep", "600"};
    words.resize(2 + static_cast<size_t>(state.range(1)), "0");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (int64_t i = 0; i < state.range(0); ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            execv("/bin/sleep", argv.data());
            _exit(127);
        }
        if (pid > 0) extra.push_back(pid);
    }
    qs::platform::Os& os = qs::platform::NativeOs();
    for (auto _ : state) benchmark::DoNotOptimize(os.RunningProgram(editions));
    for (const pid_t pid : extra) kill(pid, SIGKILL);
    for (const pid_t pid : extra) waitpid(pid, nullptr, 0);
    fs::remove_all(game);
}
BENCHMARK(RunningProgram)
    ->ArgNames({"extra_processes", "extra_words"})
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({500, 4000})
    ->Unit(benchmark::kMillisecond);

// The look for a process still at work in the game folder (the real game a
// stub started under another name): each of the player's processes' working
// folder and open files, with idle processes standing in for a desktop.
void ProcessInGameFolder(benchmark::State& state) {
    const fs::path game = fs::temp_directory_path() / ("qs-bench-users-" + std::to_string(::getpid()));
    fs::create_directories(game / "Data");
    std::vector<pid_t> extra;
    char name[] = "sleep", seconds[] = "600";
    char* argv[] = {name, seconds, nullptr};
    for (int64_t i = 0; i < state.range(0); ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            execv("/bin/sleep", argv);
            _exit(127);
        }
        if (pid > 0) extra.push_back(pid);
    }
    qs::platform::Os& os = qs::platform::NativeOs();
    const std::string folder = game.string() + "/";
    for (auto _ : state) benchmark::DoNotOptimize(os.ProcessInGameFolder(folder));
    for (const pid_t pid : extra) kill(pid, SIGKILL);
    for (const pid_t pid : extra) waitpid(pid, nullptr, 0);
    fs::remove_all(game);
}
BENCHMARK(ProcessInGameFolder)->ArgNames({"extra_processes"})->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
