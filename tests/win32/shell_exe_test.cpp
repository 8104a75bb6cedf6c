// The shipped quorvane-shell.exe, copied beside its settings and started as a
// player starts it, on a temporary game folder with stand-in editions.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game_fixture.h"
#include "message_font.h"
#include "scale.h"
#include "settings.h"
#include "texts.h"
#include "top_window.h"
#include "window_logic.h"
#include "log_text.h"
#include "win32/log_file.h"
#include "win32/wide_text.h"
#include "stand_in.h"
#include "running_stand_in.h"

namespace qs::test {
namespace {

// ctest hands over Linux paths; under Wine the Linux root is drive Z:.
std::string WindowsPath(std::string linuxPath) {
    for (char& c : linuxPath)
        if (c == '/') c = '\\';
    return "Z:" + linuxPath;
}

bool WaitUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > limitMs) return false;
        Sleep(20);
    }
    return true;
}

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

// The texts of a window's child controls, in their order.
std::vector<std::wstring> ChildTexts(HWND window) {
    std::vector<std::wstring> texts;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<std::wstring>*>(param)->push_back(TextOf(child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The first child text naming `name` (UTF-8), "" when none does yet.
std::string TextNaming(HWND window, const wchar_t* name) {
    for (const std::wstring& t : ChildTexts(window))
        if (t.find(name) != std::wstring::npos) return platform::win32::Utf8FromWide(t);
    return {};
}

bool Visible(HWND child) { return child && (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE); }

// Where the log is, as the lines after a launch's refusal say it.
std::string LogPlace() {
    return text::Fill(text::kSeeTheLog, {platform::win32::Utf8FromWide(platform::win32::LogFilePath())});
}

std::vector<std::string> NonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The game's registry entry, in the 32-bit view as its installer writes it;
// removed again when the test ends.
class GameRegistryEntry {
public:
    explicit GameRegistryEntry(const std::string& appPath) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRegistryKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot create the game's registry key");
        RegSetValueExA(key, kAppPathKey, 0, REG_SZ, reinterpret_cast<const BYTE*>(appPath.c_str()),
                       static_cast<DWORD>(appPath.size() + 1));
        RegCloseKey(key);
    }
    ~GameRegistryEntry() {
        for (const char* key : {kRegistryKey, "SOFTWARE\\Tessandrel\\Quorvane", "SOFTWARE\\Tessandrel"})
            RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY, 0);
    }
};

class ShellExeTest : public GameFixture {
protected:
    ShellExeTest() {
        if (!CopyFileA(WindowsPath(QS_SHELL_EXE).c_str(), shell.c_str(), FALSE))
            throw std::runtime_error("cannot copy " QS_SHELL_EXE);
    }
    ~ShellExeTest() override {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }

    // Starts the copy in a working folder of its own: neither the settings nor
    // the editions may be looked for there.
    void Start(const std::string& arguments = "") {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + shell + "\"" + (arguments.empty() ? "" : " " + arguments);
        ASSERT_TRUE(CreateProcessA(shell.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   elsewhere.path().c_str(), &startup, &process));
    }
    HWND Window(const wchar_t* className = L"TFormMain") {
        HWND window = nullptr;
        WaitUntil([&] { return (window = WindowOf(process.dwProcessId, className)) != nullptr; });
        return window;
    }
    // The edition buttons of the launcher's window, in tab order.
    std::vector<HWND> Buttons(HWND window) {
        std::vector<HWND> buttons;
        // The editions' pictures, drawn by the window; not the button that picks the game folder.
        for (HWND b = nullptr; (b = FindWindowExW(window, b, L"Button", nullptr));)
            if ((GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW) buttons.push_back(b);
        return buttons;
    }
    DWORD ExitCode(DWORD limitMs = 10000) {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process.hProcess, limitMs) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // Dru's stand-in ran from the game folder, on its own data, with its
    // default options handed over in "Dru.ini"; Kel's data parked.
    void ExpectDruRanOnItsDataWithDefaults() {
        const std::string record = game / "standin-ran.txt";
        // The stand-in makes its note and then writes it: wait for the whole note.
        ASSERT_TRUE(WaitUntil([&] { return Exists(record) && NonEmptyLines(ReadFile(record)).size() >= 2; }))
            << "Dru's stand-in never ran";
        const std::vector<std::string> ran = NonEmptyLines(ReadFile(record));
        ASSERT_EQ(ran.size(), 2u);
        EXPECT_EQ(lstrcmpiA(StandInWorkFolder(ran[0]).c_str(), game.path().c_str()), 0) << ran[0];
        EXPECT_EQ(lstrcmpiA(ran[1].c_str(), (game / "quorvanedru.exe").c_str()), 0) << ran[1];
        ExpectDruActiveWithDefaultOptions();
    }

    TempFolder elsewhere;
    std::string shell = launcher / "quorvane-shell.exe";
    PROCESS_INFORMATION process{};
};

TEST_F(ShellExeTest, EnterLaunchesDruInTheGameFolderAndTheLauncherEnds) {
    for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    Start();
    const HWND window = Window();
    ASSERT_TRUE(window);
    const std::vector<HWND> buttons = Buttons(window);
    ASSERT_EQ(buttons.size(), 3u);
    ASSERT_TRUE(WaitUntil([&] { return Visible(buttons[0]) && Visible(buttons[1]) && Visible(buttons[2]); }));

    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(window, WM_KEYUP, VK_RETURN, 0xC01C0001);
    EXPECT_EQ(ExitCode(), 0u) << "the launcher ends after the start";

    ExpectDruRanOnItsDataWithDefaults();
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
}

TEST_F(ShellExeTest, FirstStartWritesTheSettingsFileFromTheRegistry) {
    ASSERT_TRUE(DeleteFileA(settingsPath().c_str()));
    GameRegistryEntry entry(game.path());

    Start();
    const HWND window = Window();
    ASSERT_TRUE(window) << "the settings are written before the window shows";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(), 0u) << "closing the window ends the launcher";

    const std::vector<std::string> expected{
        "[Paths]",
        "AppPath=" + game.path(),
        "[Data folders]",
        "Kel=Data_Kel",
        "Dru=Data_Dru",
        "Pav=Data_Pav",
        "[Russian]",
        "Alt_Dru=RUS",
        "Alt_Pav=RUS_Pav",
        "[Last options]",
        "Dru_Options_File_Name=DruSetupEx.dat",
        "Dru_Options_File_Path=.\\",
        "Pav_Options_File_Name=Pav_fix.dat",
        "Pav_Options_File_Path=.\\Data\\",
        // As this launcher wrote them, so that a hand edit can be told.
        "[Last options kept]",
        "Dru_Options_File_Name=DruSetupEx.dat",
        "Dru_Options_File_Path=.\\",
        "Pav_Options_File_Name=Pav_fix.dat",
        "Pav_Options_File_Path=.\\Data\\",
    };
    std::vector<std::string> written = NonEmptyLines(ReadFile(settingsPath()));
    // Closed, it recorded where it was.
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written[written.size() - 3], "[Window]");
    EXPECT_EQ(written[written.size() - 2].rfind("Left=", 0), 0u);
    EXPECT_EQ(written[written.size() - 1].rfind("Top=", 0), 0u);
    written.resize(written.size() - 3);
    EXPECT_EQ(written, expected);
}

