// What the search of the game managers' Wine prefixes adds to a start while
// no game folder is known: 20 prefixes, each read only for its system.reg.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "os.h"

namespace {

namespace fs = std::filesystem;

constexpr char kKey[] = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";

// A system.reg of about `bytes`, keys of the kind a fresh prefix holds; with
// the game's entry at its end when `holdsGame`.
void WriteRegistry(const fs::path& file, size_t bytes, bool holdsGame) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
    for (size_t n = 0, i = 0; n < bytes; ++i) {
        const std::string key = "[Software\\\\Classes\\\\CLSID\\\\{" + std::to_string(100000 + i) +
                                "-0000-0000-C000-000000000046}] 1700000000\n#time=1d9f0a1b2c3d4e5\n@=\"Object " +
                                std::to_string(i) + "\"\n\"ThreadingModel\"=\"Both\"\n\n";
        out << key;
        n += key.size();
    }
    if (holdsGame)
        out << "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n"
               "\"AppPath\"=\"C:\\\\Games\\\\Quorvane\\\\\"\n";
}

// A home folder with 20 prefixes spread over the places looked in, the
// game's entry in none of them or in the last one looked in.
class Home {
public:
    Home(size_t registryBytes, bool gameInLast)
        : root_(fs::temp_directory_path() / ("qs-prefix-bench-" + std::to_string(::getpid()))) {
        const char* places[] = {"Games", ".local/share/bottles/bottles", ".local/share/wineprefixes",
                                ".PlayOnLinux/wineprefix"};
        for (int i = 0; i < 20; ++i) {
            const fs::path prefix = root_ / places[i % 4] / ("game-" + std::to_string(i));
            fs::create_directories(prefix / "drive_c/Games/Quorvane");
            fs::create_directories(prefix / "dosdevices");
            fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
            WriteRegistry(prefix / "system.reg", registryBytes, gameInLast && i == 19);
        }
        setenv("HOME", root_.c_str(), 1);
        unsetenv("WINEPREFIX");
    }
    ~Home() { fs::remove_all(root_); }

private:
    fs::path root_;
};

void BM_SearchPrefixes(benchmark::State& state) {
    const Home home(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    auto& os = qs::platform::NativeOs();
    for (auto _ : state) benchmark::DoNotOptimize(os.FindRegistryStringElsewhere(kKey, "AppPath"));
}
// Registries of 64 KB and of 1.7 MB (a fresh prefix of Wine 8.0 holds 1.69 MB);
// the game in none of them (every file read) or in the last one looked in.
BENCHMARK(BM_SearchPrefixes)
    ->ArgsProduct({{64 << 10, 1700 << 10}, {0, 1}})
    ->ArgNames({"bytes", "found"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
