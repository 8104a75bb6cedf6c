// The Win32 window in this process on a temporary game folder, driven by real
// keyboard and mouse input through its own message handling.
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "form_view.h"
#include "game_fixture.h"
#include "main.h"
#include "message_line.h"
#include "picture.h"
#include "real_input.h"
#include "resource_ids.h"
#include "settings.h"
#include "texts.h"
#include "win32/wide_text.h"

namespace qs::test {
namespace {

using ui::Button;

class FormMainTest : public GameFixture {
protected:
    FormMainTest() { os.fakeStart = true; }

    void Install(const std::vector<std::string>& executables) {
        for (const std::string& name : executables) WriteFile(game / name, "");
    }
    void InstallAll() { Install({"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}); }
    // Kel's data active, Dru's and Pav's parked.
    void LayOutData() {
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }

    void Open(int showCommand = SW_SHOWNORMAL) {
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
        form.Show(showCommand);
    }

    // Runs the messages of this thread through the window's loop step until
    // `done` holds; false when the time runs out first.
    bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 5000) {
        const DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message != WM_QUIT) form.Deliver(msg);
            }
            if (done()) return true;
            if (GetTickCount() - start > limitMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    // For checks that something does not happen: long enough for input to arrive.
    void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

    bool Shown(Button b) { return form.OfferedNow()[static_cast<size_t>(ui::Index(b))]; }
    bool AllShown() { return form.OfferedNow() == Offered{true, true, true}; }
    HWND ButtonOf(Button b) {
        const HWND buttons[] = {form.ButtonKel, form.ButtonDru, form.ButtonPav};
        return buttons[ui::Index(b)];
    }
    bool Focused(Button b) { return GetFocus() == ButtonOf(b); }
    bool Quit() { return form.QuitRequested(); }
    std::string Started() { return os.starts.empty() ? std::string() : os.starts.front().program; }

    TFormMain form{os};
};

TEST_F(FormMainTest, ShowsOnlyTheButtonsOfPresentExecutablesFromTheFirstTick) {
    Install({"quorvane.exe", "quorvanepav.exe"});
    MakeFolder(game / "quorvanedru.exe");  // a folder of that name is no executable
    Open();
    EXPECT_EQ(form.OfferedNow(), (Offered{false, false, false})) << "hidden until the first tick";
    EXPECT_EQ(FormMessage(form), L"Во что будем играть?");

    ASSERT_TRUE(PumpUntil([&] { return Shown(Button::Kel); }));
    EXPECT_EQ(form.OfferedNow(), (Offered{true, false, true}));

    ASSERT_TRUE(DeleteFileA((game / "quorvanepav.exe").c_str()));
    EXPECT_TRUE(PumpUntil([&] { return !Shown(Button::Pav); })) << "a deleted executable's button goes";
    Install({"quorvanepav.exe"});
    EXPECT_TRUE(PumpUntil([&] { return Shown(Button::Pav); })) << "and comes back with it";
    EXPECT_TRUE(os.renames.empty());
}

// The tooltips come with the first tick, after the window is drawn: each
// button then says what a click does, and the message line what it is for.
TEST_F(FormMainTest, TooltipsAreThereFromTheFirstTick) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    const HWND tips = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
    HWND ours = nullptr;
    for (HWND w = tips; w; w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr))
        if (GetWindow(w, GW_OWNER) == FormWindow(form)) ours = w;
    ASSERT_TRUE(ours);
    auto tipOf = [&](HWND control) {
        wchar_t text[512] = L"";
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = FormWindow(form);
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text;
        SendMessageW(ours, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    EXPECT_EQ(tipOf(form.LMess), win32::MessageLineText(text::kMessageTooltip.str()));
    for (const Button b : {Button::Kel, Button::Dru, Button::Pav}) {
        SCOPED_TRACE(ui::Index(b));
        EXPECT_EQ(tipOf(ButtonOf(b)), win32::MessageLineText(ui::ButtonTooltip(b, b == Button::Kel)));
    }
}

TEST_F(FormMainTest, EnterRightAfterStartLaunchesDru) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    EXPECT_EQ(GetFocus(), FormWindow(form)) << "no button takes the focus in an ordinary start";

    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Quit(); }));
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].program, game / "quorvanedru.exe");
    EXPECT_EQ(os.starts[0].workFolder, game.path());
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
}

