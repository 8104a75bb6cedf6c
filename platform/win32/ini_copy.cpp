#include "win32/ini_copy.h"
#include "win32/name_case.h"
#include "win32/paths.h"

#include <windows.h>

#include <string_view>

namespace qs::platform::win32 {
namespace {

constexpr std::string_view kMark = ".qs-";
constexpr std::string_view kEnd = ".tmp";

bool AllDigits(std::string_view s) {
    if (s.empty() || s.size() > 10) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The writer's process id in a copy's name for the file `name`, or 0 when
// the entry is not such a copy.
DWORD WriterOf(std::string_view entry, std::string_view name) {
    if (entry.size() <= name.size() + kMark.size() + kEnd.size() ||
        !SameProfileName(entry.substr(0, name.size()), name))
        return 0;
    entry.remove_prefix(name.size());
    if (entry.substr(0, kMark.size()) != kMark || entry.substr(entry.size() - kEnd.size()) != kEnd) return 0;
    entry = entry.substr(kMark.size(), entry.size() - kMark.size() - kEnd.size());
    const size_t dash = entry.find('-');
    if (dash == std::string_view::npos || !AllDigits(entry.substr(0, dash)) || !AllDigits(entry.substr(dash + 1)))
        return 0;
    unsigned long long id = 0;
    for (char c : entry.substr(0, dash)) id = id * 10 + static_cast<unsigned>(c - '0');
    return id > 0 && id <= 0xFFFFFFFFull ? static_cast<DWORD>(id) : 0;
}

// Only a process id that names no process, or one that has ended, is gone: a
// process that refuses to be opened (another user's, an elevated one) lives.
bool WriterGone(DWORD id) {
    if (id == GetCurrentProcessId()) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// The temporary file the Linux launcher writes before it renames it over
// `name`: ".name." and six letters or digits, as mkostemp gives it.
bool IsLinuxCopyName(std::string_view entry, std::string_view name) {
    constexpr size_t kRandom = 6;
    if (entry.size() != name.size() + 2 + kRandom || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.')
        return false;
    for (char c : entry.substr(entry.size() - kRandom))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Whether a Linux writer's file is old enough to be a killed one's: the
// exe can't see the Linux writer's lock, and a live one renames its file
// within moments.
bool LongLeft(const FILETIME& written) {
    constexpr ULONGLONG kAge = 60ull * 10000000ull;  // 60 s in 100 ns steps
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG at = (static_cast<ULONGLONG>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    const ULONGLONG current = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return current > at && current - at > kAge;
}

}  // namespace

std::string IniCopyName(const std::string& path) {
    static volatile LONG count = 0;
    return path + std::string(kMark) + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(static_cast<unsigned long>(InterlockedIncrement(&count))) + std::string(kEnd);
}

void RemoveLeftoverIniCopies(const std::string& path) {
    const std::string folder = FolderPartOf(path);
    const std::string name = path.substr(folder.size());
    if (name.empty()) return;
    WIN32_FIND_DATAA found;
    if (const HANDLE find = FindFirstFileA((path + std::string(kMark) + "*").c_str(), &found);
        find != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const DWORD writer = WriterOf(found.cFileName, name);
            if (writer && WriterGone(writer)) {
                const std::string copy = folder + found.cFileName;
                // A copy of a read-only file is read-only too.
                SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(copy.c_str());
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    // The Linux launcher's, when it wrote the file last and was killed meanwhile.
    if (const HANDLE find = FindFirstFileA((folder + "." + name + ".*").c_str(), &found);
        find != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
            if (IsLinuxCopyName(found.cFileName, name) && LongLeft(found.ftLastWriteTime))
                DeleteFileA((folder + found.cFileName).c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
}

}  // namespace qs::platform::win32