TEST_F(ShellExeTest, ErrorAtStartIsShownInABoxAndTheWindowStillOpens) {
    // Held open without sharing: the settings read as empty and every write is refused.
    WriteBlocker blocker(settingsPath());

    Start();
    const HWND box = Window(L"#32770");
    ASSERT_TRUE(box);
    EXPECT_EQ(TextOf(box), L"Quorvane-shell") << "titled with the application title";
    const std::string path = settingsPath();  // ASCII: a temporary folder
    // The file, in the session's language, then the system's reason, with the full stop.
    const std::vector<std::wstring> texts = ChildTexts(box);
    const bool said = std::any_of(texts.begin(), texts.end(), [&](const std::wstring& t) {
        for (const char* refused : {text::kUnableToWrite.ru, text::kUnableToWrite.en}) {
            const std::wstring head = platform::win32::WideFromUtf8(text::Fill({refused, refused}, {path})) + L"\n";
            if (t.size() > head.size() + 1 && t.compare(0, head.size(), head) == 0 && t.back() == L'.') return true;
        }
        return false;
    });
    EXPECT_TRUE(said) << "the refused write, with the system's reason";

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    const HWND window = Window();
    ASSERT_TRUE(window) << "the window opens after the error";
    EXPECT_EQ(TextOf(window), L"Quorvane: Kel, Dru, Pav: shell v1.1");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(), 0u);
}

