// The game folder chosen in the Win32 window: the button that stands in for
// the editions while none is found, Ctrl+O, the window's system menu, the
// picker through a stand-in, and once the shell's own picker under Wine.
#include <windows.h>

#include <gtest/gtest.h>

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
#include "real_input.h"
#include "settings.h"
#include "system_folders.h"
#include "texts.h"
#include "win32/wide_text.h"

namespace qs::test {
namespace {

// Stands in for the shell's dialogs: answers with `answer` and notes what it was asked.
class StandInFolders final : public ui::SystemFolders {
public:
    // Left empty, the pick counts as cancelled. Tests change it between key presses.
    std::optional<std::string> answer;
    // Each call adds an entry, so the size of `asked` tells how often the picker was opened.
    std::vector<std::string> asked, shown;
    std::optional<std::string> PickFolder(const std::string& start) override {
        asked.push_back(start);
        return answer;
    }
    bool ShowFolder(const std::string& folder) override {
        shown.push_back(folder);
        return true;
    }
};

// The whole label of the item, with the tab and shortcut text if it has them.
std::wstring MenuText(HMENU menu, int position) {
    wchar_t text[256] = L"";
    GetMenuStringW(menu, static_cast<UINT>(position), text, 256, MF_BYPOSITION);
    return text;
}

class GameFolderTest : public GameFixture {
protected:
    // The form member is already built when this body runs, but its window is not: a test puts its
    // own files and settings in place before calling Open.
    GameFolderTest() {
        os.fakeStart = true;
        os.registryValue = "";  // no game to be found at the start
        WriteSetting(os, section::kPaths, kAppPathKey, "");
    }
    // Empty files are enough: the editions are found by name, and with `fakeStart` set none is
    // run.
    void InstallAll() {
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) WriteFile(game / name, "");
    }
    void Open(bool standIn = true) {
        if (standIn) form.UseSystemFolders(folders);
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
        form.Show(SW_SHOWNORMAL);
        // PressKey's input goes to the foreground window; without this another program could
        // receive it.
        SetForegroundWindow(FormWindow(form));
    }
    // The window belongs to the test's own thread, so nothing reaches it unless messages are
    // delivered here. `done` is checked only after the queue is drained, so a handler that made it
    // true has already returned.
    bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 5000) {
        const DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                if (msg.message != WM_QUIT) form.Deliver(msg);
            if (done()) return true;
            // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
            // gives 32 ms.
            if (GetTickCount() - start > limitMs) return false;
            // Wakes on a new message, or after 10 ms to check `done` again.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    // The button's own style bit, which unlike IsWindowVisible does not depend on its parent being
    // shown.
    bool ChooseShown() { return (GetWindowLongPtrW(form.ButtonChooseFolder, GWL_STYLE) & WS_VISIBLE) != 0; }
    std::string AppPath() { return ReadSetting(os, section::kPaths, kAppPathKey); }
    // The game folder without its closing separator, as a picker gives it.
    std::string Picked() {
        std::string folder = game.path();
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
        return folder;
    }

    // Declared before the form, so destroyed after it: the form is handed this object in Open.
    StandInFolders folders;
    TFormMain form{os};
};

// One window takes three Enter presses in turn: a folder without the game, a cancel, then the
// right folder.
TEST_F(GameFolderTest, NoGameOffersTheFocusedDefaultButtonAndEnterPicks) {
    InstallAll();
    Open();
    ASSERT_TRUE(PumpUntil([&] { return ChooseShown(); }));
    EXPECT_EQ(form.OfferedNow(), (Offered{false, false, false}));
    EXPECT_TRUE(GetWindowLongPtrW(form.ButtonChooseFolder, GWL_STYLE) & BS_DEFPUSHBUTTON);
    wchar_t name[128] = L"";
    GetWindowTextW(form.ButtonChooseFolder, name, 128);
    EXPECT_EQ(std::wstring(name), platform::win32::WideFromUtf8(text::kChooseGameFolder.str()));
    // Enter goes to the control with the focus, so the focus must have arrived before the first
    // key press.
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == form.ButtonChooseFolder; }));

    // Refused: the names looked for and the folder, the setting kept.
    TempFolder empty;
    folders.answer = empty.path();
    PressKey(VK_RETURN);
    // PressKey only queues the key; the picker is asked while PumpUntil delivers it.
    ASSERT_TRUE(PumpUntil([&] { return folders.asked.size() == 1; }));
    EXPECT_EQ(AppPath(), "");
    EXPECT_EQ(FormMessage(form),
              win32::MessageLineText(text::NoGameInFolder(empty.path(), "quorvane.exe, quorvanedru.exe, quorvanepav.exe")));

    // Cancelled: nothing changes, and the refusal stays over the ticks that
    // go on looking for the game.
    const std::wstring refusal = FormMessage(form);
    folders.answer.reset();
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return folders.asked.size() == 2; }));
    EXPECT_EQ(AppPath(), "");
    // The condition is never true, so this just pumps for 300 ms and its result is ignored.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(FormMessage(form), refusal);

    folders.answer = Picked();
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return folders.asked.size() == 3; }));
    EXPECT_EQ(AppPath(), Picked());
    EXPECT_TRUE(PumpUntil([&] { return form.OfferedNow() == Offered{true, true, true}; })) << "no restart";
    EXPECT_FALSE(ChooseShown());
}

