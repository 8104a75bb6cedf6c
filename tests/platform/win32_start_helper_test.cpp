// The start helper (this very test program, run with the helper's switch)
// ends by itself when the launcher that made it is gone, and starts nothing
// then; while its launcher lives it does its start.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace qs::test {
namespace {

// The helper's exit code, run with `parent` as its launcher's process id.
DWORD HelperExitCode(DWORD parent, const std::wstring& program) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" --quorvane-shell-start-program";
    std::wstring environment;
    environment += L"QUORVANE_SHELL_START_PROGRAM=" + program + L'\0';
    environment += L"QUORVANE_SHELL_START_FOLDER=C:\\" + std::wstring(1, L'\0');
    environment += L"QUORVANE_SHELL_START_PARENT=" + std::to_wstring(parent) + L'\0';
    environment += L'\0';
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), nullptr, &startup, &info))
        return 0xFFFFFFFF;
    CloseHandle(info.hThread);
    WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 0xFFFFFFFE;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return code;
}

// The id of a process that has ended.
DWORD EndedProcess() {
    wchar_t line[] = L"cmd.exe /c exit";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info))
        return 0;
    WaitForSingleObject(info.hProcess, 60000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return info.dwProcessId;
}

TEST(StartHelper, EndsAtOnceAndStartsNothingWhenItsLauncherIsGone) {
    const DWORD gone = EndedProcess();
    ASSERT_NE(gone, 0u);
    EXPECT_EQ(HelperExitCode(gone, L"C:\\no-such-folder\\quorvanedru.exe"), static_cast<DWORD>(ERROR_CANCELLED));
}

TEST(StartHelper, StartsWhileItsLauncherLives) {
    // A program that is not there: the shell's own refusal shows the start was made.
    const DWORD code = HelperExitCode(GetCurrentProcessId(), L"C:\\no-such-folder\\quorvanedru.exe");
    EXPECT_NE(code, static_cast<DWORD>(ERROR_CANCELLED));
    EXPECT_NE(code, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_LT(code, 0xFFFFFFFEu);
}

}  // namespace
}  // namespace qs::test
