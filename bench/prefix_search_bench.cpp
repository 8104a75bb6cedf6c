// What the search of the game managers' Wine prefixes adds to a start while
// no game folder is known: 20 prefixes in each place, each read only for its
// system.reg; and what finding the Wine of the game's prefix adds to a launch.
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

// A home folder with 20 prefixes in each place looked in, each tool's
// config files beside them (a Lutris game file per ~/Games prefix, a
// bottle.yml per bottle, a Heroic game config per Heroic prefix, Steam's
// libraryfolders.vdf), the game's entry in none of them or in the last one
// looked in.
constexpr int kPerPlace = 20;

class Home {
public:
    Home(size_t registryBytes, bool gameInLast)
        : root_(fs::temp_directory_path() / ("qs-prefix-bench-" + std::to_string(::getpid()))) {
        const fs::path h = root_;
        const fs::path places[] = {h / "Games",
                                   h / ".local/share/bottles/bottles",
                                   h / ".local/share/wineprefixes",
                                   h / ".PlayOnLinux/wineprefix",
                                   h / "Games/Heroic/Prefixes/default",
                                   h / ".local/share/Steam/steamapps/compatdata"};
        const size_t count = std::size(places);
        for (size_t place = 0; place < count; ++place) {
            for (int i = 0; i < kPerPlace; ++i) {
                const std::string name = "game-" + std::to_string(100 + i);
                fs::path prefix = places[place] / name;
                if (place == count - 1) prefix /= "pfx";
                MakePrefix(prefix, registryBytes, gameInLast && place == count - 1 && i == kPerPlace - 1);
                if (place == 0) {
                    Write(h / ".config/lutris/games" / (name + ".yml"),
                          "game:\n  exe: drive_c/Games/Quorvane/quorvane.exe\n  prefix: " + prefix.string() +
                              "\nwine:\n  version: lutris-GE-Proton8-26-x86_64\nname: Quorvane\nrunner: wine\n");
                } else if (place == 1) {
                    Write(prefix / "bottle.yml", "Arch: win64\nName: " + name + "\nRunner: soda-7.0-9\n");
                } else if (place == 4) {
                    Write(h / ".config/heroic/GamesConfig" / (name + ".json"),
                          "{\"" + name + "\": {\"winePrefix\": \"" + prefix.string() +
                              "\", \"wineVersion\": {\"bin\": \"/usr/bin/wine\", \"name\": \"Wine Default\", "
                              "\"type\": \"wine\"}}, \"version\": \"v0\"}\n");
                }
            }
        }
        Write(h / ".local/share/Steam/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (h / ".local/share/Steam").string() +
                  "\"\n\t}\n}\n");
        setenv("HOME", root_.c_str(), 1);
        unsetenv("WINEPREFIX");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("WINE");
    }
    ~Home() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

private:
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static void MakePrefix(const fs::path& prefix, size_t registryBytes, bool holdsGame) {
        fs::create_directories(prefix / "drive_c/Games/Quorvane");
        fs::create_directories(prefix / "dosdevices");
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
        WriteRegistry(prefix / "system.reg", registryBytes, holdsGame);
    }
    fs::path root_;
};

void BM_SearchPrefixes(benchmark::State& state) {
    const Home home(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    auto& os = qs::platform::NativeOs();
    for (auto _ : state) benchmark::DoNotOptimize(os.Wine()->FindRegistryStringElsewhere(kKey, "AppPath"));
}
// Registries of 64 KB and of 1.7 MB (a fresh prefix of Wine 8.0 holds 1.69 MB);
// the game in none of them (every file read) or in the last one looked in.
BENCHMARK(BM_SearchPrefixes)
    ->ArgsProduct({{64 << 10, 1700 << 10}, {0, 1}})
    ->ArgNames({"bytes", "found"})
    ->Unit(benchmark::kMillisecond);

// What a launch adds to find the Wine of the game's prefix: the Heroic
// prefix looked up last, after every Lutris game file and Heroic config.
void BM_WineOfPrefix(benchmark::State& state) {
    const Home home(64 << 10, false);
    const fs::path program = home.root() / "Games/Heroic/Prefixes/default/game-119/drive_c/Games/Quorvane/quorvane.exe";
    std::ofstream(program, std::ios::binary) << std::string("MZ\x90\0", 4);
    auto& os = qs::platform::NativeOs();
    for (auto _ : state) benchmark::DoNotOptimize(os.Wine()->WineFor(program.string()));
}
BENCHMARK(BM_WineOfPrefix)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
