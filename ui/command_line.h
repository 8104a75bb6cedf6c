#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the launcher is asked to do by its command line. Shortcuts start an
// edition straight away with "--launch <code>"; with no arguments the window opens.
namespace qs::ui {

struct CommandLine {
    enum class Action { kWindow, kLaunch, kHelp, kVersion, kError, kStatus };
    Action action = Action::kWindow;
    std::string code;   // kLaunch: the edition's code as the table spells it
    std::string error;  // kError: what is wrong, UTF-8
};

// An option of the window toolkit, left in place for it to read.
struct ToolkitOption {
    std::string_view name;  // with its leading "-"
    bool takesValue;        // the next argument is its value (unless written name=value)
};

struct CommandLineSyntax {
    // Windows programs also take "/launch", "/help", "/?", "/version" and "/status", and
    // their option names in any case.
    bool windows = false;
    std::span<const ToolkitOption> toolkit;
};

// The arguments after the program's name. An edition code is taken in any case.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const CommandLineSyntax& syntax);

// The usage text, UTF-8, lines ending in "\n": in columns for a terminal, in
// paragraphs for the Windows program's message box.
std::string Usage(std::string_view program, bool windows);
// The version line for --version.
std::string VersionText(std::string_view program);

// The arguments that start the launcher again on the same edition.
std::string LaunchArguments(std::string_view code);

// Exit status for a command line that could not be understood.
inline constexpr int kUsageExitStatus = 2;

}  // namespace qs::ui