TEST_F(FormMainTest, EnterWithModifiersAndEscapePressNothing) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));

    struct Case {
        const char* keys;
        WORD key;
        std::vector<WORD> modifiers;
    };
    const Case cases[] = {
        {"Shift+Enter", VK_RETURN, {VK_SHIFT}},
        {"Ctrl+Enter", VK_RETURN, {VK_CONTROL}},
        {"Alt+Enter", VK_RETURN, {VK_MENU}},
        {"Escape", VK_ESCAPE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        PressKey(c.key, c.modifiers);
        PumpFor(300);
        EXPECT_TRUE(os.starts.empty());
        EXPECT_FALSE(Quit());
        EXPECT_TRUE(IsWindowVisible(FormWindow(form)));
    }
    EXPECT_EQ(Owner("Data"), "Kel");

    // The keys above reached a window that does answer a plain Enter.
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return Quit(); }));
    EXPECT_EQ(Started(), game / "quorvanedru.exe");
}

// Ctrl+C copies the message line's whole text, also where the line cuts it;
// a refusal is said to screen readers as an alert too.
TEST_F(FormMainTest, CtrlCCopiesTheWholeMessage) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    const std::string text = "Could not rename a folder:\r\n'" + std::string(300, 'w') + "'";
    form.SetMessage(text);
    PressKey('C', {VK_CONTROL});
    std::wstring copied;
    ASSERT_TRUE(PumpUntil([&] {
        if (!OpenClipboard(nullptr)) return false;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* t = static_cast<const wchar_t*>(GlobalLock(data))) copied = t;
            GlobalUnlock(data);
        }
        CloseClipboard();
        return !copied.empty();
    }));
    EXPECT_EQ(copied, platform::win32::WideFromUtf8(text));
    EXPECT_TRUE(os.starts.empty());
}

TEST_F(FormMainTest, TabAndArrowsWrapAndSkipHiddenButtons) {
    struct Step {
        const char* keys;
        WORD key;
        std::vector<WORD> modifiers;
        Button focus;
    };
    auto walk = [&](const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.keys);
            PressKey(s.key, s.modifiers);
            EXPECT_TRUE(PumpUntil([&] { return Focused(s.focus); }, 2000));
        }
    };

    Install({"quorvane.exe", "quorvanepav.exe"});
    Open();
    ASSERT_TRUE(PumpUntil([&] { return Shown(Button::Kel) && Shown(Button::Pav); }));
    walk({
        {"Tab from no focus", VK_TAB, {}, Button::Kel},
        {"Tab past hidden Dru", VK_TAB, {}, Button::Pav},
        {"Tab wraps", VK_TAB, {}, Button::Kel},
        {"Shift+Tab wraps", VK_TAB, {VK_SHIFT}, Button::Pav},
        {"Right wraps", VK_RIGHT, {}, Button::Kel},
        {"Left wraps", VK_LEFT, {}, Button::Pav},
        {"Left past hidden Dru", VK_LEFT, {}, Button::Kel},
    });

    Install({"quorvanedru.exe"});
    ASSERT_TRUE(PumpUntil([&] { return Shown(Button::Dru); }));
    walk({
        {"Right", VK_RIGHT, {}, Button::Dru},
        {"Down", VK_DOWN, {}, Button::Pav},
        {"Down wraps", VK_DOWN, {}, Button::Kel},
        {"Up wraps", VK_UP, {}, Button::Pav},
        {"Up", VK_UP, {}, Button::Dru},
        {"Shift+Tab", VK_TAB, {VK_SHIFT}, Button::Kel},
    });
    EXPECT_TRUE(os.starts.empty());
}

TEST_F(FormMainTest, SpacePressesTheFocusedButton) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return Focused(Button::Kel); }));

    PressKey(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return Quit(); }));
    EXPECT_EQ(Started(), game / "quorvane.exe");
    EXPECT_EQ(Owner("Data"), "Kel");
}