// The box a GUI program shows for its command line: its message, after it closes the exit code.
TEST_F(ShellExeTest, CommandLineAsTheTableSays) {
    struct Case {
        const char* arguments;
        DWORD exitCode;
        const wchar_t* text;  // a piece of the box's message
    };
    const Case cases[] = {
        {"--help", 0, L"Использование: quorvane-shell [--launch Kel|Dru|Pav]"},
        {"/?", 0, L"/launch КОД"},
        {"--version", 0, L"quorvane-shell 1.1.0.0"},
        {"/launch", 2, L"После /launch нужен код издания: Kel, Dru или Pav."},
        {"--launch Foo", 2, L"'Foo'"},
        {"--launch \"Dru Pav\"", 2, L"'Dru Pav'"},
        {"--bogus", 2, L"'--bogus'"},
        {"Dru", 2, L"'Dru'"},
    };
    for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    WriteFile(settingsPath(), "");  // anything seeded would show
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Start(c.arguments);
        const HWND box = Window(L"#32770");
        ASSERT_TRUE(box) << "no box";
        EXPECT_EQ(TextOf(box), L"Quorvane-shell");
        const std::vector<std::wstring> texts = ChildTexts(box);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const std::wstring& t) { return t.find(c.text) != std::wstring::npos; }));
        if (c.exitCode != 0) {
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::wstring& t) {
                return t.find(L"Использование:") != std::wstring::npos;
            })) << "the usage follows the error";
        }
        EXPECT_FALSE(WindowOf(process.dwProcessId, L"TFormMain"));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(ExitCode(), c.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = {};
        EXPECT_EQ(ReadFile(settingsPath()), "") << "nothing seeded";
        EXPECT_EQ(Owner("Data"), "Kel");
        EXPECT_FALSE(Exists(game / "standin-ran.txt"));
    }
}

TEST_F(ShellExeTest, LaunchSwitchesWritesAndStartsWithNoWindow) {
    for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    Start("/LAUNCH dru");
    bool windowSeen = false;
    WaitUntil([&] {
        windowSeen = windowSeen || WindowOf(process.dwProcessId, L"TFormMain") || WindowOf(process.dwProcessId, L"#32770");
        return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    });
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_FALSE(windowSeen);

    ExpectDruRanOnItsDataWithDefaults();
}

