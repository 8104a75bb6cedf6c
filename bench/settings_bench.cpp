// What one settings access costs: the timer reads one key ten times a second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "os.h"
#include "settings.h"

namespace {

namespace fs = std::filesystem;

// Times reading and writing one key of an INI file on the real file system. Each benchmark
// function makes a temporary folder, writes a fresh settings file into it, then loops on the same
// key. The folder is deleted when the function returns, so its next run starts from a new file.
class BenchOs final {
public:
    BenchOs() : folder_(fs::temp_directory_path() / ("qs-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~BenchOs() { fs::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    fs::path folder_;
};

// AppPath comes after the filler, so a front-to-back reader has to pass all of it. The loop ends
// once the lines reach fillerBytes, overshooting by less than one line; 0 leaves [Filler] empty.
void WriteSettings(const std::string& path, size_t fillerBytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Filler]\r\n";
    for (size_t n = 0, i = 0; n < fillerBytes; ++i) {
        const std::string line = "Key" + std::to_string(i) + "=some value of a plain kind " + std::to_string(i) + "\r\n";
        out << line;
        n += line.size();
    }
    out << "[Paths]\r\nAppPath=/games/quorvane/\r\n";
}

void BM_ReadSetting(benchmark::State& state) {
    BenchOs folder;
    const std::string path = folder.Path("quorvane-shell.ini");
    WriteSettings(path, static_cast<size_t>(state.range(0)));
    auto& os = qs::platform::NativeOs();
    for (auto _ : state) benchmark::DoNotOptimize(qs::ReadIniValue(os, path, "Paths", "AppPath"));
}
BENCHMARK(BM_ReadSetting)->Arg(0)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_WriteSetting(benchmark::State& state) {
    BenchOs folder;
    const std::string path = folder.Path("quorvane-shell.ini");
    WriteSettings(path, 0);
    auto& os = qs::platform::NativeOs();
    int i = 0;
    // The counter changes the value every time, so no iteration writes text that is already there.
    for (auto _ : state) qs::WriteIniValue(os, path, "Last options", "Dru_Options_File_Name", std::to_string(i++));
}
BENCHMARK(BM_WriteSetting)->Unit(benchmark::kMicrosecond);

}  // namespace
