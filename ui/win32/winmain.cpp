// The Windows launcher's entry: a start straight to an edition when the command
// line asks for one, else (or when that launch stops) the main window and its
// message loop.
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "console_output.h"
#include "direct_launch.h"
#include "error_box.h"
#include "exit_status.h"
#include "language.h"
#include "main.h"
#include "status_report.h"
#include "texts.h"
#include "windows_api.h"
#include "window_logic.h"

namespace {

// Whether anything follows the program's name on the command line (the name
// quoted or up to the first blank): most starts have nothing, and they need
// not load the shell to learn it.
bool HasArguments(const wchar_t* line) {
    const wchar_t* p = line;
    if (*p == L'"') {
        for (++p; *p && *p != L'"'; ++p) {
        }
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return *p != L'\0';
}

// The arguments after the program's name, split as Windows programs split them.
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    const wchar_t* line = GetCommandLineW();
    if (!HasArguments(line)) return args;
    const auto split = qs::platform::win32::ShellFunction<decltype(&CommandLineToArgvW)>("CommandLineToArgvW");
    int count = 0;
    LPWSTR* argv = split ? split(line, &count) : nullptr;
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.push_back(qs::platform::win32::Utf8FromWide(argv[i]));
    LocalFree(argv);
    return args;
}

// A GUI program has no console to print to: usage and version go in a box.
void Tell(const std::string& utf8, UINT icon) {
    MessageBoxW(nullptr, qs::platform::win32::WideFromUtf8(utf8).c_str(), qs::win32::BoxTitle().c_str(),
                MB_OK | icon | MB_TASKMODAL);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    using Action = qs::ui::CommandLine::Action;
    // Before anything is said: the usage and its errors too follow the user's UI language.
    qs::UseSessionLanguage(qs::platform::NativeOs());
    const qs::ui::CommandLine command = qs::ui::ParseCommandLine(Arguments(), {true, {}});
    const std::string program = "quorvane-shell";
    switch (command.action) {
        case Action::kHelp: Tell(qs::ui::Usage(program, true), MB_ICONINFORMATION); return 0;
        case Action::kVersion: Tell(qs::ui::VersionText(program), MB_ICONINFORMATION); return 0;
        case Action::kError:
            Tell(command.error + "\n\n" + qs::ui::Usage(program, true), MB_ICONERROR);
            return qs::ui::kUsageExitStatus;
        case Action::kStatus:
            return qs::win32::WriteToStandardOutput(qs::ui::StatusJson(qs::platform::NativeOs()))
                       ? 0
                       : qs::ui::kNotWrittenExitStatus;
        case Action::kLaunch:
        case Action::kWindow: break;
    }

    // No COM here: what needs it starts it (most starts need none).
    int result = 1;
    // A shortcut's launch: the window opens only when it stops.
    std::optional<qs::ui::DirectLaunch> launch;
    if (command.action == Action::kLaunch) launch = qs::ui::LaunchDirectly(qs::platform::NativeOs(), command.code);
    if (launch && launch->Started()) {
        result = 0;
    } else {
        TFormMain FormMain(qs::platform::NativeOs());
        if (FormMain.Create(instance)) {
            // Not when the player chose to start again as administrator while it was created.
            if (!FormMain.QuitRequested()) {
                const bool stopped = launch && !launch->seedingFailed;
                // The window opens with the reason already on its message line.
                if (stopped) FormMain.SayStoppedLaunch(*launch);
                // showCommand carries the start's wish: normal, minimised or maximised.
                FormMain.Show(showCommand);
                if (stopped) FormMain.ShowStoppedLaunch(*launch);
            }
            result = RunMessageLoop(FormMain);
            // Closed after a stopped launch, the program ends as that launch
            // did; an edition started from the window ends it as started.
            if (launch && !FormMain.QuitRequested()) result = qs::ui::ExitStatus(launch->outcome);
        } else {
            const qs::platform::Status why = qs::platform::win32::LastErrorStatus();
            qs::win32::ShowErrorBox(nullptr, qs::text::WindowNotCreated(why.reason));
        }
    }
    return result;
}