TEST_F(ShellExeTest, LaunchOfAMissingEditionOpensTheWindowNamingItAndMovesNothing) {
    for (const char* name : {"quorvanedru.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    Start("--launch Kel");
    const HWND window = Window();
    ASSERT_TRUE(window) << "the window opens";
    // The program named, and on the lines after it where the log is.
    const std::wstring message =
        platform::win32::WideFromUtf8(text::EditionMissing(game / "quorvane.exe") + "\r\n" + LogPlace());
    std::vector<std::wstring> texts;
    EXPECT_TRUE(WaitUntil([&] {
        texts = ChildTexts(window);
        return std::find(texts.begin(), texts.end(), message) != texts.end();
    })) << "the window opens naming the program and the log: "
        << platform::win32::Utf8FromWide(texts.empty() ? L"" : texts[0]);
    const std::vector<HWND> buttons = Buttons(window);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(WaitUntil([&] { return !Visible(buttons[0]) && Visible(buttons[1]) && Visible(buttons[2]); }))
        << "the buttons as usual";
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
    EXPECT_FALSE(Exists(game / "Dru.ini"));
    EXPECT_FALSE(Exists(game / "standin-ran.txt"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    // Closed, the program ends as the launch did: the edition is not found.
    EXPECT_EQ(ExitCode(), 78u);
}

// An edition's exe cut short (a PE header, no sections): its start fails, the
// window says why with the program named in place of the system's "%1", and
// the game folder is as it was, with no "Dru.ini" made.
TEST_F(ShellExeTest, AnEditionCutShortIsNamedAndLeavesTheGameFolderAsItWas) {
    for (const char* name : {"quorvane.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    {
        std::string image(0x40, '\0');
        image[0] = 'M', image[1] = 'Z';
        image[0x3C] = 0x40;  // the PE header right after the DOS one
        image += std::string("PE\0\0", 4) + std::string("\x64\x86\0\0", 4);  // x86-64, no sections
        image += std::string(12, '\0') + std::string("\0\0\x02\x01", 4);      // no optional header
        WriteFile(game / "quorvanedru.exe", image);
    }
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    Start("--launch Dru");
    const HWND window = Window();
    ASSERT_TRUE(window) << "the window opens";
    std::string said;
    WaitUntil([&] { return !(said = TextNaming(window, L"quorvanedru.exe")).empty(); });
    EXPECT_NE(said.find(game / "quorvanedru.exe"), std::string::npos) << said;
    EXPECT_EQ(said.find("%1"), std::string::npos) << said;
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
    EXPECT_FALSE(Exists(game / "Dru.ini"));
    EXPECT_FALSE(Exists(game / "standin-ran.txt"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    // The program could not be run.
    EXPECT_EQ(ExitCode(), 69u);
}

// "--status" writes to the output it was started with: here a file, as a
// script's redirection gives it. No window opens.
TEST_F(ShellExeTest, StatusGoesToTheFileItsOutputWasRedirectedTo) {
    for (const char* name : {"quorvane.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data", "Pav");
    MakeData("Data_Kel", "Kel");
    const std::string before = ReadFile(settingsPath());
    const std::string out = elsewhere / "status.json";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = CreateFileA(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = file;
    startup.hStdError = file;
    std::string commandLine = "\"" + shell + "\" /status";
    ASSERT_TRUE(CreateProcessA(shell.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               elsewhere.path().c_str(), &startup, &process));
    CloseHandle(file);
    bool windowSeen = false;
    WaitUntil([&] {
        windowSeen = windowSeen || WindowOf(process.dwProcessId, L"TFormMain") || WindowOf(process.dwProcessId, L"#32770");
        return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    });
    EXPECT_EQ(ExitCode(), 0u);
    EXPECT_FALSE(windowSeen);
    std::string folder;
    for (const char c : game.path()) folder += c == '\\' ? std::string("\\\\") : std::string(1, c);
    std::string settings;
    for (const char c : settingsPath()) settings += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_EQ(ReadFile(out), "{\"game_folder\": \"" + folder + "\", \"settings\": \"" + settings +
                                 "\", \"installed\": [\"Kel\", \"Pav\"], \"active\": \"Pav\", \"running\": null}\n");
    EXPECT_EQ(ReadFile(settingsPath()), before) << "a question writes nothing";
}

// A refused launch keeps its window, and once it is closed the program ends
// with the status a script acts on: 75 while the edition runs.
TEST_F(ShellExeTest, LaunchRefusedForARunningEditionEndsWith75OnceItsWindowCloses) {
    for (const char* name : {"quorvane.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    RunningStandIn dru(game / "quorvanedru.exe", game.path());

    Start("--launch Dru");
    const HWND window = Window();
    ASSERT_TRUE(window) << "the window opens";
    // The refusal, and on the lines after it where the log is.
    std::string said;
    WaitUntil([&] { return (said = TextNaming(window, L"quorvanedru.exe")).ends_with(LogPlace()); });
    EXPECT_EQ(said, text::GameRunning("Druvenna (Dru)", "quorvanedru.exe") + "\r\n" + LogPlace()) << said;
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(), 75u);
    // The log in the user's local application data says so, lines ending in CR LF.
    const std::string log = ReadFile(platform::win32::Utf8FromWide(platform::win32::LogFilePath()));
    // The home written as "~": the test's folders lie in the user's Temp.
    char home[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("USERPROFILE", home, MAX_PATH), 0u);
    const std::string launched = platform::WithHomeAsTilde(
        "launch Dru: settings '" + settingsPath() + "', game folder '" + game.path() + "'\r\n", home, true);
    EXPECT_EQ(launched.find(home), std::string::npos) << launched;
    const size_t at = log.rfind(launched);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find("not started: " + text::Fill(text::kGameRunning, {"Druvenna (Dru)", "quorvanedru.exe"})
                                             .substr(0, 20),
                       at),
              std::string::npos)
        << log.substr(at);
}

// An English session: every text of the window and of its boxes in English.
// Wine takes a program's UI language from LANG at its start, and a program it
// starts keeps it: ctest runs this once more in an English session.
TEST_F(ShellExeTest, EnglishSessionShowsNoCyrillic) {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_ENGLISH) GTEST_SKIP() << "not an English session";
    auto cyrillic = [](const std::wstring& text) {
        return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x400 && c <= 0x4FF; });
    };
    Start("--help");
    const HWND box = Window(L"#32770");
    ASSERT_TRUE(box) << "no box";
    std::vector<std::wstring> texts = ChildTexts(box);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::wstring& t) { return t.find(L"Usage: quorvane-shell") != std::wstring::npos; }));
    for (const std::wstring& t : texts) EXPECT_FALSE(cyrillic(t)) << platform::win32::Utf8FromWide(t);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(ExitCode(), 0u);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    process = {};

    // No game folder: the line says so in English, naming the picker that helps.
    WriteFile(settingsPath(), "[Paths]\r\nAppPath=\r\n");
    Start();
    const HWND window = Window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] {
        texts = ChildTexts(window);
        return !texts.empty() && texts[0].find(L"Game not found") != std::wstring::npos;
    })) << platform::win32::Utf8FromWide(texts.empty() ? L"" : texts[0]);
    EXPECT_NE(texts[0].find(L"Choose the game folder"), std::wstring::npos);
    for (const std::wstring& t : texts) EXPECT_FALSE(cyrillic(t)) << platform::win32::Utf8FromWide(t);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(), 0u);
}