TEST_F(FormMainTest, ClickOnPavLaunchesPav) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));

    ClickCentreOf(form.ButtonPav);
    ASSERT_TRUE(PumpUntil([&] { return Quit(); }));
    EXPECT_TRUE(Focused(Button::Pav)) << "a click moves the focus to its button";
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].program, game / "quorvanepav.exe");
    EXPECT_EQ(Owner("Data"), "Pav");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Alternate_Script_Location"), "..\\RUS_Pav\\");
}

// A window procedure's messages looked at on their way: the paints of the
// message line, and the press of an edition's button (its click runs from there).
struct Watched {
    static inline std::atomic<int> paints{0};
    static inline std::atomic<bool> pressed{false};
    static inline WNDPROC line = nullptr, button = nullptr;
    static LRESULT CALLBACK Line(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_PAINT) ++paints;
        return CallWindowProcW(line, w, m, wp, lp);
    }
    static LRESULT CALLBACK Button(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_LBUTTONUP) pressed = true;
        return CallWindowProcW(button, w, m, wp, lp);
    }
};

// The message line's paints and Dru's press watched while it lives.
class Watching {
public:
    explicit Watching(TFormMain& form) : form_(form) {
        Watched::paints = 0;
        Watched::pressed = false;
        Watched::line = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(form.LMess, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watched::Line)));
        Watched::button = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(form.ButtonDru, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watched::Button)));
    }
    ~Watching() {
        SetWindowLongPtrW(form_.LMess, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watched::line));
        SetWindowLongPtrW(form_.ButtonDru, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watched::button));
    }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

private:
    TFormMain& form_;
};

// The paints of the message line asked for once a press is a moment into
// its launch, counted over the next 400 ms; then `after`.
int PaintsOnceWaiting(const TFormMain& form, const std::function<void()>& after = {}) {
    for (int i = 0; i < 500 && !Watched::pressed; ++i) Sleep(10);
    Sleep(200);  // the click is waiting by now
    const int before = Watched::paints;
    InvalidateRect(form.LMess, nullptr, TRUE);
    Sleep(400);
    const int painted = Watched::paints - before;
    if (after) after();
    return painted;
}

// While a click waits for another launcher's turn, the window is still
// painted: a repaint asked for during the wait is done before the turn
// comes, and the click then launches.
TEST_F(FormMainTest, KeepsPaintingWhileAClickWaitsForAnotherLauncher) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    std::optional<Watching> watching(form);
    std::atomic<bool> tried{false}, held{false};
    std::atomic<int> paintedInTheWait{-1};
    std::thread other([&] {
        const auto turn = os.LockFolder(game.path(), 0);
        held = turn.lock != nullptr;
        tried = true;
        if (!turn.lock) return;
        paintedInTheWait = PaintsOnceWaiting(form);
    });
    while (!tried) Sleep(5);
    if (held) ClickCentreOf(form.ButtonDru);
    const bool quit = held && PumpUntil([&] { return Quit(); }, 10000);
    other.join();
    ASSERT_TRUE(held);
    watching.reset();
    ASSERT_TRUE(Watched::pressed);
    EXPECT_GT(paintedInTheWait, 0) << "nothing painted while the click waited";
    ASSERT_TRUE(quit) << platform::win32::Utf8FromWide(FormMessage(form));
    EXPECT_EQ(Started(), game / "quorvanedru.exe");
    EXPECT_EQ(Owner("Data"), "Dru");
}

// A rename held back by another program's brief lock (a scanner, an
// indexer holding what just changed) waits it out with the window still
// painted, and the click then launches.
TEST_F(FormMainTest, KeepsPaintingWhileARenameWaitsOutABriefLock) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    // Open without leave to rename it: "Data" stays where it is meanwhile.
    const HANDLE scanned = CreateFileA((game / "Data").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(scanned, INVALID_HANDLE_VALUE);
    std::optional<Watching> watching(form);
    std::atomic<int> paintedInTheWait{-1};
    std::thread scanner([&] { paintedInTheWait = PaintsOnceWaiting(form, [scanned] { CloseHandle(scanned); }); });
    ClickCentreOf(form.ButtonDru);
    const bool quit = PumpUntil([&] { return Quit(); }, 10000);
    scanner.join();
    watching.reset();
    ASSERT_TRUE(Watched::pressed);
    EXPECT_GT(paintedInTheWait, 0) << "nothing painted while the rename waited";
    ASSERT_TRUE(quit) << platform::win32::Utf8FromWide(FormMessage(form));
    EXPECT_EQ(Started(), game / "quorvanedru.exe");
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
}

