// The launcher's operating-system calls on Windows: the ANSI ("A") functions.
#include "os.h"
#include "error.h"
#include "ini_value.h"
#include "lock_wait.h"
#include "program_image.h"
#include "win32/folder_lock_file.h"
#include "win32/full_path.h"
#include "win32/ini_copy.h"
#include "win32/lock_name.h"
#include "win32/name_case.h"
#include "win32/paths.h"
#include "win32/log_file.h"
#include "win32/program_starter.h"
#include "win32/running_programs.h"
#include "win32/settings_folder.h"
#include "win32/system_library.h"
#include "win32/system_error.h"
#include "win32/trash.h"
#include "win32/wide_text.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace qs::platform {
namespace {

// Drops the profile cache's copy so the file on disk is the only state.
void ReleaseIni(const std::string& path) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

using win32::LockName;

// One try at a mutex, in its queue for up to `blockMs`. An abandoned one was
// a killed holder's: it is ours now.
LockTry TakeMutex(HANDLE mutex, int blockMs) {
    const DWORD wait = WaitForSingleObject(mutex, static_cast<DWORD>(blockMs));
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) return LockTry::kHad;
    return wait == WAIT_TIMEOUT ? LockTry::kHeld : LockTry::kFailed;
}

// Two launchers writing one INI file at once each rewrite the whole file from
// their own copy and lose each other's keys, and a reader meanwhile can find
// the file cut short: accesses to a file take turns through a named mutex.
// A writer killed mid-write leaves it abandoned, which hands it on. A write
// waits for its turn as long as any lock of the launcher is waited for and is
// refused after that; it goes ahead without the mutex only where none can be
// made. A read, which changes nothing and which the timer does ten times a
// second, waits less and then reads all the same.
class IniLock {
public:
    enum Use : int { kRead = 250, kWrite = kLockWaitMs };  // ms; one write takes a few
    IniLock(const std::string& path, Use use)
        : mutex_(CreateMutexW(nullptr, FALSE, LockName(L"ini", path).c_str())) {
        if (!mutex_) return;
        const LockTry waited = WaitForLock(use, [this](int blockMs) { return TakeMutex(mutex_, blockMs); });
        held_ = waited == LockTry::kHad;
        busy_ = waited == LockTry::kHeld;
    }
    // Another holder kept it for the whole wait.
    bool busy() const { return busy_; }
    ~IniLock() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    IniLock(const IniLock&) = delete;
    IniLock& operator=(const IniLock&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
    bool busy_ = false;
};

// Waits `ms` (INFINITE: for ever), or until `handle` is signalled, in steps
// between which `whileWaiting`, when set, is called. True when signalled.
bool WaitInSteps(DWORD ms, HANDLE handle, const std::function<void()>& whileWaiting) {
    const ULONGLONG end = ms == INFINITE ? ~0ULL : GetTickCount64() + ms;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD step = static_cast<DWORD>(std::min<ULONGLONG>(now >= end ? 0 : end - now, kWaitStepMs));
        if (!handle) {
            Sleep(step);
        } else if (const DWORD woke = WaitForSingleObject(handle, step); woke != WAIT_TIMEOUT) {
            return woke == WAIT_OBJECT_0 || woke == WAIT_ABANDONED;  // or the wait failed
        }
        if (GetTickCount64() >= end) return false;
        if (whileWaiting) whileWaiting();
    }
}

// A path as the player reads it in a message.
std::string Utf8Path(const std::string& ansi) { return win32::Utf8FromWide(win32::WideFromAnsi(ansi)); }

// A junction or symbolic link (under Wine, a Unix symbolic link too): an INI
// file's name that is one may lead to any file of the player's, put there by
// whoever may write the folder, so it is neither read nor written through.
// The path the system opens for `path`, all links followed ("\\?\C:\..."); "" when unknown.
std::wstring FinalPath(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    CloseHandle(handle);
    final.resize(n < final.size() ? n : 0);
    return final;
}

