#pragma once
// A folder of files for one fuzzing process, removed when it ends: under
// $QS_FUZZ_TMP when set (the run script's own, which it removes even after
// a crash), else on tmpfs, else in /tmp.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qs::fuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(const char* name) {
        namespace fs = std::filesystem;
        const char* base = std::getenv("QS_FUZZ_TMP");
        if (!base || !*base) base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/" + name + ".XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace qs::fuzz