TEST_F(FormMainTest, RefusedSwitchLeavesTheErrorTextAndTheWindowOpen) {
    InstallAll();
    MakeData("Data", "Kel");
    MakeData("Data_Pav", "Pav");  // neither Kel nor Dru has a parked folder: which one is "Data"?
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));

    // The missing folders named, and that nothing was started.
    const std::wstring error = platform::win32::WideFromUtf8(text::DataMissing(
        os.ToUtf8(game.path()), {"Kel", "Dru"}, {"Data_Kel", "Data_Dru"}, true, os.ToUtf8(settingsPath())));
    EXPECT_NE(error.find(L"('Data_Kel', 'Data_Dru'), игра не запущена"), std::wstring::npos);
    ClickCentreOf(form.ButtonPav);
    ASSERT_TRUE(PumpUntil([&] { return FormMessage(form) == error; }));
    PumpFor(300);
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(os.starts.empty());
    EXPECT_TRUE(IsWindowVisible(FormWindow(form)));
    EXPECT_EQ(form.OfferedNow(), (Offered{true, true, true}));
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Pav"), "Pav");
}

// Closes any message box this thread shows while it lives, counting them:
// a box would otherwise hold the test inside its modal loop.
class BoxWatch {
public:
    BoxWatch() : owner_(GetCurrentThreadId()), thread_([this] { Run(); }) {}
    ~BoxWatch() {
        stop_ = true;
        thread_.join();
    }
    int shown() const { return shown_; }

private:
    void Run() {
        while (!stop_) {
            EnumThreadWindows(owner_, [](HWND w, LPARAM self) -> BOOL {
                wchar_t cls[16] = {};
                GetClassNameW(w, cls, 16);
                if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) {
                    auto& watch = *reinterpret_cast<BoxWatch*>(self);
                    // A busy window thread may take longer than one look to close it.
                    if (std::find(watch.seen_.begin(), watch.seen_.end(), w) == watch.seen_.end()) {
                        watch.seen_.push_back(w);
                        ++watch.shown_;
                    }
                    PostMessageW(w, WM_CLOSE, 0, 0);
                }
                return TRUE;
            }, reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }
    std::vector<HWND> seen_;  // the watching thread's own
    DWORD owner_;
    std::atomic<bool> stop_{false};
    std::atomic<int> shown_{0};
    std::thread thread_;
};

// The settings file edited by hand (or by another program) while the window
// runs: each tick follows the file as it is, and nothing shows as an error.
TEST_F(FormMainTest, FollowsHandEditsOfTheSettingsFile) {
    InstallAll();
    TempFolder other;  // a second game folder holding Pav only
    WriteFile(other / "quorvanepav.exe", "");
    const std::string path = settingsPath();
    const std::string good = ReadFile(path);
    const struct {
        const char* what;
        std::function<void()> apply;
        Offered shown;
    } kEdits[] = {
        {"pointed at another game folder", [&] { WriteFile(path, "[Paths]\nAppPath=" + other.path() + "\n"); },
         {false, false, true}},
        {"emptied", [&] { WriteFile(path, ""); }, {}},
        {"game folder emptied", [&] { WriteFile(path, "[Paths]\r\nAppPath=\r\n"); }, {}},
        {"[Paths] gone", [&] { WriteFile(path, "[Data folders]\r\nKel=Data_Kel\r\n"); }, {}},
        {"binary garbage", [&] { WriteFile(path, std::string("\0\xff\xfe[\r\x01\x80=\n\n]", 12)); }, {}},
        {"deleted", [&] { ASSERT_TRUE(DeleteFileA(path.c_str())); }, {}},
        {"replaced by a folder",
         [&] {
             ASSERT_TRUE(DeleteFileA(path.c_str()));
             MakeFolder(path);
         },
         {}},
    };

    BoxWatch boxes;
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    for (const auto& edit : kEdits) {
        SCOPED_TRACE(edit.what);
        edit.apply();
        EXPECT_TRUE(PumpUntil([&] { return form.OfferedNow() == edit.shown; }));
        EXPECT_TRUE(IsWindowVisible(FormWindow(form)));
        if (IsFolder(path)) {
            ASSERT_TRUE(RemoveDirectoryA(path.c_str()));
        }
        WriteFile(path, good);
        EXPECT_TRUE(PumpUntil([&] { return AllShown(); })) << "and back once it is put right";
    }
    {
        // Held open without sharing by another program: nothing can be read.
        WriteBlocker locked(path);
        EXPECT_TRUE(PumpUntil([&] { return form.OfferedNow() == Offered{}; }));
    }
    EXPECT_TRUE(PumpUntil([&] { return AllShown(); }));
    EXPECT_EQ(boxes.shown(), 0);
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(os.renames.empty());
}

// An error of any type in a click is shown in a box and the window stays;
// a tick raises none, so no box can open ten times a second.
TEST_F(FormMainTest, ErrorOfAnyTypeInAClickIsShownWhileTicksShowNone) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    os.readsRaiseNonStandard = true;
    {
        BoxWatch boxes;
        PumpFor(350);
        EXPECT_EQ(boxes.shown(), 0);
    }
    EXPECT_TRUE(AllShown()) << "left as they were";