TEST_F(GameFolderTest, CtrlOAndTheSystemMenuWithAGameFound) {
    InstallAll();
    WriteSetting(os, section::kPaths, kAppPathKey, game.path());
    Open();
    ASSERT_TRUE(PumpUntil([&] { return form.OfferedNow() == Offered{true, true, true}; }));
    folders.answer.reset();
    PressKey('O', {VK_CONTROL});
    ASSERT_TRUE(PumpUntil([&] { return folders.asked.size() == 1; }));
    EXPECT_EQ(folders.asked[0], game.path());  // opens where the game is

    const HMENU menu = GetSystemMenu(FormWindow(form), FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 3);
    EXPECT_EQ(MenuText(menu, count - 2), platform::win32::WideFromUtf8(text::kMenuChooseGameFolder.str()) + L"\tCtrl+O");
    EXPECT_EQ(MenuText(menu, count - 1), platform::win32::WideFromUtf8(text::kMenuOpenGameFolder.str()));
    // Each of the window's items has an access key of its own, clear of the system's items'.
    std::vector<wchar_t> keys;
    std::string items;  // for the failure's message
    for (int i = 0; i < count; ++i) {
        const std::wstring item = MenuText(menu, i);
        items += " [" + platform::win32::Utf8FromWide(item) + "]";
        const size_t amp = item.find(L'&');
        if (amp != std::wstring::npos && amp + 1 < item.size()) keys.push_back(towlower(item[amp + 1]));
        else if (i >= count - 2) ADD_FAILURE() << "no access key: " << platform::win32::Utf8FromWide(item);
    }
    for (int i : {count - 2, count - 1}) {
        const std::wstring item = MenuText(menu, i);
        const wchar_t key = towlower(item[item.find(L'&') + 1]);
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << platform::win32::Utf8FromWide(item) << " in" << items;
    }
    const UINT open = GetMenuItemID(menu, count - 1);
    const UINT choose = GetMenuItemID(menu, count - 2);
    EXPECT_FALSE(GetMenuState(menu, open, MF_BYCOMMAND) & MF_GRAYED);
    SendMessageW(FormWindow(form), WM_SYSCOMMAND, open, 0);
    EXPECT_EQ(folders.shown, std::vector<std::string>{game.path()});
    SendMessageW(FormWindow(form), WM_SYSCOMMAND, choose, 0);
    EXPECT_EQ(folders.asked.size(), 2u);
}

// The shell's own picker: a folder typed into it and OK make it the game folder.
TEST_F(GameFolderTest, TheShellsPickerTakesATypedFolder) {
    InstallAll();
    Open(false);
    ASSERT_TRUE(PumpUntil([&] { return ChooseShown() && GetFocus() == form.ButtonChooseFolder; }));
    const HWND owner = FormWindow(form);
    const std::wstring typed = platform::win32::WideFromAnsi(Picked());
    std::atomic<bool> answered{false};
    std::thread player([&] {
        for (int i = 0; i < 300 && !answered; ++i, Sleep(50)) {
            HWND dialog = nullptr;
            for (HWND w = FindWindowW(L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr))
                if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) dialog = w;
            if (!dialog) continue;
            // The file name box: the one edit of the dialog that is shown.
            HWND edit = nullptr;
            EnumChildWindows(
                dialog,
                [](HWND child, LPARAM found) -> BOOL {
                    wchar_t cls[32] = L"";
                    GetClassNameW(child, cls, 32);
                    if (_wcsicmp(cls, L"Edit") != 0 || !IsWindowVisible(child)) return TRUE;
                    *reinterpret_cast<HWND*>(found) = child;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&edit));
            if (!edit) continue;
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            answered = true;
        }
    });
    PressKey(VK_RETURN);
    const bool done = PumpUntil([&] { return !AppPath().empty(); }, 20000);
    answered = true;
    player.join();
    ASSERT_TRUE(done) << "the picker gave nothing";
    EXPECT_EQ(AppPath(), Picked());
    EXPECT_TRUE(PumpUntil([&] { return form.OfferedNow() == Offered{true, true, true}; }));
    // The dialog gone, the focus is on the default button, which Enter presses.
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == form.ButtonDru; }));
}

}  // namespace
}  // namespace qs::test
