// What the running-edition check costs at a click: one scan of /proc, with
// extra idle processes standing in for a busy desktop.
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
    for (int64_t i = 0; i < state.range(0); ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sleep", "sleep", "600", nullptr);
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
BENCHMARK(RunningProgram)->ArgName("extra_processes")->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