    BoxWatch boxes;
    ClickCentreOf(form.ButtonDru);
    EXPECT_TRUE(PumpUntil([&] { return boxes.shown() == 1; }));
    PumpFor(300);
    EXPECT_EQ(boxes.shown(), 1);
    EXPECT_FALSE(Quit());
    EXPECT_TRUE(IsWindowVisible(FormWindow(form)));
    EXPECT_TRUE(os.starts.empty());
    EXPECT_EQ(Owner("Data"), "Kel");
}

// How the focus got where it is, what changes while another window is
// active, and where the focus is once the launcher is activated again.
enum class Move { None, PressPavReleaseOutside, TabToDru };
struct Reactivation {
    const char* name;
    Move move;
    std::vector<std::pair<const char*, bool>> away;  // executable deleted (false) or put back (true)
    Button focus;
};

class ReactivationTest : public FormMainTest, public testing::WithParamInterface<Reactivation> {};

// The button that had the focus when the window lost the activation gets it
// back; only a button gone meanwhile, or none at all, sends the focus to the
// first shown one.
TEST_P(ReactivationTest, GivesTheFocusBack) {
    const Reactivation& c = GetParam();
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    ASSERT_EQ(GetFocus(), FormWindow(form));
    switch (c.move) {
        case Move::None: break;
        case Move::PressPavReleaseOutside:
            // Pressed on the button, released off it: the focus moves, nothing is clicked.
            PressOnReleaseOver(form.ButtonPav, form.LMess);
            ASSERT_TRUE(PumpUntil([&] { return Focused(Button::Pav); }));
            break;
        case Move::TabToDru:
            PressKey(VK_TAB);
            PressKey(VK_TAB);
            ASSERT_TRUE(PumpUntil([&] { return Focused(Button::Dru); }));
            break;
    }
    PumpFor(200);
    ASSERT_TRUE(os.starts.empty());

    // Another window takes the activation; then the launcher gets it back.
    const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 500, 120,
                                       80, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
    for (const auto& [executable, present] : c.away) {
        const Offered before = form.OfferedNow();
        if (present) {
            Install({executable});
        } else {
            ASSERT_TRUE(DeleteFileA((game / executable).c_str()));
        }
        ASSERT_TRUE(PumpUntil([&] { return form.OfferedNow() != before; })) << executable;
    }
    SetForegroundWindow(FormWindow(form));
    EXPECT_TRUE(PumpUntil([&] { return Focused(c.focus); }));
    DestroyWindow(other);

    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Quit(); }));
    const char* executables[] = {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"};
    EXPECT_EQ(Started(), game / executables[ui::Index(c.focus)]);
}

