#include "command_line.h"

#include "texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qs::ui {
namespace {

using Action = CommandLine::Action;

constexpr ToolkitOption kToolkit[] = {{"-platform", true}, {"-style", true}, {"-reverse", false}};

struct Case {
    std::vector<std::string> args;
    bool windows;
    Action action;
    std::string code;  // kLaunch: the code; kError: a piece of the message
};

TEST(CommandLineTest, EveryFormAsTheTableSays) {
    const Case cases[] = {
        {{}, false, Action::kWindow, ""},
        {{}, true, Action::kWindow, ""},
        // Codes in any case, as the table spells them.
        {{"--launch", "Kel"}, false, Action::kLaunch, "Kel"},
        {{"--launch", "dru"}, false, Action::kLaunch, "Dru"},
        {{"--launch", "PAV"}, false, Action::kLaunch, "Pav"},
        {{"--launch", "pAv"}, true, Action::kLaunch, "Pav"},
        // "/launch" and option names in any case on Windows only.
        {{"/launch", "Dru"}, true, Action::kLaunch, "Dru"},
        {{"/LAUNCH", "kel"}, true, Action::kLaunch, "Kel"},
        {{"--Launch", "Kel"}, true, Action::kLaunch, "Kel"},
        {{"/launch", "Dru"}, false, Action::kError, "'/launch'"},
        {{"--Launch", "Kel"}, false, Action::kError, "'--Launch'"},
        // A missing or unknown code.
        {{"--launch"}, false, Action::kError, "нужен код издания"},
        {{"/launch"}, true, Action::kError, "После /launch"},
        {{"--launch", "Foo"}, false, Action::kError, "'Foo'"},
        {{"--launch", ""}, false, Action::kError, "''"},
        {{"--launch", "Dru "}, false, Action::kError, "'Dru '"},
        {{"--launch", "quorvanedru.exe"}, true, Action::kError, "'quorvanedru.exe'"},
        {{"--launch", "--help"}, false, Action::kError, "'--help'"},
        {{"--launch", "Dru", "--launch", "Kel"}, false, Action::kError, "только одно"},
        // Unknown arguments, wherever they stand.
        {{"--bogus"}, false, Action::kError, "'--bogus'"},
        {{"Dru"}, false, Action::kError, "'Dru'"},
        {{"--launch", "Dru", "extra"}, false, Action::kError, "'extra'"},
        {{"--launch=Dru"}, false, Action::kError, "'--launch=Dru'"},
        {{"-platform", "offscreen"}, true, Action::kError, "'-platform'"},
        {{"--help", "--bogus"}, false, Action::kError, "'--bogus'"},
        // Help and version change nothing, whatever else is asked.
        {{"--help"}, false, Action::kHelp, ""},
        {{"--HELP"}, true, Action::kHelp, ""},
        {{"/?"}, true, Action::kHelp, ""},
        {{"/Help"}, true, Action::kHelp, ""},
        {{"/version"}, true, Action::kVersion, ""},
        {{"/?"}, false, Action::kError, "'/?'"},
        {{"/version"}, false, Action::kError, "'/version'"},
        {{"--version"}, false, Action::kVersion, ""},
        {{"--launch", "Dru", "--help"}, false, Action::kHelp, ""},
        {{"--version", "--launch", "Dru"}, false, Action::kVersion, ""},
        {{"--help", "--version"}, false, Action::kHelp, ""},
        // The state, for scripts: alone, or with help or version, which win.
        {{"--status"}, false, Action::kStatus, ""},
        {{"/STATUS"}, true, Action::kStatus, ""},
        {{"/status"}, false, Action::kError, "'/status'"},
        {{"--status", "--status"}, false, Action::kStatus, ""},
        {{"--status", "--help"}, false, Action::kHelp, ""},
        {{"--status", "--launch", "Dru"}, false, Action::kError, "нельзя сочетать"},
        {{"--launch", "Dru", "--status"}, false, Action::kError, "нельзя сочетать"},
        {{"--status", "extra"}, false, Action::kError, "'extra'"},
        // The toolkit's own options are left to it, with their values.
        {{"-platform", "offscreen"}, false, Action::kWindow, ""},
        {{"-platform", "offscreen", "--launch", "kel"}, false, Action::kLaunch, "Kel"},
        {{"-style=Fusion", "-reverse", "--launch", "Pav"}, false, Action::kLaunch, "Pav"},
        {{"-style", "--launch"}, false, Action::kWindow, ""},  // "--launch" is the style's value here
        {{"-platform"}, false, Action::kWindow, ""},
        {{"-stylesheet", "x"}, false, Action::kError, "'-stylesheet'"},
    };
    for (const Case& c : cases) {
        std::string shown = c.windows ? "windows:" : "linux:";
        for (const std::string& a : c.args) shown += " [" + a + "]";
        SCOPED_TRACE(shown);
        // As the programs parse: only the Qt window has toolkit options.
        const CommandLineSyntax syntax{c.windows, c.windows ? std::span<const ToolkitOption>() : kToolkit};
        const CommandLine line = ParseCommandLine(c.args, syntax);
        EXPECT_EQ(line.action, c.action) << line.error;
        if (c.action == Action::kLaunch) {
            EXPECT_EQ(line.code, c.code);
        } else {
            EXPECT_EQ(line.code, "");
        }
        if (c.action == Action::kError) {
            EXPECT_NE(line.error.find(c.code), std::string::npos) << line.error;
            // A sentence: a capital first (Latin or Cyrillic), a full stop last.
            const std::string& e = line.error;
            const bool latinCapital = !e.empty() && e[0] >= 'A' && e[0] <= 'Z';
            const bool cyrillicCapital = e.size() > 1 && (e.substr(0, 2) >= "\xD0\x90" && e.substr(0, 2) <= "\xD0\xAF");
            EXPECT_TRUE(latinCapital || cyrillicCapital) << e;
            EXPECT_TRUE(e.ends_with('.')) << e;
        }
    }
}

TEST(CommandLineTest, UsageNamesTheFormsOfItsSystem) {
    const std::string linux = Usage("quorvane-shell", false), windows = Usage("quorvane-shell", true);
    for (const std::string& usage : {linux, windows}) {
        EXPECT_EQ(usage.rfind("Использование: quorvane-shell [--launch Kel|Dru|Pav]\n", 0), 0u) << usage;
        for (const char* option : {"--launch", "--help", "--version"})
            EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(linux.find("/launch"), std::string::npos);
    EXPECT_NE(windows.find("/launch"), std::string::npos);
    EXPECT_EQ(VersionText("quorvane-shell"), "quorvane-shell 1.1.0.0\n");
}

// An English session: usage and errors in English; the Windows box in
// paragraphs, never in columns of blanks, which a proportional font breaks.
TEST(CommandLineTest, UsageAndErrorsFollowTheLanguage) {
    struct Restore {
        ~Restore() { text::SetLanguage(platform::Language::kRussian); }
    } restore;
    EXPECT_EQ(Usage("quorvane-shell", true).find("  "), std::string::npos);
    text::SetLanguage(platform::Language::kEnglish);
    for (bool windows : {false, true}) {
        const std::string usage = Usage("quorvane-shell", windows);
        EXPECT_EQ(usage.rfind("Usage: quorvane-shell [--launch Kel|Dru|Pav]\n", 0), 0u) << usage;
        for (unsigned char c : usage) EXPECT_LT(c, 0x80) << usage;
    }
    EXPECT_EQ(Usage("quorvane-shell", true).find("  "), std::string::npos);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--launch"}, {"--launch", "Foo"}, {"--bogus"}, {"--launch", "Kel", "--launch", "Dru"}}) {
        const CommandLine line = ParseCommandLine(args, {false, {}});
        EXPECT_EQ(line.action, Action::kError);
        for (unsigned char c : line.error) EXPECT_LT(c, 0x80) << line.error;
    }
}

TEST(CommandLineTest, RelaunchArgumentsParseBackToTheSameEdition) {
    for (const char* code : {"Kel", "Dru", "Pav"}) {
        const std::string arguments = LaunchArguments(code);
        std::vector<std::string> split{arguments.substr(0, arguments.find(' ')),
                                       arguments.substr(arguments.find(' ') + 1)};
        const CommandLine line = ParseCommandLine(split, {true, {}});
        EXPECT_EQ(line.action, Action::kLaunch) << arguments;
        EXPECT_EQ(line.code, code);
    }
}

}  // namespace
}  // namespace qs::ui