// The Windows usage box is read in a proportional font: paragraphs, no columns of blanks.
TEST_F(ShellExeTest, UsageBoxHasNoBlankAlignedColumns) {
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_RUSSIAN) GTEST_SKIP() << "not a Russian session";
    Start("--help");
    const HWND box = Window(L"#32770");
    ASSERT_TRUE(box) << "no box";
    const std::vector<std::wstring> texts = ChildTexts(box);
    const auto usage = std::find_if(texts.begin(), texts.end(), [](const std::wstring& t) {
        return t.find(L"Использование: quorvane-shell") != std::wstring::npos;
    });
    ASSERT_NE(usage, texts.end());
    EXPECT_EQ(usage->find(L"  "), std::wstring::npos) << platform::win32::Utf8FromWide(*usage);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(ExitCode(), 0u);
}

// Where Windows allows long paths, the exe asks for them: its file functions
// then take a game or launcher folder past MAX_PATH.
TEST(ShippedExe, DeclaresItselfLongPathAware) {
    const std::wstring exe = platform::win32::WideFromUtf8(WindowsPath(QS_SHELL_EXE));
    const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_TRUE(found);
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    const std::string manifest(data, SizeofResource(module, found));
    FreeLibrary(module);
    EXPECT_NE(manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                            "</longPathAware>"),
              std::string::npos)
        << manifest;
}

// Where Windows tells a window its monitor's density, the exe scales itself
// to it rather than letting Windows stretch it into a blur.
TEST(ShippedExe, DeclaresPerMonitorDpiAwarenessAndCarriesItsIconAtEverySize) {
    const std::wstring exe = platform::win32::WideFromUtf8(WindowsPath(QS_SHELL_EXE));
    const HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module);
    auto resource = [&](int id, int type) {
        const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (!found) return std::string();
        return std::string(static_cast<const char*>(LockResource(LoadResource(module, found))),
                           SizeofResource(module, found));
    };
    const std::string manifest = resource(1, 24);  // RT_MANIFEST
    // The icon group: a 6-byte header, then 14 bytes an image (width, height, ..., bits per pixel at 6).
    const std::string icons = resource(1, 14);  // RT_GROUP_ICON
    const std::string version = resource(1, 16);  // RT_VERSION
    FreeLibrary(module);

    EXPECT_NE(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "PerMonitorV2"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << "older systems: per monitor (v1)";

    ASSERT_GE(icons.size(), 6u);
    const int count = static_cast<unsigned char>(icons[4]) | static_cast<unsigned char>(icons[5]) << 8;
    ASSERT_EQ(icons.size(), 6u + 14u * static_cast<size_t>(count));
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const char* entry = icons.data() + 6 + 14 * i;
        const int width = static_cast<unsigned char>(entry[0]);
        sizes.push_back(width == 0 ? 256 : width);  // 0 stands for 256
        EXPECT_EQ(static_cast<unsigned char>(entry[6]), 32) << "full colour at " << sizes.back() << " px";
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 48, 64, 256}));

    auto has = [&](const wchar_t* name) {
        const std::string bytes(reinterpret_cast<const char*>(name), wcslen(name) * sizeof(wchar_t));
        return version.find(bytes) != std::string::npos;
    };
    EXPECT_TRUE(has(L"CompanyName"));
    EXPECT_TRUE(has(L"LegalCopyright"));
}

