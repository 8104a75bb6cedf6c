#include "win32/program_starter.h"

#include <shellapi.h>

#include <string_view>

#include "win32/system_error.h"
#include "win32/system_library.h"
#include "win32/wide_text.h"

namespace qs::platform::win32 {
namespace {

// The starter's switch: no player types it, and it is looked for only first.
constexpr std::wstring_view kStarterSwitch = L"--quorvane-shell-start-program";

// One argument as CommandLineToArgvW reads it back: quoted, and the
// backslashes before a quote (a folder's closing one) doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
        } else {
            if (c == L'"') quoted.append(backslashes + 1, L'\\');
            backslashes = 0;
        }
        quoted += c;
    }
    quoted.append(backslashes, L'\\');
    return quoted + L"\"";
}

// The shell's start of `program` in `folder`: 0, or the system's error code.
DWORD StartAsTheShellDoes(const wchar_t* program, const wchar_t* folder) {
    const auto execute = ShellFunction<decltype(&ShellExecuteExW)>("ShellExecuteExW");
    if (!execute) return GetLastError();
    const ComApartment com;
    // No UI of the shell's own: a failure is told on the launcher's message
    // line. NOASYNC: the starter ends right after.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = program;
    info.lpDirectory = folder;
    info.nShow = SW_SHOWDEFAULT;
    if (execute(&info)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    return error == ERROR_SUCCESS ? ERROR_GEN_FAILURE : error;
}

// A run as the starter does its one start and ends, before anything else of
// the program runs: every program of the launcher's that starts one (the
// exe, the tests) can be its own starter.
const bool kRanAsStarter = [] {
    const wchar_t* line = GetCommandLineW();
    if (!line || std::wstring_view(line).find(kStarterSwitch) == std::wstring_view::npos) return false;
    const auto split = ShellFunction<decltype(&CommandLineToArgvW)>("CommandLineToArgvW");
    int count = 0;
    wchar_t** arguments = split ? split(line, &count) : nullptr;
    if (!arguments || count != 4 || kStarterSwitch != arguments[1]) {
        if (arguments) LocalFree(arguments);
        return false;
    }
    const DWORD result = StartAsTheShellDoes(arguments[2], arguments[3]);
    LocalFree(arguments);
    ExitProcess(result);
}();

}  // namespace

HANDLE BeginStart(const std::string& program, const std::string& workFolder, Status& refused) {
    const std::wstring self = WideModulePath();
    std::wstring line = Quoted(self) + L" " + std::wstring(kStarterSwitch) + L" " + Quoted(WideFromAnsi(program)) +
                        L" " + Quoted(WideFromAnsi(workFolder));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Nothing inherited: the edition the starter starts holds nothing of the launcher's.
    if (!CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info)) {
        refused = LastErrorStatus(Utf8FromWide(self));
        return nullptr;
    }
    CloseHandle(info.hThread);
    return info.hProcess;
}

Status StarterResult(HANDLE starter, const std::string& programShown) {
    DWORD code = ERROR_GEN_FAILURE;
    if (!GetExitCodeProcess(starter, &code)) code = GetLastError();
    CloseHandle(starter);
    return code == ERROR_SUCCESS ? Status{} : ErrorStatus(code, programShown);
}

}  // namespace qs::platform::win32