INSTANTIATE_TEST_SUITE_P(
    FormMain, ReactivationTest,
    testing::Values(Reactivation{"PressOnPavReleaseOutside", Move::PressPavReleaseOutside, {}, Button::Pav},
                    Reactivation{"TabToDru", Move::TabToDru, {}, Button::Dru},
                    Reactivation{"PavHiddenAndBackWhileAway",
                                 Move::PressPavReleaseOutside,
                                 {{"quorvanepav.exe", false}, {"quorvanepav.exe", true}},
                                 Button::Pav},
                    Reactivation{"DruGoneWhileAway", Move::TabToDru, {{"quorvanedru.exe", false}}, Button::Kel},
                    Reactivation{"NoFocusBefore", Move::None, {}, Button::Kel}),
    [](const testing::TestParamInfo<Reactivation>& info) { return std::string(info.param.name); });

// A control's name as a screen reader gets it: through its MSAA object.
// mingw-w64's IID_IAccessible resolves to a code thunk in its import library,
// so the interface's ID is taken from the compiler.
std::wstring AccessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"(no name)";
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) result.assign(name, SysStringLen(name));
    SysFreeString(name);
    accessible->Release();
    return result;
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The controls that announced a new name of their own.
std::vector<HWND> g_renamed;
void CALLBACK OnNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) g_renamed.push_back(window);
}

TEST_F(FormMainTest, ScreenReadersGetEveryControlsName) {
    InstallAll();
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));

    const struct {
        HWND button;
        const wchar_t* name;
    } buttons[] = {{form.ButtonKel, L"Kelvarra (Kel)"}, {form.ButtonDru, L"Druvenna (Dru)"},
                   {form.ButtonPav, L"Pavrosk (Pav)"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(platform::win32::Utf8FromWide(b.name));
        EXPECT_EQ(AccessibleName(b.button), b.name);
        // The window text is the name, never drawn: no "&", so no mnemonic.
        EXPECT_EQ(WindowText(b.button), b.name);
    }
    EXPECT_EQ(AccessibleName(form.LMess), L"Во что будем играть?");

    // A new text is announced, and the name follows it, line breaks included.
    g_renamed.clear();
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                               OnNameChange, GetCurrentProcessId(), GetCurrentThreadId(),
                                               WINEVENT_OUTOFCONTEXT);
    ASSERT_TRUE(hook);
    auto announced = [&] { return std::count(g_renamed.begin(), g_renamed.end(), form.LMess); };
    form.SetMessage("Нет папки\r\nData_Pav");
    EXPECT_TRUE(PumpUntil([&] { return announced() == 1; }, 2000));
    EXPECT_EQ(AccessibleName(form.LMess), L"Нет папки\r\nData_Pav");

    // A folder's "&" is drawn as it stands, and the window text, which
    // Windows' proxy reads the name from, holds it the same. (Wine's proxy
    // drops the first "&" of any control's text as a mnemonic sign.)
    form.SetMessage("R&D\r\nсломано");
    const std::wstring shown = L"R&D\r\nсломано";
    EXPECT_EQ(FormMessage(form), shown);
    EXPECT_EQ(WindowText(form.LMess), shown);
    EXPECT_TRUE(PumpUntil([&] { return announced() == 2; }, 2000));
    // The same text again is said again (and blinks), so that it is seen to be new.
    form.SetMessage("R&D\r\nсломано");
    EXPECT_TRUE(PumpUntil([&] { return announced() == 3; }, 2000));
    EXPECT_EQ(FormMessage(form), shown);
    UnhookWinEvent(hook);
}

TEST_F(FormMainTest, MinimisedStartFocusesTheFirstShownButtonWhenRestored) {
    Install({"quorvanedru.exe", "quorvanepav.exe"});
    Open(SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(FormWindow(form)));
    ASSERT_TRUE(PumpUntil([&] { return Shown(Button::Pav); })) << "the timer runs while minimised";

    SendMessageW(FormWindow(form), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([&] { return Focused(Button::Dru); }));
}

