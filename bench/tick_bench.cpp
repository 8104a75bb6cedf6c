// What one timer tick costs against the bare system calls it cannot avoid.
//
// The launcher finds its settings file beside its own executable, so this
// program first copies itself into a temporary launcher folder, next to a
// game folder holding the three executables, and runs the benchmarks from
// that copy. `--ticks=N` runs N ticks and nothing else, for strace -c;
// `--window-ticks=N` runs N of the window's own ticks (WindowModel::Tick, on
// a shell that draws nothing), which also keep the mark of the edition whose
// data is "Data" (Kel's, with the other two parked) and the settings' reading
// while the file stays the same.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editions.h"
#include "os.h"
#include "settings.h"
#include "window_logic.h"
#include "window_model.h"

namespace {

namespace fs = std::filesystem;

constexpr char kStagedEnv[] = "QS_TICK_BENCH_GAME";

std::string GameFolder() { return std::getenv(kStagedEnv); }

std::string SettingsFile() { return qs::platform::NativeOs().SettingsFolder() + qs::kSettingsFileName; }

// The settings file as a seeded launcher leaves it, behind `filler` keys of
// another section: the reader has to pass them to reach [Paths].
void WriteSettings(size_t filler) {
    const std::string path = SettingsFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (filler > 0) {
            out << "[Filler]\r\n";
            for (size_t i = 0; i < filler; ++i) out << "Key" << i << "=some value of a plain kind " << i << "\r\n";
        }
        out << "[Paths]\r\nAppPath=" << GameFolder() << "\r\n";
    }
    qs::SeedSettings(qs::platform::NativeOs());
}

size_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

