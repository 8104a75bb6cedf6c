/*
 * Gives tests their temporary folders and the file operations used to set up and check them.
 * TempFolder claims a unique folder and, at its end, restores write access before deleting. The
 * helpers that change files mostly throw on failure, while the queries answer false or empty.
 */
#include "path_separator.h"
#include "temp_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "os.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace qs::test {
namespace {

// Adds owner rights to the root and everything below it. Links are left alone, because changing
// permissions through one would reach its target, perhaps outside the folder.
void MakeWritable(const fs::path& root) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(root, ec))) return;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    if (!fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // This must come before the increment, which steps into a subfolder and can list it only
        // once its rights are back.
        if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}

}  // namespace

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "qs-test-" << stamp << "-" << counter++;
        const fs::path candidate = fs::temp_directory_path() / name.str();
        std::error_code ec;
        // Creation itself claims the name: an existing folder gives false, and the next attempt
        // draws a new counter value.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate.string();
            if (path_.back() != platform::kSeparator) path_ += platform::kSeparator;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    MakeWritable(path_);
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

void MakeFolder(const std::string& path) { fs::create_directories(path); }

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << content;
}

// A missing file reads as an empty string, just like an empty one; Exists() tells them apart.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, so a dangling link exists here, whereas IsFolder() follows
    // links.
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void SetReadOnly(const std::string& path, bool readOnly) {
    // Clearing read-only adds write rights for owner, group and others, whatever the mode was
    // before.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void MakeHidden(const std::string& path) {
#ifdef _WIN32
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
#else
    (void)path;  // a leading dot is all there is
#endif
}

WriteBlocker::WriteBlocker(std::string path) : path_(std::move(path)) {
#ifdef _WIN32
    const HANDLE h = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path_);
    handle_ = h;
#else
    SetReadOnly(path_, true);
#endif
}

// The blocked file must outlive this object: on Linux SetReadOnly throws for a missing path, and a
// throw from a destructor ends the process.
WriteBlocker::~WriteBlocker() {
#ifdef _WIN32
    CloseHandle(static_cast<HANDLE>(handle_));
#else
    SetReadOnly(path_, false);
#endif
}

}  // namespace qs::test