// A window's pixels as they are on screen, 0x00RRGGBB, row by row.
std::vector<DWORD> ScreenPixels(HWND window, int& width, int& height) {
    RECT r{};
    GetWindowRect(window, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP shot = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, shot);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    GetDIBits(memory, shot, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(shot);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// A refusal is drawn in orange red, the greeting in yellow.
TEST_F(FormMainTest, ARefusalLooksOtherThanTheGreeting) {
    InstallAll();  // else the ticks say that the game was not found
    LayOutData();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    SetForegroundWindow(FormWindow(form));
    const auto colours = [&] {
        PumpFor(300);
        int width = 0, height = 0, yellow = 0, orange = 0;
        for (const DWORD p : ScreenPixels(form.LMess, width, height)) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            yellow += r > 200 && g > 200 && b < 60;
            orange += r > 200 && g > 80 && g < 130 && b > 40 && b < 90;
        }
        return std::pair{yellow, orange};
    };
    form.SetMessage(text::kGreeting);
    const auto [greetingYellow, greetingOrange] = colours();
    EXPECT_GT(greetingYellow, 20);
    EXPECT_EQ(greetingOrange, 0);
    form.SetMessage(text::GameFolderBusy());
    const auto [refusalYellow, refusalOrange] = colours();
    EXPECT_EQ(refusalYellow, 0);
    EXPECT_GT(refusalOrange, 20);
}

// Dru, which Enter presses while no button has the focus, is drawn as the
// default button then: a light frame inside its edge; not once Kel has the focus.
TEST_F(FormMainTest, EnterDefaultIsDrawnAsTheDefaultButton) {
    InstallAll();
    LayOutData();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    SetForegroundWindow(FormWindow(form));
    SetFocus(FormWindow(form));
    const auto framed = [&] {
        PumpFor(200);
        int width = 0, height = 0;
        const std::vector<DWORD> shown = ScreenPixels(form.ButtonDru, width, height);
        const ui::Rgb c = ui::kDefaultFrame;
        const DWORD frame = (DWORD{c.r} << 16) | (DWORD{c.g} << 8) | c.b;
        return width > 0 && (shown[(height / 2) * width + ui::kDefaultFrameInset] & 0xFFFFFF) == frame &&
               (shown[ui::kDefaultFrameInset * width + width / 2] & 0xFFFFFF) == frame;
    };
    EXPECT_TRUE(framed());
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return Focused(Button::Kel); }));
    EXPECT_FALSE(framed());
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return Quit(); }));
    EXPECT_EQ(Started(), game / "quorvane.exe");
}

