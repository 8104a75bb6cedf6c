#include "win32/folder_lock_file.h"

#include "shared_folder_lock.h"
#include "win32/paths.h"
#include "win32/system_error.h"
#include "win32/wide_text.h"

namespace qs::platform::win32 {
namespace {

std::wstring Hex(unsigned long long value, int digits) {
    std::wstring text(static_cast<size_t>(digits), L'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = L"0123456789abcdef"[value & 0xF];
    return text;
}

}  // namespace

std::wstring FolderMutexName(const std::string& folder) {
    const std::wstring path = WideFromAnsi(WithoutClosingSeparators(folder));
    const HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!ok || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    const unsigned long long index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return L"Local\\quorvane-shell-folder-" + Hex(info.dwVolumeSerialNumber, 8) + L"-" + Hex(index, 16);
}

LockFile::~LockFile() {
    if (file_ == INVALID_HANDLE_VALUE) return;
    if (locked_) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(kFolderLockOffset);
        at.OffsetHigh = static_cast<DWORD>(kFolderLockOffset >> 32);
        // Let go at once: a closed handle's locks go only when the system gets to it.
        UnlockFileEx(file_, 0, static_cast<DWORD>(kFolderLockLength), 0, &at);
    }
    CloseHandle(file_);
}

Status LockFile::Open(const std::string& folder) {
    const std::string path = FolderLockFileShown(WithoutClosingSeparators(folder) + "\\");
    shown_ = Utf8FromWide(WideFromAnsi(path));
    const std::wstring wide = WideFromAnsi(path);
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Not through a link: whatever sits at the name is looked at, never what it points to.
    constexpr DWORD kFlags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT;
    file_ = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr, OPEN_ALWAYS, kFlags, nullptr);
    // A folder that takes no new file, or a file this user may only read:
    // one already there serves for reading, which is all a lock needs.
    if (file_ == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file_ = CreateFileW(wide.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, kFlags, nullptr);
    DWORD error = file_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_ACCESS_DENIED;  // the folder took no new file
    // A folder at that name refuses its opening as access denied, which
    // would send the player to run as administrator for nothing.
    const DWORD there = GetFileAttributesW(wide.c_str());
    if (error == ERROR_ACCESS_DENIED && there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY))
        error = ERROR_FILE_EXISTS;
    // Anything but a plain file at that name was not put there by a launcher.
    BY_HANDLE_FILE_INFORMATION info{};
    if (error == ERROR_SUCCESS &&
        (GetFileType(file_) != FILE_TYPE_DISK || !GetFileInformationByHandle(file_, &info) ||
         (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))))
        error = ERROR_FILE_EXISTS;
    if (error == ERROR_SUCCESS) return {};
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    Status status = ErrorStatus(error, shown_);
    status.reason = AboutLockFile(shown_, status.reason);
    return status;
}

bool LockFile::TryLock(bool& busy, Status& status) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(kFolderLockOffset);
    at.OffsetHigh = static_cast<DWORD>(kFolderLockOffset >> 32);
    busy = false;
    if (LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   static_cast<DWORD>(kFolderLockLength), 0, &at)) {
        locked_ = true;
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
        busy = true;
        return false;
    }
    status = ErrorStatus(error, shown_);
    status.reason = AboutLockFile(shown_, status.reason);
    return false;
}

}  // namespace qs::platform::win32