bool IsReparsePoint(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    // Wine shows a Unix symbolic link with the attributes of what it points
    // to: only where the name leads tells it, against where its folder leads
    // (a game folder reached through a link is no link of the file's own).
    const std::wstring full = win32::FullPath(win32::WideFromAnsi(path));
    const size_t cut = full.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut + 1 >= full.size()) return false;
    const std::wstring file = FinalPath(full), folder = FinalPath(full.substr(0, cut + 1));
    if (file.empty() || folder.empty()) return false;
    const std::wstring expected = win32::WithClosingBackslash(folder) + full.substr(cut + 1);
    return !win32::SameFileName(file, expected);
}

// The last error, read before anything else can change it, naming `ansiPath`.
Status LastErrorAbout(const std::string& ansiPath) {
    const DWORD error = GetLastError();
    return win32::ErrorStatus(error, Utf8Path(ansiPath));
}

// Scanners and indexers open a file for a moment just after it changed; a
// rename or removal refused meanwhile is tried again with growing pauses,
// about two seconds in all, before the refusal counts.
template <class Call>
Status WaitingOutBriefLocks(const std::string& path, const std::function<void()>& whileWaiting, Call call) {
    constexpr DWORD kBudgetMs = 2000;
    DWORD waited = 0;
    for (DWORD pause = 25;; pause *= 2) {
        if (call()) return {};
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || waited >= kBudgetMs)
            return win32::ErrorStatus(error, Utf8Path(path));
        pause = std::min(pause, kBudgetMs - waited);
        WaitInSteps(pause, nullptr, whileWaiting);
        waited += pause;
    }
}

class FolderMutex final : public Os::Lock {
public:
    explicit FolderMutex(HANDLE mutex) : mutex_(mutex) {}
    ~FolderMutex() override {
        file_.reset();
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    FolderMutex(const FolderMutex&) = delete;
    FolderMutex& operator=(const FolderMutex&) = delete;
    // The lock file's lock, held along and let go first.
    void Keep(std::unique_ptr<win32::LockFile> file) { file_ = std::move(file); }

private:
    HANDLE mutex_;
    std::unique_ptr<win32::LockFile> file_;
};

// Owns one open key: moved, never copied, so the key is closed once.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    bool Open(const std::string& path, REGSAM view) {
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | view, &key_) ==
               ERROR_SUCCESS;
    }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Makes what was written to a file reach the disk: the profile functions
// write through the system's cache and never flush.
Status FlushFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrorAbout(path);
    const Status status = FlushFileBuffers(file) ? Status{} : LastErrorAbout(path);
    CloseHandle(file);
    return status;
}

// One key set (or removed, with no value) by the profile function itself, on
// the file where it stands. The profile functions empty the file and then
// write it anew: a writer killed meanwhile leaves it cut short. Only where the
// folder takes no new file, or the copy's name would be too long.
Status EditInPlace(const std::string& path, const std::string& section, const std::string& key, const char* value) {
    const BOOL ok =
        WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(), value, path.c_str());
    Status status = ok ? Status{} : LastErrorAbout(path);
    ReleaseIni(path);
    // A refused flush comes after the file changed: the caller takes it as written.
    if (status) status = FlushFile(path);
    return status;
}

