#include "win32/program_starter.h"

#include <shellapi.h>
#include <tlhelp32.h>

#include <cwchar>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "win32/name_case.h"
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

// What the starter is to start travels in its environment, not on its
// command line: a starter held at its own creation must never be taken for
// the edition by anything that reads command lines.
constexpr const wchar_t* kProgramVariable = L"QUORVANE_SHELL_START_PROGRAM";
constexpr const wchar_t* kFolderVariable = L"QUORVANE_SHELL_START_FOLDER";
// The launcher's process id: the starter ends with it.
constexpr const wchar_t* kParentVariable = L"QUORVANE_SHELL_START_PARENT";

// How long a starter whose launcher is gone lets the start already under way
// finish: ended sooner, it could leave the edition held at its creation.
constexpr DWORD kOrphanedStartMs = 10000;

// The variable's value, then taken out of the environment the edition inherits.
bool TakeVariable(const wchar_t* name, std::wstring& value) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return false;
    value.assign(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size) return false;
    value.resize(length);
    SetEnvironmentVariableW(name, nullptr);
    return true;
}

// The launcher that started this starter, open to be waited on; null when
// it is gone already, or the id now names a process made after this one.
HANDLE OpenParent(const std::wstring& id) {
    const DWORD pid = static_cast<DWORD>(std::wcstoul(id.c_str(), nullptr, 10));
    if (pid == 0) return nullptr;
    const HANDLE parent = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!parent) return nullptr;
    FILETIME parentMade{}, ownMade{}, unused{};
    const bool older = GetProcessTimes(parent, &parentMade, &unused, &unused, &unused) &&
                       GetProcessTimes(GetCurrentProcess(), &ownMade, &unused, &unused, &unused) &&
                       CompareFileTime(&parentMade, &ownMade) <= 0;
    if (!older || WaitForSingleObject(parent, 0) != WAIT_TIMEOUT) {
        CloseHandle(parent);
        return nullptr;
    }
    return parent;
}

struct StartRequest {
    std::wstring program, folder;
    DWORD result = ERROR_GEN_FAILURE;
};

DWORD WINAPI StartInThread(void* request) {
    auto* start = static_cast<StartRequest*>(request);
    start->result = StartAsTheShellDoes(start->program.c_str(), start->folder.c_str());
    return 0;
}

// The starter's one start, while its launcher lives. A launcher gone before
// it begins (killed as the starter was made) starts nothing; one gone during
// the start leaves it kOrphanedStartMs to finish. Never more than its own
// end: the edition is a process of its own that nothing here ends.
DWORD StartForParent(const std::wstring& parentId, StartRequest& request) {
    const HANDLE parent = OpenParent(parentId);
    if (!parent) return ERROR_CANCELLED;
    const HANDLE worker = CreateThread(nullptr, 0, StartInThread, &request, 0, nullptr);
    if (!worker) {
        CloseHandle(parent);
        return StartAsTheShellDoes(request.program.c_str(), request.folder.c_str());
    }
    const HANDLE both[] = {worker, parent};
    if (WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0 &&
        WaitForSingleObject(worker, kOrphanedStartMs) != WAIT_OBJECT_0) {
        CloseHandle(parent);
        return ERROR_CANCELLED;  // the thread is left to the process's end
    }
    CloseHandle(worker);
    CloseHandle(parent);
    return request.result;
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
    const bool starter = arguments && count == 2 && kStarterSwitch == arguments[1];
    if (arguments) LocalFree(arguments);
    if (!starter) return false;
    // Made at idle priority, the mark of a starter not yet at work (below);
    // the edition must not inherit it.
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    StartRequest request;
    std::wstring parent;
    if (!TakeVariable(kProgramVariable, request.program) || !TakeVariable(kFolderVariable, request.folder) ||
        !TakeVariable(kParentVariable, parent))
        ExitProcess(ERROR_INVALID_PARAMETER);
    ExitProcess(StartForParent(parent, request));
}();

// The launcher's environment block with the two starter variables set.
std::wstring StarterEnvironment(const std::wstring& program, const std::wstring& folder) {
    std::wstring block;
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = own; *entry; entry += wcslen(entry) + 1) {
            const std::wstring_view text(entry);
            // An inherited copy of either is replaced, never doubled.
            if (text.starts_with(std::wstring(kProgramVariable) + L"=") ||
                text.starts_with(std::wstring(kFolderVariable) + L"=") ||
                text.starts_with(std::wstring(kParentVariable) + L"="))
                continue;
            block.append(text).push_back(L'\0');
        }
        FreeEnvironmentStringsW(own);
    }
    block.append(kProgramVariable).append(L"=").append(program).push_back(L'\0');
    block.append(kFolderVariable).append(L"=").append(folder).push_back(L'\0');
    block.append(kParentVariable).append(L"=").append(std::to_wstring(GetCurrentProcessId())).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// Whether the process `id` is gone, or the id now names a process made after `made`.
bool GoneSince(DWORD id, const FILETIME& made) {
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    FILETIME created{}, unused{};
    const bool gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0 ||
                      (GetProcessTimes(process, &created, &unused, &unused, &unused) &&
                       CompareFileTime(&created, &made) > 0);
    CloseHandle(process);
    return gone;
}

// Ends the starters of this program that a launcher killed while making
// them left held for good: Windows (and Wine) lets a new process run only
// once its creator's call returns, so no code of the starter's own ever
// runs to end it. Such a starter still bears the idle priority it was made
// with, which a running one drops at once, and its launcher is gone.
void EndHeldStarters() {
    const std::wstring self = WideModulePath();
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE,
                                           entry.th32ProcessID);
        if (!process) continue;
        wchar_t image[MAX_PATH * 4];
        DWORD size = static_cast<DWORD>(std::size(image));
        FILETIME made{}, unused{};
        if (GetPriorityClass(process) == IDLE_PRIORITY_CLASS && QueryFullProcessImageNameW(process, 0, image, &size) &&
            SameFileName(std::wstring_view(image, size), self) &&
            GetProcessTimes(process, &made, &unused, &unused, &unused) && GoneSince(entry.th32ParentProcessID, made))
            TerminateProcess(process, ERROR_CANCELLED);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

}  // namespace

HANDLE BeginStart(const std::string& program, const std::string& workFolder, Status& refused) {
    EndHeldStarters();
    const std::wstring self = WideModulePath();
    std::wstring line = Quoted(self) + L" " + std::wstring(kStarterSwitch);
    std::wstring environment = StarterEnvironment(WideFromAnsi(program), WideFromAnsi(workFolder));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Nothing inherited: the edition the starter starts holds nothing of the launcher's.
    if (!CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | IDLE_PRIORITY_CLASS, environment.data(),
                        nullptr, &startup, &info)) {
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