// The screen's density as the display settings set it (LogPixels), which a
// program reads as it starts; put back when the test ends.
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot open the display settings");
        DWORD size = sizeof old_;
        had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS;
        Set(dpi);
    }
    // As soon as the program has started: other programs started meanwhile
    // would see the density too.
    void Restore() {
        if (!key_) return;
        if (had_) {
            Set(old_);
        } else {
            RegDeleteValueW(key_, L"LogPixels");
        }
        RegCloseKey(key_);
        key_ = nullptr;
    }
    ~ScreenDpi() { Restore(); }

private:
    void Set(DWORD dpi) {
        RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    }
    HKEY key_ = nullptr;
    DWORD old_ = 96;
    bool had_ = false;
};

// The bands of rows of a control, as it shows on screen, that hold yellow
// (the message line's text): top and bottom row of each, in the control.
std::vector<std::pair<int, int>> YellowBands(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // Only what is on the screen can be read back: a window twice as large
    // may reach past a small screen's right edge.
    r.right = std::min<LONG>(r.right, GetSystemMetrics(SM_CXSCREEN));
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP shot = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, shot);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    std::vector<std::pair<int, int>> bands;
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        bool yellow = false;
        for (int x = 0; x < width && !yellow; ++x) {
            const DWORD p = pixels[y * width + x];  // 0x00RRGGBB
            // Yellow, or the orange red of a refusal.
            yellow = ((p >> 16) & 0xFF) > 128 && (p & 0xFF) < 100;
        }
        if (!yellow) continue;
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.push_back({y, y});
        }
    }
    SelectObject(memory, old);
    DeleteObject(shot);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bands;
}

// A line of the message line's text at `dpi`, as the window lays its lines out.
int LineHeightAt(int dpi) {
    const HFONT font = win32::MessageFont(dpi);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

// The window and its controls as they stand, in the window's client coordinates.
struct Layout {
    SIZE client{}, outer{};
    RECT frame{}, workArea{};  // on the screen
    std::vector<RECT> controls;
    size_t message = 0;  // the message line among the controls
    int messageHeight = 0;
};

Layout LayoutOf(HWND window) {
    Layout layout;
    RECT r{};
    GetClientRect(window, &r);
    layout.client = {r.right, r.bottom};
    GetWindowRect(window, &r);
    layout.outer = {r.right - r.left, r.bottom - r.top};
    layout.frame = r;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    layout.workArea = monitor.rcWork;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT c{};
        GetWindowRect(child, &c);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&c), 2);
        if (child == FindWindowExW(window, nullptr, L"Static", nullptr)) {
            layout.message = layout.controls.size();
            layout.messageHeight = c.bottom - c.top;
        }
        layout.controls.push_back(c);
    }
    return layout;
}

