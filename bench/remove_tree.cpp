// Removing a stale "Data", for bench/remove_tree.sh to time against rm -rf.
//
//   remove_tree make <folder> <files> [<outside>]
//       lays out a game's data folder of <files> files in 1,111 nested
//       folders, a few files and folders read-only, and (given <outside>) a
//       link to that folder, which must survive the removal;
//   remove_tree trash <folder>
//       moves it to the Trash the way the launcher does (XDG_DATA_HOME says
//       which); exit 0 when it went, printing the seconds the call itself
//       took, without the process's start.
// The layout depends on nothing but the arguments, so two makes with the same
// arguments give identical trees.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "os.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFanOut = 10;  // 10 + 100 + 1,000 folders under the root
constexpr const char* kKinds[] = {".dds", ".wav", ".nif", ".txt", ".bsa", ".kf"};

bool MakeFile(const fs::path& path, size_t bytes, bool readOnly) {
    {
        std::ofstream out(path, std::ios::binary);
        if (!out) return false;
        static const std::string filler(4096, 'q');
        out.write(filler.data(), static_cast<std::streamsize>(bytes));
        if (!out) return false;
    }
    return !readOnly || ::chmod(path.c_str(), 0444) == 0;
}

int Make(const fs::path& root, long files, const char* outside) {
    std::error_code error;
    fs::create_directories(root, error);
    if (error) {
        std::fprintf(stderr, "remove_tree: cannot make %s: %s\n", root.c_str(), error.message().c_str());
        return 1;
    }
    const long leaves = kFanOut * kFanOut * kFanOut;
    long made = 0;
    for (int a = 0; a < kFanOut; ++a) {
        const fs::path top = root / ("area" + std::to_string(a));
        for (int b = 0; b < kFanOut; ++b) {
            const fs::path mid = top / ("pack" + std::to_string(b));
            for (int c = 0; c < kFanOut; ++c) {
                const fs::path leaf = mid / ("set" + std::to_string(c));
                fs::create_directories(leaf);
                const long leafIndex = (a * kFanOut + b) * kFanOut + c;
                // Files spread evenly over the leaves, sizes 0 to 2 KB.
                const long here = files * (leafIndex + 1) / leaves - files * leafIndex / leaves;
                for (long i = 0; i < here; ++i, ++made) {
                    const std::string name = "item_" + std::to_string(made) + kKinds[made % 6];
                    if (!MakeFile(leaf / name, static_cast<size_t>(made * 37 % 2048), made % 97 == 0)) {
                        std::fprintf(stderr, "remove_tree: cannot write %s\n", (leaf / name).c_str());
                        return 1;
                    }
                }
                if (leafIndex % 50 == 7) ::chmod(leaf.c_str(), 0555);
            }
            if (b == 3) ::chmod(mid.c_str(), 0555);
        }
    }
    if (outside) fs::create_directory_symlink(outside, root / "area0" / "shared-link", error);
    if (error) {
        std::fprintf(stderr, "remove_tree: cannot link: %s\n", error.message().c_str());
        return 1;
    }
    std::printf("%ld files\n", made);
    return 0;
}

int Trash(const std::string& folder) {
    const auto start = std::chrono::steady_clock::now();
    const qs::platform::Status status = qs::platform::NativeOs().MoveToTrash(folder);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!status) {
        std::fprintf(stderr, "remove_tree: %s was not trashed: %s\n", folder.c_str(), status.reason.c_str());
        return 1;
    }
    std::printf("%.6f\n", took.count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "make") == 0)
        return Make(argv[2], std::strtol(argv[3], nullptr, 10), argc >= 5 ? argv[4] : nullptr);
    if (argc == 3 && std::strcmp(argv[1], "trash") == 0) return Trash(argv[2]);
    std::fprintf(stderr, "usage: remove_tree make <folder> <files> [<outside>] | trash <folder>\n");
    return 2;
}
