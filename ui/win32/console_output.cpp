#include "console_output.h"

#include <windows.h>

#include "windows_api.h"

namespace qs::win32 {
namespace {

bool WriteConsoleText(HANDLE console, const std::string& utf8) {
    // The console's own code page may be anything: it takes UTF-16 whole.
    const std::wstring wide = platform::win32::WideFromUtf8(utf8);
    DWORD wrote = 0;
    return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &wrote, nullptr) &&
           wrote == wide.size();
}

bool WriteTo(HANDLE out, const std::string& utf8) {
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) return WriteConsoleText(out, utf8);
    // A file or a pipe gets the bytes as they are: UTF-8, as scripts read JSON.
    DWORD wrote = 0;
    return WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &wrote, nullptr) && wrote == utf8.size();
}

}  // namespace

bool WriteToStandardOutput(const std::string& utf8) {
    const HANDLE inherited = GetStdHandle(STD_OUTPUT_HANDLE);
    if (inherited && inherited != INVALID_HANDLE_VALUE && GetFileType(inherited) != FILE_TYPE_UNKNOWN)
        return WriteTo(inherited, utf8);
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return false;
    const bool done = WriteConsoleText(console, utf8);
    CloseHandle(console);
    return done;
}

}  // namespace qs::win32
