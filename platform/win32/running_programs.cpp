// Finds a running edition by the image paths of the running processes, and a
// start of the game under way: Wine's start.exe (desktop shortcuts, `wine
// start`, a .lnk) shows before the program it starts does.
#include "win32/running_programs.h"
#include "os.h"
#include "wine_processes.h"
#include "win32/full_path.h"
#include "win32/name_case.h"
#include "win32/paths.h"
#include "win32/wide_text.h"

#include <windows.h>
#include <tlhelp32.h>

#include <optional>
#include <string_view>

namespace qs::platform::win32 {
namespace {

// Calls a Win32 function that fills a buffer and returns the length it needs.
template <typename Fill>
std::wstring Filled(Fill fill) {
    std::wstring text(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD n = fill(text.data(), static_cast<DWORD>(text.size()));
        if (n == 0) return {};
        if (n < text.size()) {
            text.resize(n);
            return text;
        }
        text.assign(n, L'\0');
    }
    return {};
}

// The full path with a short (8.3) name in it spelt in full, as an image path is.
std::wstring FullLongPath(const std::wstring& path) {
    const std::wstring full = FullPath(path);
    std::wstring longPath = Filled([&](wchar_t* buffer, DWORD size) {
        return GetLongPathNameW(full.c_str(), buffer, size);
    });
    return longPath.empty() ? full : longPath;
}

// The file behind a path, whatever way the path reaches it (junction, mapped
// drive, short name): its volume and index on that volume.
struct FileId {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::wstring& path) {
    // No access asked: a running program's file is open without write sharing.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

struct Program {
    std::wstring path;  // full and long
    std::optional<FileId> file;
};

std::wstring ImagePath(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};  // another user's, protected, or already gone
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    const bool ok = QueryFullProcessImageNameW(process, 0, path.data(), &size);
    CloseHandle(process);
    if (!ok) return {};
    path.resize(size);
    return path;
}

// The index of the program the image is, by its path or, when the file name
// fits, by the file itself.
std::optional<size_t> Match(std::vector<Program>& programs, const std::wstring& image) {
    for (size_t i = 0; i < programs.size(); ++i)
        if (SameFileName(image, programs[i].path)) return i;
    const std::wstring_view name = NameOf(image);
    // A short name (one with "~") may stand for any long one.
    const bool shortName = name.find(L'~') != std::wstring_view::npos;
    std::optional<std::optional<FileId>> imageId;
    for (size_t i = 0; i < programs.size(); ++i) {
        if (!shortName && !SameFileName(name, NameOf(programs[i].path))) continue;
        if (!programs[i].file) continue;
        if (!imageId) imageId = IdOf(image);
        if (*imageId && **imageId == *programs[i].file) return i;
    }
    return std::nullopt;
}

// Whether the process is Wine's start.exe, made less than
// kStartingSeconds ago: a start under way, whose program is not to be told
// from here. An older one is a start that hangs, or one that waits for its
// program (found by its own image then).
bool YoungStart(const PROCESSENTRY32W& entry) {
    if (!SameFileName(entry.szExeFile, wine::kStartWide)) return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) return false;
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    const bool ok = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!ok) return false;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) { return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
    // 100 ns units; a process not yet set up tells no time at all.
    if (ticks(created) == 0 || ticks(created) > ticks(now)) return false;
    return ticks(now) - ticks(created) < ULONGLONG{kStartingSeconds} * 10'000'000;
}

}  // namespace

namespace {

// One pass over the processes: the program found, or whether a start is under way.
std::string LookOnce(std::vector<Program>& wanted, const std::vector<std::string>& programs, bool& starting) {
    starting = false;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return {};
    std::string found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && found.empty();
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == 0) continue;  // the idle process has no image
        const std::wstring image = ImagePath(entry.th32ProcessID);
        if (image.empty()) continue;
        if (const auto index = Match(wanted, image)) found = programs[*index];
        else starting = starting || YoungStart(entry);
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace

std::string FindRunningProgram(const std::vector<std::string>& programs) {
    std::vector<Program> wanted;
    for (const std::string& program : programs) {
        const std::wstring path = FullLongPath(WideFromAnsi(program));
        wanted.push_back({path, IdOf(path)});
    }
    if (wanted.empty()) return {};

    // A process caught between two images (a start handing over to its
    // program, Wine's loader) shows nothing for a moment: a look that finds
    // nothing is taken again a little later.
    bool starting = false;
    std::string found = LookOnce(wanted, programs, starting);
    if (found.empty() && !starting) {
        Sleep(kSecondLookMs);
        found = LookOnce(wanted, programs, starting);
    }
    return found.empty() && starting ? std::string(kStartingProgram) : found;
}

}  // namespace qs::platform::win32
