#include "command_line.h"

#include <algorithm>

#include "editions.h"
#include "texts.h"
#include "text.h"
#include "version.h"

namespace qs::ui {
namespace {

enum class Option { kLaunch, kHelp, kVersion, kStatus, kNone };

Option OptionOf(std::string_view arg, bool windows) {
    const auto is = [&](std::string_view name) {
        return windows ? platform::EqualsAsciiNoCase(arg, name) : arg == name;
    };
    if (is("--launch") || (windows && is("/launch"))) return Option::kLaunch;
    if (is("--help") || (windows && (is("/help") || is("/?")))) return Option::kHelp;
    if (is("--version") || (windows && is("/version"))) return Option::kVersion;
    if (is("--status") || (windows && is("/status"))) return Option::kStatus;
    return Option::kNone;
}

// How many arguments a toolkit option takes up, itself included; 0 when it is none.
size_t ToolkitArguments(std::string_view arg, std::span<const ToolkitOption> toolkit) {
    for (const ToolkitOption& option : toolkit) {
        if (arg == option.name) return option.takesValue ? 2 : 1;
        // For a name "-style", "-style=x" has its "=" at index 6 and matches, while "-stylesheet"
        // has "s" there and does not. The size check keeps that index inside the argument.
        if (option.takesValue && arg.size() > option.name.size() && arg.starts_with(option.name) &&
            arg[option.name.size()] == '=')
            return 1;
    }
    return 0;
}

CommandLine Fail(std::string error) { return {CommandLine::Action::kError, {}, std::move(error)}; }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const CommandLineSyntax& syntax) {
    bool help = false, version = false, status = false;
    std::vector<std::string> codes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        switch (OptionOf(arg, syntax.windows)) {
            case Option::kHelp: help = true; continue;
            case Option::kVersion: version = true; continue;
            case Option::kStatus: status = true; continue;
            case Option::kLaunch: {
                if (i + 1 == args.size()) return Fail(text::Fill(text::kNeedsCode, {arg}));
                const std::string& given = args[++i];
                const auto edition = std::find_if(kEditions.begin(), kEditions.end(),
                                                  [&](const Edition& e) { return platform::EqualsAsciiNoCase(given, e.code); });
                if (edition == kEditions.end())
                    return Fail(text::Fill(text::kUnknownCode, {given}));
                codes.emplace_back(edition->code);
                continue;
            }
            case Option::kNone: break;
        }
        if (const size_t taken = ToolkitArguments(arg, syntax.toolkit)) {
            i += taken - 1;  // a value missing at the end is the toolkit's to judge
            continue;
        }
        return Fail(text::Fill(text::kUnknownOption, {arg}));
    }
    if (help) return {CommandLine::Action::kHelp, {}, {}};
    if (version) return {CommandLine::Action::kVersion, {}, {}};
    if (codes.size() > 1) return Fail(text::kOneEditionOnly);
    // A question and a launch at once: which answer would the script read?
    if (status && !codes.empty()) return Fail(text::kStatusAlone);
    if (status) return {CommandLine::Action::kStatus, {}, {}};
    if (codes.size() == 1) return {CommandLine::Action::kLaunch, codes.front(), {}};
    return {};
}

std::string Usage(std::string_view program, bool windows) {
    return text::Fill(windows ? text::kUsageBox : text::kUsage, {program});
}

std::string VersionText(std::string_view program) { return std::string(program) + " " QS_VERSION_STRING "\n"; }

std::string LaunchArguments(std::string_view code) { return "--launch " + std::string(code); }

}  // namespace qs::ui
