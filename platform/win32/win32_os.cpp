// The launcher's operating-system calls on Windows: the ANSI ("A") functions.
#include "os.h"
#include "error.h"

#include <windows.h>
#include <shellapi.h>

namespace qs::platform {
namespace {

std::wstring Widen(const std::string& text, UINT codePage) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr,
                        nullptr);
    return text;
}

// Drops the profile cache's copy so the file on disk is the only state.
void ReleaseIni(const std::string& path) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}

// One name per INI file for the lock below: the full path, upper-cased as
// Windows matches paths, hashed (FNV-1a 64) since a kernel object's name may
// hold no backslash after its namespace.
std::wstring IniLockName(const std::string& path) {
    std::wstring full = Widen(path, CP_ACP);
    const DWORD size = GetFullPathNameW(full.c_str(), 0, nullptr, nullptr);
    if (size > 0) {
        std::wstring resolved(size, L'\0');
        const DWORD n = GetFullPathNameW(full.c_str(), size, resolved.data(), nullptr);
        if (n > 0 && n < size) full = resolved.substr(0, n);
    }
    if (!full.empty()) {
        const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.data(),
                                    static_cast<int>(full.size()), nullptr, 0, nullptr, nullptr, 0);
        std::wstring upper(static_cast<size_t>(n > 0 ? n : 0), L'\0');
        if (n > 0 && LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, full.data(),
                                   static_cast<int>(full.size()), upper.data(), n, nullptr, nullptr, 0) == n)
            full = upper;
    }
    unsigned long long hash = 14695981039346656037ull;
    for (wchar_t c : full) {
        for (int byte = 0; byte < 2; ++byte) {
            hash ^= (static_cast<unsigned>(c) >> (8 * byte)) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    wchar_t hex[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 0xF];
    hex[16] = L'\0';
    return std::wstring(L"Local\\quorvane-shell-ini-") + hex;
}

// Two launchers writing one INI file at once each rewrite the whole file from
// their own copy and lose each other's keys, and a reader meanwhile can find
// the file cut short: accesses to a file take turns through a named mutex. A writer killed mid-write leaves it abandoned, which
// hands it on. Without the mutex (it can't be made, or a hung holder keeps it
// past the wait) the access goes ahead unlocked, as it always did, rather than
// freezing the window; a read, which the timer does ten times a second, waits less.
class IniLock {
public:
    enum Use : DWORD { kRead = 250, kWrite = 5000 };  // ms; one write takes a few
    IniLock(const std::string& path, Use use)
        : mutex_(CreateMutexW(nullptr, FALSE, IniLockName(path).c_str())) {
        if (!mutex_) return;
        const DWORD wait = WaitForSingleObject(mutex_, use);
        held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    }
    ~IniLock() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    IniLock(const IniLock&) = delete;
    IniLock& operator=(const IniLock&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
};

class RegistryKey {
public:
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

class Win32Os final : public Os {
public:
    std::string OwnFolder() override {
        std::string path(MAX_PATH, '\0');
        for (;;) {
            const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (n == 0) return {};
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(path.size() * 2);
        }
        const size_t cut = path.find_last_of("\\:");
        return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    }

    // The settings stay beside the exe, as they always have on Windows.
    std::string SettingsFolder() override { return OwnFolder(); }

    std::string ReadIni(const std::string& path, const std::string& section,
                        const std::string& key) override {
        const IniLock lock(path, IniLock::kRead);
        char buffer[2048];
        const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, sizeof buffer,
                                                 path.c_str());
        ReleaseIni(path);
        return std::string(buffer, n);
    }

    void WriteIni(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& value) override {
        const IniLock lock(path, IniLock::kWrite);
        const BOOL ok = WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str());
        ReleaseIni(path);
        if (!ok) throw Error("Unable to write to " + ToUtf8(path));
    }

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
            if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
                throw Error("Failed to get data for '" + ToUtf8(name) + "'");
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

    bool FileExists(const std::string& path) override {
        WIN32_FIND_DATAA data;
        const HANDLE find = FindFirstFileA(path.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return false;
        FindClose(find);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        FILETIME local;
        WORD date = 0, time = 0;
        return FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) &&
               FileTimeToDosDateTime(&local, &date, &time);
    }

    bool Rename(const std::string& from, const std::string& to) override {
        return MoveFileA(from.c_str(), to.c_str()) != 0;
    }

    bool RemoveFile(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }

    bool RemoveFolder(const std::string& path) override { return RemoveDirectoryA(path.c_str()) != 0; }

    bool MakeRemovable(const std::string& path, bool folder) override {
        return SetFileAttributesA(path.c_str(), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL) != 0;
    }

    bool ListFolder(const std::string& path, std::vector<DirEntry>& entries) override {
        WIN32_FIND_DATAA data;
        const HANDLE find = FindFirstFileA((path + "\\*.*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return false;
        do {
            entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                               (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return true;
    }

    bool StartProgram(const std::string& program, const std::string& workFolder) override {
        const HINSTANCE result = ShellExecuteA(nullptr, "open", program.c_str(), nullptr, workFolder.c_str(),
                                               SW_SHOWDEFAULT);
        return reinterpret_cast<INT_PTR>(result) > 32;
    }

    std::string ToUtf8(const std::string& ansi) override { return Narrow(Widen(ansi, CP_ACP), CP_UTF8); }
};

}  // namespace

Os& NativeOs() {
    static Win32Os os;
    return os;
}

}  // namespace qs::platform