void BM_Tick(benchmark::State& state) {
    WriteSettings(static_cast<size_t>(state.range(0)));
    auto& os = qs::platform::NativeOs();
    if (qs::ui::OfferedEditions(os) != qs::Offered{true, true, true}) {
        state.SkipWithError("the three executables are not seen");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(qs::ui::OfferedEditions(os));
    state.counters["file_bytes"] = static_cast<double>(FileSize(SettingsFile()));
}

// The floor: the system calls a tick needs and nothing else. The settings
// path is known (the executable does not move while it runs); the file is
// opened, checked to be a plain file, read whole and closed; each executable
// is looked up once. No parsing: the value is taken as known.
void BM_Floor(benchmark::State& state) {
    WriteSettings(static_cast<size_t>(state.range(0)));
    const std::string settings = SettingsFile();
    const std::string game = GameFolder();
    std::array<std::string, 3> executables;
    for (size_t i = 0; i < executables.size(); ++i)
        executables[i] = game + std::string(qs::kEditions[i].executable);
    std::vector<char> buffer;
    for (auto _ : state) {
        const int fd = ::open(settings.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            state.SkipWithError("settings file unreadable");
            break;
        }
        buffer.resize(static_cast<size_t>(st.st_size) + 1);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
        int found = 0;
        for (const std::string& exe : executables) found += ::stat(exe.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        benchmark::DoNotOptimize(found);
    }
    state.counters["file_bytes"] = static_cast<double>(FileSize(settings));
}

// 0: a freshly seeded file (a dozen keys); then 100 and 10,000 keys before [Paths].
BENCHMARK(BM_Tick)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Arg(0)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A toolkit's window that draws nothing: what the window's tick costs
// without Qt.
class NoShell final : public qs::ui::Shell {
public:
    qs::Offered OfferedNow() const override { return offered; }
    void ShowEdition(qs::ui::Button button, bool shown) override { offered[static_cast<size_t>(button)] = shown; }
    void ShowChooseFolder(bool) override {}
    void FocusOn(std::optional<qs::ui::Button>) override {}
    void EnableOpenFolder(bool) override {}
    void ShowActive(std::optional<qs::ui::Button>) override {}
    void MessageChanged() override {}
    void StartBlink() override {}
    void ShowStopped(const qs::LaunchOutcome&, const std::optional<std::string>&) override {}
    void RequestQuit() override {}
    qs::Offered offered{};
};

// The window's whole tick, as the Qt window runs it ten times a second.
void BM_WindowTick(benchmark::State& state) {
    WriteSettings(static_cast<size_t>(state.range(0)));
    NoShell shell;
    qs::ui::WindowModel model(qs::platform::NativeOs(), shell);
    model.Tick();
    if (shell.offered != qs::Offered{true, true, true}) {
        state.SkipWithError("the three executables are not seen");
        return;
    }
    for (auto _ : state) model.Tick();
    state.counters["file_bytes"] = static_cast<double>(FileSize(SettingsFile()));
}

BENCHMARK(BM_WindowTick)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Only Kel installed, in a game folder of `range(0)` other entries: the two
// missing executables are looked for in any case, as Wine would. The folder
// is left unchanged for a few seconds first, as a player's is, so that its
// listing is kept rather than made twice a tick.
void BM_TickOneEdition(benchmark::State& state) {
    WriteSettings(0);
    const fs::path game = GameFolder();
    for (size_t i = 1; i < qs::kEditions.size(); ++i) fs::remove(game / std::string(qs::kEditions[i].executable));
    for (int64_t i = 0; i < state.range(0); ++i) WriteFile(game / ("entry" + std::to_string(i) + ".dat"), "");
    std::this_thread::sleep_for(std::chrono::seconds(4));
    auto& os = qs::platform::NativeOs();
    if (qs::ui::OfferedEditions(os) != qs::Offered{true, false, false}) {
        state.SkipWithError("Kel alone is not seen");
    } else {
        for (auto _ : state) benchmark::DoNotOptimize(qs::ui::OfferedEditions(os));
    }
    for (int64_t i = 0; i < state.range(0); ++i) fs::remove(game / ("entry" + std::to_string(i) + ".dat"));
    for (size_t i = 1; i < qs::kEditions.size(); ++i)
        WriteFile(game / std::string(qs::kEditions[i].executable), "MZ stand-in");
}

BENCHMARK(BM_TickOneEdition)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// Lays out <temp>/launcher/<copy of this program> and <temp>/game/ with the
// three executables, runs the copy there and cleans up after it.
int RunStaged(int argc, char** argv) {
    std::string temp = (fs::temp_directory_path() / "qs-tick-XXXXXX").string();
    if (!::mkdtemp(temp.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = temp;
    const fs::path launcher = root / "launcher";
    const fs::path game = root / "game";
    fs::create_directories(launcher);
    fs::create_directories(game);
    for (const qs::Edition& e : qs::kEditions) WriteFile(game / std::string(e.executable), "MZ stand-in");
    const fs::path copy = launcher / "tick_bench";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);

    const std::string gameFolder = game.string() + "/";
    ::setenv(kStagedEnv, gameFolder.c_str(), 1);
    int status = 1;
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> args(argv, argv + argc);
        args.push_back(nullptr);
        ::execv(copy.c_str(), args.data());
        std::perror("execv");
        ::_exit(127);
    }
    if (child > 0) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv(kStagedEnv)) return RunStaged(argc, argv);

    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--window-ticks=", 15) == 0) {
            WriteSettings(0);
            for (const char* folder : {"Data", "Data_Dru", "Data_Pav"}) fs::create_directory(fs::path(GameFolder()) / folder);
            // Left alone first, as a player's folder is while the window waits:
            // the listing of a folder that settled is kept.
            std::this_thread::sleep_for(std::chrono::seconds(4));
            const long n = std::strtol(argv[i] + 15, nullptr, 10);
                    NoShell shell;
            qs::ui::WindowModel model(qs::platform::NativeOs(), shell);
            int kel = 0;
            for (long t = 0; t < n; ++t) {
                model.Tick();
                kel += shell.offered[0];
            }
            std::printf("%ld window ticks, Kel seen %d times\n", n, kel);
            return 0;
        }
        if (std::strncmp(argv[i], "--ticks=", 8) == 0) {
            WriteSettings(0);
            const long n = std::strtol(argv[i] + 8, nullptr, 10);
            auto& os = qs::platform::NativeOs();
            int seen = 0;
            for (long t = 0; t < n; ++t) seen += qs::ui::OfferedEditions(os)[0];
            std::printf("%ld ticks, Kel seen %d times\n", n, seen);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
