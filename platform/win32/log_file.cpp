#include "win32/log_file.h"

#include <windows.h>

#include "log_text.h"
#include "win32/paths.h"
#include "win32/system_error.h"
#include "win32/wide_text.h"

namespace qs::platform::win32 {
namespace {

std::wstring Environment(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (got == 0) return {};
        if (got < value.size()) {
            value.resize(got);
            return value;
        }
        value.resize(got);
    }
}

// Shared for reading and for the next launcher's append: a player may have
// the log open in an editor.
HANDLE OpenLog(const std::wstring& path) {
    return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::wstring LogFilePath() {
    std::wstring folder = Environment(L"LOCALAPPDATA");
    if (folder.empty()) return {};
    return WithClosingBackslash(WithoutClosingSeparators(folder)) + L"quorvane-shell\\quorvane-shell.log";
}

std::string AnsiLogFilePath() {
    const std::wstring wide = LogFilePath();
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string ansi(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), size, nullptr,
                            nullptr);
    return ansi;
}

Status AppendToLog(const std::wstring& path, const std::string& lines) {
    if (path.empty()) return ErrorStatus(ERROR_PATH_NOT_FOUND);
    CreateDirectoryW(FolderPartOf(path).c_str(), nullptr);  // there already, mostly
    HANDLE file = OpenLog(path);
    if (file == INVALID_HANDLE_VALUE) return LastErrorStatus();
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
        size.QuadPart + static_cast<LONGLONG>(lines.size()) > kLogBytes / 2) {
        CloseHandle(file);
        const std::wstring older = path + L".1";
        if (!MoveFileExW(path.c_str(), older.c_str(), MOVEFILE_REPLACE_EXISTING) &&
            GetLastError() != ERROR_FILE_NOT_FOUND)
            return LastErrorStatus();
        file = OpenLog(path);
        if (file == INVALID_HANDLE_VALUE) return LastErrorStatus();
    }
    std::string text;
    for (const char c : WithHomeAsTilde(lines, Utf8FromWide(Environment(L"USERPROFILE")), true)) {
        if (c == '\n') text += '\r';
        text += c;
    }
    DWORD wrote = 0;
    const bool done = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) &&
                      wrote == text.size();
    const Status status = done ? Status{} : LastErrorStatus();
    CloseHandle(file);
    return status;
}

}  // namespace qs::platform::win32