// A long refusal is drawn with every word whole, at 96 dpi and at twice
// that: the message area and the window grow by its further lines, and stay
// on the screen; a short text gives both their designed size back.
TEST_F(FormMainTest, ALongRefusalIsDrawnWholeAndTheWindowGrowsForIt) {
    InstallAll();
    LayOutData();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    const HWND window = FormWindow(form);
    const std::string refusal =
        text::GameInProton("C:\\Steam\\steamapps\\compatdata\\2364120\\pfx",
                           "C:\\Games\\Quorvane Shell\\quorvane-shell.ini", true) +
        "\r\n" + text::Fill(text::kRunAsOwner, {"C:\\Games\\Quorvane\\", "quorvaneplayer"});
    const auto words = [](const std::wstring& s) {
        std::vector<std::wstring> all;
        std::wstring word;
        for (const wchar_t c : s + L" ") {
            if (c == L' ' || c == L'\r' || c == L'\n') {
                if (!word.empty()) all.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return all;
    };
    const auto height = [](HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return static_cast<int>(r.bottom - r.top);
    };
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        if (dpi != 96) {
            RECT now{};
            GetWindowRect(window, &now);
            RECT suggested{area.left, area.top, std::min(area.right, area.left + 2 * (now.right - now.left)),
                           area.top + 2 * (now.bottom - now.top)};
            SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
            PumpFor(200);
        }
        const int designedLine = height(form.LMess), designedWindow = height(window);
        EXPECT_EQ(designedLine, ui::kMessageRect.height * dpi / 96);
        form.SetMessage(refusal);
        PumpFor(100);
        EXPECT_EQ(words(form.MessageAsDrawn()), words(platform::win32::WideFromUtf8(refusal)));
        const int lines = static_cast<int>(std::count(form.MessageAsDrawn().begin(), form.MessageAsDrawn().end(), L'\n')) + 1;
        EXPECT_GT(lines, 4);
        EXPECT_GT(height(form.LMess), designedLine);
        EXPECT_EQ(height(window) - designedWindow, height(form.LMess) - designedLine);
        RECT placed{};
        GetWindowRect(window, &placed);
        EXPECT_TRUE(placed.left >= area.left && placed.top >= area.top && placed.right <= area.right &&
                    placed.bottom <= area.bottom);
        form.SetMessage(text::kGreeting);
        PumpFor(100);
        EXPECT_EQ(height(form.LMess), designedLine);
        EXPECT_EQ(height(window), designedWindow);
    }
}

// Moved to a monitor of twice the density (Windows sends WM_DPICHANGED with
// the rectangle it suggests), the window takes that rectangle, lays out its
// controls at twice their places and sizes and shows the pictures drawn at
// twice the size; moved back, it is as it was.
TEST_F(FormMainTest, FollowsAMoveToAMonitorOfAnotherDensity) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InstallAll();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(PumpUntil([&] { return AllShown(); }));
    const HWND window = FormWindow(form);
    auto layout = [&] {
        std::vector<RECT> rects;
        for (HWND control : {form.LMess, form.ButtonKel, form.ButtonDru, form.ButtonPav}) {
            RECT c{};
            GetWindowRect(control, &c);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&c), 2);
            rects.push_back(c);
        }
        return rects;
    };
    RECT before{};
    GetWindowRect(window, &before);
    const std::vector<RECT> at96 = layout();

    // Whatever Windows suggests is taken; this one is as wide as the screen
    // and taller than the layout at 192 dpi, which stays centred in it.
    RECT suggested{0, 20, GetSystemMetrics(SM_CXSCREEN), 20 + 480};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    PumpFor(500);
    RECT now{};
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    const std::vector<RECT> at192 = layout();
    const POINT by{at192[0].left - 2 * at96[0].left, at192[0].top - 2 * at96[0].top};
    EXPECT_GT(by.y, 0);
    for (size_t i = 0; i < at96.size(); ++i) {
        const RECT& a = at96[i];
        const RECT& b = at192[i];
        EXPECT_TRUE(b.left == 2 * a.left + by.x && b.top == 2 * a.top + by.y && b.right == 2 * a.right + by.x &&
                    b.bottom == 2 * a.bottom + by.y)
            << "control " << i;
    }
    RECT client{};
    GetClientRect(window, &client);
    // As much room right of Pav's button as left of Kel's, give or take the rounding.
    EXPECT_LE(std::abs((client.right - at192[3].right) - at192[1].left), 2 * 2 + 1);

    // Kel's button shows the part of its larger picture from 6 px in, pixel for pixel.
    HBITMAP picture = win32::LoadPngPicture(GetModuleHandleW(nullptr), IDB_KEL_2X);
    ASSERT_TRUE(picture) << "the larger picture decodes";
    BITMAP bm{};
    GetObjectW(picture, sizeof bm, &bm);
    ASSERT_EQ(bm.bmWidth, 2 * ui::kPictureWidth);
    const auto* drawn = static_cast<const DWORD*>(bm.bmBits);
    int width = 0, height = 0;
    const std::vector<DWORD> shown = ScreenPixels(form.ButtonKel, width, height);
    ASSERT_EQ(width, 400);
    ASSERT_EQ(height, 202);
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differ += (shown[y * width + x] & 0xFFFFFF) != (drawn[(y + 6) * bm.bmWidth + x + 6] & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    DeleteObject(picture);

    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&before));
    PumpFor(100);
    GetWindowRect(window, &now);
    EXPECT_TRUE(EqualRect(&now, &before));
    const std::vector<RECT> back = layout();
    for (size_t i = 0; i < at96.size(); ++i) EXPECT_TRUE(EqualRect(&back[i], &at96[i])) << "control " << i;
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
}  // namespace qs::test