// A window that kept its 96-dpi size on a screen of twice the density showed
// its inside shrunk, and the last line of a four-line message cut in half;
// one placed at its designed corner scaled had its right end and its close
// button off a screen of 1280 pixels.
TEST_F(ShellExeTest, AtTwiceTheDensityTheWindowIsTwiceAsLargeWhollyOnTheScreenAndAFourLineMessageFits) {
    // Executables, and Kel's data nowhere: a click is refused with a message
    // of three lines, the last of them wrapped in two where it is too wide,
    // and two more for where the log is (its label, its path).
    for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) InstallStandIn(game / name);
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    // Opens the window, shows the refusal; its layout, and the message's bands of text.
    auto open = [&](Layout& layout, std::vector<std::pair<int, int>>& bands, ScreenDpi* dpi) {
        Start();
        const HWND window = Window();
        ASSERT_TRUE(window);
        if (dpi) dpi->Restore();
        const std::vector<HWND> buttons = Buttons(window);
        ASSERT_EQ(buttons.size(), 3u);
        ASSERT_TRUE(WaitUntil([&] { return Visible(buttons[1]); }));
        const HWND message = FindWindowExW(window, nullptr, L"Static", nullptr);
        ASSERT_TRUE(message);
        PostMessageW(buttons[1], BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return TextOf(message).find(L"'Data'") != std::wstring::npos; }));
        SetForegroundWindow(window);
        ASSERT_TRUE(WaitUntil([&] { return TextOf(message).ends_with(platform::win32::WideFromUtf8(LogPlace())); }))
            << platform::win32::Utf8FromWide(TextOf(message));
        const bool shown = WaitUntil([&] {
            bands = YellowBands(message);
            return bands.size() == 5 || bands.size() == 6;
        });
        std::string seen;
        for (const auto& [top, bottom] : bands) seen += " " + std::to_string(top) + "-" + std::to_string(bottom);
        ASSERT_TRUE(shown) << "the refusal shows as three or four lines of text and the log's place as two; rows "
                              "with text:"
                           << seen << "\n"
                           << platform::win32::Utf8FromWide(TextOf(message));
        layout = LayoutOf(window);
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(ExitCode(), 0u);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        process = {};
    };

    Layout at96, at192;
    std::vector<std::pair<int, int>> bands96, bands192;
    ASSERT_NO_FATAL_FAILURE(open(at96, bands96, nullptr));
    {
        ScreenDpi dpi(192);
        ASSERT_NO_FATAL_FAILURE(open(at192, bands192, &dpi));
    }
    EXPECT_EQ(bands192.size(), bands96.size()) << "broken into lines alike at both densities";

    // Wholly on the screen at each density, frame and title bar included.
    for (const Layout* at : {&at96, &at192}) {
        const RECT& f = at->frame;
        const RECT& w = at->workArea;
        EXPECT_TRUE(f.left >= w.left && f.top >= w.top && f.right <= w.right && f.bottom <= w.bottom)
            << f.left << "," << f.top << "-" << f.right << "," << f.bottom << " in " << w.right << "x" << w.bottom;
    }
    // Twice as large, as far as the screen has room; the controls at twice
    // their places, all moved alike to stay centred where it had not. The
    // message line grows downwards by the lines its text needs beyond its
    // designed four, as tall as its font's lines at that density (not quite
    // twice as tall at twice the density), and the window with it.
    const auto grown = [](const Layout& at, int dpi) {
        return at.messageHeight - ui::Scaled(ui::kMessageRect.height, dpi);
    };
    const LONG room = at192.workArea.right - at192.workArea.left;
    EXPECT_EQ(at192.client.cy - grown(at192, 192), 2 * (at96.client.cy - grown(at96, 96)));
    if (at192.outer.cx < room) {
        EXPECT_EQ(at192.client.cx, 2 * at96.client.cx);
    }
    EXPECT_LE(at192.outer.cx, room);
    ASSERT_EQ(at192.controls.size(), at96.controls.size());
    ASSERT_EQ(at192.message, at96.message);
    const POINT by{at192.controls[0].left - 2 * at96.controls[0].left, at192.controls[0].top - 2 * at96.controls[0].top};
    EXPECT_EQ(by.y, 0);
    EXPECT_EQ(by.x, (at192.client.cx - 2 * at96.client.cx) / 2 - ((at192.client.cx - 2 * at96.client.cx) % 2 != 0));
    for (size_t i = 0; i < at96.controls.size(); ++i) {
        const RECT& a = at96.controls[i];
        const RECT& b = at192.controls[i];
        const LONG bottom = i == at96.message ? b.top + at192.messageHeight : 2 * a.bottom + by.y;
        EXPECT_TRUE(b.left == 2 * a.left + by.x && b.top == 2 * a.top + by.y && b.right == 2 * a.right + by.x &&
                    b.bottom == bottom)
            << "control " << i << " at " << b.left << "," << b.top << "-" << b.right << "," << b.bottom;
        EXPECT_TRUE(b.left >= 0 && b.right <= at192.client.cx) << "control " << i << " whole in the window";
    }
    for (const auto& [at, lines, dpi] : {std::tuple{at96, bands96.size(), 96}, std::tuple{at192, bands192.size(), 192}})
        EXPECT_EQ(at.messageHeight, std::max(ui::Scaled(ui::kMessageRect.height, dpi),
                                             static_cast<int>(lines) * LineHeightAt(dpi)))
            << dpi << " dpi";

    // A four-line message, lines one pitch apart as the first and the third
    // are here, fits the message line's height: every line whole.
    for (const auto& [bands, label] : {std::pair{bands96, at96.messageHeight}, std::pair{bands192, at192.messageHeight}}) {
        const int pitch = bands[1].first - bands[0].first;
        const int firstLine = bands[0].second - bands[0].first + 1;
        EXPECT_LE(3 * pitch + firstLine, label) << "line pitch " << pitch << ", label " << label;
    }
    // The text grew with the density.
    EXPECT_GE(bands192[1].first - bands192[0].first, 2 * (bands96[1].first - bands96[0].first) - 2);
}

}  // namespace
}  // namespace qs::test