// One key set (or removed, with no value) under the file's turn, so that the
// file is at any moment either as it was or as it is after the write: the
// profile function edits a copy beside the file, which is flushed and then
// renamed over it. The profile function keeps its own format byte for byte;
// the copy keeps the file's attributes. MoveFileExW rather than ReplaceFile:
// one call for a new file and an old one, written through, and one that Wine
// does as a rename, a brief lock on the file waited out (`whileWaiting`
// called meanwhile). Every error names the file, not its copy.
Status EditIni(const std::string& path, const std::string& section, const std::string& key, const char* value,
               const std::function<void()>& whileWaiting) {
    const IniLock lock(path, IniLock::kWrite);
    if (lock.busy()) return win32::ErrorStatus(WAIT_TIMEOUT);
    if (IsReparsePoint(path)) return win32::ErrorStatus(ERROR_CANT_RESOLVE_FILENAME, Utf8Path(path));
    win32::RemoveLeftoverIniCopies(path);
    // Whatever would refuse the write to the file itself (read-only, a
    // folder, another program's lock) refuses it here, with its own reason.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return win32::ErrorStatus(error, Utf8Path(path));
    } else {
        CloseHandle(file);
    }
    const bool exists = file != INVALID_HANDLE_VALUE;

    const std::string copy = win32::IniCopyName(path);
    // A path near the ANSI functions' limit leaves no room for the copy's name.
    if (copy.size() >= MAX_PATH) return EditInPlace(path, section, key, value);
    // This process never gave the name before: a file bearing it was left by
    // an ended process that had the same id (Windows soon reuses ids).
    SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(copy.c_str());
    const auto dropCopy = [&copy](Status status) {
        ReleaseIni(copy);
        DeleteFileA(copy.c_str());
        return status;
    };
    if (exists && !CopyFileA(path.c_str(), copy.c_str(), TRUE)) {
        const DWORD error = GetLastError();
        DeleteFileA(copy.c_str());
        // A folder that takes no new file: the file is changed where it stands.
        if (error == ERROR_ACCESS_DENIED) return EditInPlace(path, section, key, value);
        return win32::ErrorStatus(error, Utf8Path(path));
    }
    if (!WritePrivateProfileStringA(section.c_str(), key.empty() ? nullptr : key.c_str(), value, copy.c_str())) {
        const DWORD error = GetLastError();
        dropCopy({});
        if (!exists && error == ERROR_ACCESS_DENIED) return EditInPlace(path, section, key, value);
        return win32::ErrorStatus(error, Utf8Path(path));
    }
    ReleaseIni(copy);
    // A new file that the profile function found nothing to write to: nothing to move.
    if (GetFileAttributesA(copy.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    if (Status flushed = FlushFile(copy); !flushed) return dropCopy(win32::ErrorStatus(flushed.code, Utf8Path(path)));
    const std::wstring from = win32::WideFromAnsi(copy), to = win32::WideFromAnsi(path);
    Status moved = WaitingOutBriefLocks(path, whileWaiting, [&] {
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
    ReleaseIni(path);
    if (!moved) return dropCopy(moved);
    return {};
}

// A list of NUL-ended strings from a profile call that fills `buffer` of
// `size` and gives size - 2 when it was too small: fetched with a buffer
// large enough for all of it.
template <class Fill>
std::vector<std::string> ProfileList(Fill fill) {
    std::string buffer;
    DWORD n = 0;
    for (DWORD size = 1 << 12;; size *= 2) {
        buffer.assign(size, '\0');
        n = fill(buffer.data(), size);
        if (n + 2 < size || size >= (1u << 24)) break;
    }
    std::vector<std::string> items;
    for (size_t at = 0; at < n;) {
        const size_t end = std::min<size_t>(buffer.find('\0', at), n);
        items.emplace_back(buffer, at, end - at);
        at = end + 1;
    }
    return items;
}

class Win32Os final : public Os {
public:
    // Beside the exe, unless it may not write there (Program Files).
    std::string SettingsFolder() override {
        // Decided once: the timer's reads must not probe the folder ten times a second.
        if (!settingsFolderChosen_) settingsFolder_ = win32::ChooseSettingsFolder(settingsFolderToMake_);
        settingsFolderChosen_ = true;
        return settingsFolder_;
    }

    std::string ReadIni(const std::string& path, const std::string& section,
                        const std::string& key) override {
        if (IsReparsePoint(path)) return {};
        const IniLock lock(path, IniLock::kRead);
        char buffer[2048];
        const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof buffer,
                                                 path.c_str());
        ReleaseIni(path);
        return std::string(buffer, n);
    }

    // The sections by the list of names, each read whole, under one turn of the file.
    IniContent ReadIniFile(const std::string& path) override {
        IniContent read;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            read.missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
            if (!read.missing) read.status = win32::ErrorStatus(error, Utf8Path(path));
            return read;
        }
        if (IsReparsePoint(path)) {
            read.status = win32::ErrorStatus(ERROR_CANT_RESOLVE_FILENAME, Utf8Path(path));
            return read;
        }
        const IniLock lock(path, IniLock::kRead);
        const std::vector<std::string> names = ProfileList(
            [&](char* buffer, DWORD size) { return GetPrivateProfileSectionNamesA(buffer, size, path.c_str()); });
        for (const std::string& name : names) {
            if (std::any_of(read.sections.begin(), read.sections.end(),
                            [&](const IniSection& had) { return win32::SameProfileName(had.name, name); }))
                continue;  // only the first section of a name is read
            IniSection& section = read.sections.emplace_back(IniSection{name, {}});
            const std::vector<std::string> lines = ProfileList([&](char* buffer, DWORD size) {
                return GetPrivateProfileSectionA(name.c_str(), buffer, size, path.c_str());
            });
            for (const std::string& line : lines) {
                const size_t equals = line.find('=');
                std::string key(TrimIniBlanks(std::string_view(line).substr(0, equals)));
                if (std::any_of(section.keys.begin(), section.keys.end(),
                                [&](const auto& had) { return win32::SameProfileName(had.first, key); }))
                    continue;
                section.keys.emplace_back(std::move(key), equals == std::string::npos
                                                              ? std::string()
                                                              : IniValueAsRead(std::string_view(line).substr(equals + 1)));
            }
        }
        ReleaseIni(path);
        return read;
    }

    Status WriteIni(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) override {
        // The user's own settings folder is made at the first write there.
        if (settingsFolderToMake_ && path.starts_with(SettingsFolder()))
            CreateDirectoryA(SettingsFolder().c_str(), nullptr);
        return EditIni(path, section, key, value.c_str(), whileWaiting_);
    }

    // A section by the list of names; a key read with two defaults: only a
    // missing key gives back each one.
    IniKey FindIniKey(const std::string& path, const std::string& section, const std::string& key) override {
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return IniKey::kNoFile;
        }
        if (IsReparsePoint(path)) return IniKey::kNoSection;
        const IniLock lock(path, IniLock::kRead);
        std::string names(1 << 16, '\0');
        const DWORD n = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), path.c_str());
        bool sectionThere = false;
        for (size_t at = 0; at < n && !sectionThere;) {
            const size_t end = names.find('\0', at);
            sectionThere = win32::SameProfileName(std::string_view(names).substr(at, end - at), section);
            at = end + 1;
        }
        IniKey found = IniKey::kNoSection;
        if (sectionThere) {
            char a[2048], b[2048];
            const DWORD na = GetPrivateProfileStringA(section.c_str(), key.c_str(), "a", a, sizeof a, path.c_str());
            const DWORD nb = GetPrivateProfileStringA(section.c_str(), key.c_str(), "b", b, sizeof b, path.c_str());
            found = std::string_view(a, na) == "a" && std::string_view(b, nb) == "b" ? IniKey::kNoKey : IniKey::kThere;
        }
        ReleaseIni(path);
        return found;
    }

    Status RemoveIniKey(const std::string& path, const std::string& section, const std::string& key) override {
        // A missing file has no key to remove, and must not be made.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
        return EditIni(path, section, key, nullptr, whileWaiting_);
    }
    Status RemoveIniFile(const std::string& path) override { return RemoveFile(path); }

    std::string ReadRegistryString(const std::string& keyPath, const std::string& name) override {
        // Read access only: full access is refused to a standard user on
        // HKEY_LOCAL_MACHINE. The game's installer wrote the 32-bit view.
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            RegistryKey key;
            if (!key.Open(keyPath, view)) continue;
            DWORD type = 0, size = 0;
            if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
                continue;
            if (size == 0) return {};
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                throw Error("Invalid data type for '" + ToUtf8(name) + "'");
            std::string data(size, '\0');
            if (const LSTATUS read = RegQueryValueExA(key.get(), name.c_str(), nullptr, &type,
                                                      reinterpret_cast<BYTE*>(data.data()), &size);
                read != ERROR_SUCCESS)
                throw Error("Failed to get data for '" + ToUtf8(name) + "'",
                            win32::ErrorStatus(static_cast<DWORD>(read)));
            data.resize(size);
            return data.substr(0, data.find('\0'));
        }
        return {};
    }

    bool FolderExists(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    bool IsLink(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

    // A last-write time with no DOS date (before 1980, after 2107) means "missing":
    // the launcher has always judged a file by its DOS date and offers no such edition.
    bool FileExists(const std::string& path) override {
        // A path past MAX_PATH is looked up in its long form: the program is
        // there, and the launch says why it can't start it.
        std::wstring wide = win32::WideFromAnsi(path);
        if (wide.size() >= MAX_PATH) wide = L"\\\\?\\" + win32::FullPath(wide);
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW(wide.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return false;
        FindClose(find);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        FILETIME local;
        WORD date = 0, time = 0;
        return FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
               FileTimeToDosDateTime(&local, &date, &time);
    }

    // Wine 8 hides a Unix link whose target is gone from attributes and
    // listings alike, yet a rename onto it is refused: a folder made there,
    // and at once removed, is the one way to ask.
    bool SomethingAt(const std::string& path) override {
        const std::wstring wide = win32::WideFromAnsi(path);
        if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        if (!CreateDirectoryW(wide.c_str(), nullptr)) return GetLastError() == ERROR_ALREADY_EXISTS;
        RemoveDirectoryW(wide.c_str());
        return false;
    }

    std::string FolderIdentity(const std::string& path) override {
        const HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        BY_HANDLE_FILE_INFORMATION info{};
        const BOOL ok = GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        if (!ok || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
        return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) + ":" +
               std::to_string(info.nFileIndexLow);
    }

    // Written through: done means on the disk, before the options record
    // that trusts the folders is written.
    Status Rename(const std::string& from, const std::string& to) override {
        const std::wstring source = win32::WideFromAnsi(from), target = win32::WideFromAnsi(to);
        return WaitingOutBriefLocks(from, whileWaiting_, [&] {
            return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        });
    }

    // The renames wrote through already.
    Status SyncFolder(const std::string&) override { return {}; }

    Status RemoveFile(const std::string& path) override {
        if (DeleteFileA(path.c_str())) return {};
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? Status{} : win32::ErrorStatus(error, Utf8Path(path));
    }

    Status RemoveLink(const std::string& path) override {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrorAbout(path);
        constexpr DWORD kFolderLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if ((attributes & kFolderLink) != kFolderLink)
            return win32::ErrorStatus(ERROR_NOT_A_REPARSE_POINT, Utf8Path(path));
        // A junction or folder link goes like an empty folder, its target untouched.
        Status removed =
            WaitingOutBriefLocks(path, whileWaiting_, [&] { return RemoveDirectoryA(path.c_str()) != 0; });
        // Windows never finds a link "not empty". Wine 8 does for a Unix link,
        // which no Windows call removes there (each refuses it, or reaches the
        // folder it points to): told as what it is, not as a full folder.
        if (removed.code == ERROR_DIR_NOT_EMPTY) return win32::ErrorStatus(ERROR_NOT_SUPPORTED, Utf8Path(path));
        return removed;
    }

    // A program's working folder holds MAX_PATH - 2 characters without its
    // closing backslash; a program not long-path aware, as the editions are,
    // gets no longer one, and Windows fails such a start only once the data
    // has moved (Wine starts it in C:\windows, or its shell crashes).
    bool WorkFolderFits(const std::string& folder) override {
        std::wstring full = win32::FullPath(win32::WideFromAnsi(folder));
        full = win32::WithoutClosingSeparators(std::move(full));
        return full.size() <= MAX_PATH - 2;
    }

    bool ProgramPathFits(const std::string& program) override {
        return win32::FullPath(win32::WideFromAnsi(program)).size() < MAX_PATH;
    }

    Status StartProgram(const std::string& program, const std::string& workFolder) override {
        // Through a starter of its own, so that a launcher killed meanwhile
        // can't leave the edition held (win32/program_starter.h). Waited
        // for as long as it takes, the caller's call between steps: it
        // answers how the start went.
        Status refused;
        const HANDLE starter = win32::BeginStart(program, workFolder, refused);
        if (!starter) return refused;
        WaitInSteps(INFINITE, starter, whileWaiting_);
        return win32::StarterResult(starter, Utf8Path(program));
    }

    void CallWhileWaiting(std::function<void()> whileWaiting) override { whileWaiting_ = std::move(whileWaiting); }

    FolderTurn LockFolder(const std::string& folder, int waitMs) override {
        FolderTurn turn;
        // Named by what the folder is, not how it is spelt: "C:\Games\Q\", a
        // drive letter mapped to it and Wine's "Z:\..." meet one mutex.
        std::wstring name = win32::FolderMutexName(folder);
        const bool there = !name.empty();
        if (!there) {
            // A folder that can't be opened has nothing to switch: its spelling will do.
            const std::string path = win32::WithoutClosingSeparators(folder);
            name = LockName(L"folder", path);
        }
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (!mutex) {
            turn.status = LastErrorAbout(folder);
            return turn;
        }
        // The mutex first, then the lock file as well, which a Linux
        // launcher of this folder locks (under Wine, the other prefixes' exes
        // too). Never gone on without it.
        std::unique_ptr<FolderMutex> lock;
        std::unique_ptr<win32::LockFile> file;
        const LockTry waited = WaitForLock(waitMs, [&](int blockMs) {
            if (!lock) {
                const LockTry had = TakeMutex(mutex, blockMs);
                if (had == LockTry::kFailed) turn.status = LastErrorAbout(folder);
                if (had != LockTry::kHad) return had;
                lock = std::make_unique<FolderMutex>(mutex);
                if (!there) return LockTry::kHad;
                file = std::make_unique<win32::LockFile>();
                if (Status opened = file->Open(folder); !opened) {
                    turn.status = opened;
                    return LockTry::kFailed;
                }
            }
            if (!file) return LockTry::kHad;
            bool busy = false;
            if (file->TryLock(busy, turn.status)) return LockTry::kHad;
            return busy ? LockTry::kHeld : LockTry::kFailed;
        });
        if (!lock) CloseHandle(mutex);
        if (waited == LockTry::kHad) {
            if (file) lock->Keep(std::move(file));
            turn.lock = std::move(lock);
        }
        turn.busy = waited == LockTry::kHeld;
        return turn;
    }

    FolderUser ProcessInGameFolder(const std::string&) override { return {}; }

    // Wine shows a Unix symbolic link as a reparse point and can't tell who
    // made it: every link is refused.
    PlantedLink LinkOfAnother(const std::string& path) override { return {IsReparsePoint(path), {}}; }

    std::string RunningProgram(const std::vector<std::string>& programs) override {
        return win32::FindRunningProgram(programs);
    }

    Status MoveToTrash(const std::string& path) override { return win32::MoveToTrash(path); }

    std::vector<std::string> PreferredLanguages() override {
        const LANGID ui = GetUserDefaultUILanguage();
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (LCIDToLocaleName(MAKELCID(ui, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0)
            return {win32::Utf8FromWide(name)};
        return {PRIMARYLANGID(ui) == LANG_RUSSIAN ? "ru" : "en"};
    }
    void UseLanguage(Language language) override { win32::SetReasonLanguage(language); }
    std::string RegistryPlace() override { return {}; }

    std::string ToUtf8(const std::string& ansi) override { return win32::Utf8FromWide(win32::WideFromAnsi(ansi)); }

    // The shell starts a Windows program itself, in the system's own
    // registry; new files take the folder's rights from its ACL, whoever
    // makes them.
    WineHost* Wine() override { return nullptr; }

    std::string LogFile() override { return win32::AnsiLogFilePath(); }
    Status AppendLog(const std::string& lines) override { return win32::AppendToLog(win32::LogFilePath(), lines); }
    bool GameControllerAttached() override { return true; }

    bool ProgramIsDamaged(const std::string& program) override {
        const HANDLE file = CreateFileW(win32::WideFromAnsi(program).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;  // the start says why
        const ProgramImage image = ImageOf([file](std::uint64_t offset, std::size_t count) {
            std::string bytes(count, '\0');
            LARGE_INTEGER at{};
            at.QuadPart = static_cast<LONGLONG>(offset);
            DWORD got = 0;
            if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
                !ReadFile(file, bytes.data(), static_cast<DWORD>(count), &got, nullptr))
                got = 0;
            bytes.resize(got);
            return bytes;
        });
        CloseHandle(file);
        // Windows runs no script by its "#!".
        return image != ProgramImage::kWindows;
    }

private:
    bool settingsFolderChosen_ = false;
    std::string settingsFolder_;
    bool settingsFolderToMake_ = false;
    std::function<void()> whileWaiting_;  // CallWhileWaiting's
};

}  // namespace

Os& NativeOs() {
    static Win32Os os;
    return os;
}

}  // namespace qs::platform
