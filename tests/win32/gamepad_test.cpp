// The Win32 window driven by a game controller: a scripted pad stands in for
// XInput's readings, the window's own poller turns them into keys that go
// the keyboard's way through the window and through the dialogs' loops.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "error_box.h"
#include "form_view.h"
#include "game_fixture.h"
#include "gamepad_poller.h"
#include "main.h"
#include "settings.h"

namespace qs::test {
namespace {

using ui::Button;

// What the pad holds, as the test sets it; `onRead` may change it at each reading.
class ScriptedPad final : public win32::PadSource {
public:
    ui::PadReading now;
    std::function<void(ui::PadReading&)> onRead;
    int reads = 0;
    ui::PadReading Read() override {
        ++reads;
        if (onRead) onRead(now);
        return now;
    }
};

// A box or picker of this window in front.
HWND DialogInFront(HWND owner) {
    const HWND front = GetForegroundWindow();
    wchar_t name[16] = L"";
    if (!front || GetWindow(front, GW_OWNER) != owner || !GetClassNameW(front, name, 16)) return nullptr;
    return std::wstring(name) == L"#32770" ? front : nullptr;
}

class GamepadTest : public GameFixture {
protected:
    GamepadTest() { os.fakeStart = true; }

    void InstallAll() {
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) WriteFile(game / name, "");
    }
    void Open() {
        form.UsePadSource(pad);
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
        form.Show(SW_SHOWNORMAL);
        SetForegroundWindow(FormWindow(form));
    }
    bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 5000) {
        const DWORD start = GetTickCount();
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                if (msg.message != WM_QUIT) form.Deliver(msg);
            if (done()) return true;
            if (GetTickCount() - start > limitMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }
    // Held and let go as a thumb does: long enough for the window's readings.
    void Tap(bool ui::PadReading::*button) {
        pad.now.*button = true;
        PumpFor(120);
        pad.now.*button = false;
        PumpFor(120);
    }
    void Stick(int x, int y) {
        pad.now.stickX = x;
        pad.now.stickY = y;
        PumpFor(150);
    }
    HWND Focused() { return GetFocus(); }

    ScriptedPad pad;
    TFormMain form{os};
};

// With no pad the window asks rarely; with one, the d-pad and the stick move
// the focus from button to button and A starts the edition that has it.
TEST_F(GamepadTest, FocusMovesAndAStartsTheFocusedEdition) {
    InstallAll();
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    Open();
    ASSERT_TRUE(PumpUntil([&] { return form.OfferedNow() == Offered{true, true, true}; }));
    ASSERT_TRUE(PumpUntil([&] { return pad.reads > 0; })) << "the pad is read from the first tick";
    const int before = pad.reads;
    PumpFor(2500);
    EXPECT_LE(pad.reads - before, 4) << "with no pad, a look about once a second";
    EXPECT_EQ(Focused(), FormWindow(form)) << "an ordinary start: no button has the focus";

    pad.now.connected = true;
    ASSERT_TRUE(PumpUntil([&] { return pad.reads > before + 4; }, 3000));
    Tap(&ui::PadReading::left);  // the first push: the first button
    EXPECT_EQ(Focused(), form.ButtonKel);
    Tap(&ui::PadReading::right);
    EXPECT_EQ(Focused(), form.ButtonDru);
    Stick(30000, 0);
    EXPECT_EQ(Focused(), form.ButtonPav);
    Stick(0, 0);
    Stick(0, -30000);  // up: back along the row
    EXPECT_EQ(Focused(), form.ButtonDru);
    Stick(0, 0);
    EXPECT_TRUE(os.starts.empty());

    Tap(&ui::PadReading::a);
    ASSERT_TRUE(PumpUntil([&] { return form.QuitRequested(); }));
    ASSERT_EQ(os.starts.size(), 1u);
    EXPECT_EQ(os.starts[0].program, game / "quorvanedru.exe");
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
}

// A dialog of the window in front: B closes it as Cancel. The readings go on
// in its modal loop. Should the pad fail, a helper closes it after a while.
class DialogCloser {
public:
    explicit DialogCloser(HWND owner)
        : helper_([this, owner] {
              for (int i = 0; i < 200 && !done_; ++i) Sleep(50);
              if (done_) return;
              closedByHelper = true;
              for (HWND w = FindWindowW(L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr))
                  if (GetWindow(w, GW_OWNER) == owner) PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
          }) {}
    ~DialogCloser() {
        done_ = true;
        helper_.join();
    }
    std::atomic<bool> closedByHelper{false};

private:
    std::atomic<bool> done_{false};
    std::thread helper_;
};

TEST_F(GamepadTest, StartOpensThePickerAndBClosesIt) {
    os.registryValue = "";
    WriteSetting(os, section::kPaths, kAppPathKey, "");
    Open();
    const HWND owner = FormWindow(form);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form.ButtonChooseFolder; }));
    const int seen = pad.reads;
    pad.now.connected = true;
    ASSERT_TRUE(PumpUntil([&] { return pad.reads > seen + 1; }, 3000));
    bool pickerSeen = false;
    pad.onRead = [&](ui::PadReading& held) {
        if (!DialogInFront(owner)) return;
        pickerSeen = true;
        held.start = false;  // let go of Start; B alone closes it
        held.b = true;
    };
    DialogCloser closer(owner);
    pad.now.start = true;  // as Enter: the picker, while no game is found
    ASSERT_TRUE(PumpUntil([&] { return pickerSeen && !DialogInFront(owner); }, 15000));
    EXPECT_FALSE(closer.closedByHelper) << "the picker stayed open until the test closed it";
    EXPECT_EQ(ReadSetting(os, section::kPaths, kAppPathKey), "");
}

TEST_F(GamepadTest, BClosesABox) {
    InstallAll();
    Open();
    const HWND owner = FormWindow(form);
    ASSERT_TRUE(PumpUntil([&] { return form.OfferedNow() == Offered{true, true, true}; }));
    const int seen = pad.reads;
    pad.now.connected = true;
    ASSERT_TRUE(PumpUntil([&] { return pad.reads > seen + 1; }, 3000));
    bool boxSeen = false;
    pad.onRead = [&](ui::PadReading& held) {
        held.b = DialogInFront(owner) != nullptr;
        boxSeen = boxSeen || held.b;
    };
    DialogCloser closer(owner);
    win32::ShowErrorBox(owner, "a box");
    EXPECT_TRUE(boxSeen);
    EXPECT_FALSE(closer.closedByHelper) << "the box stayed open until the test closed it";
}

}  // namespace
}  // namespace qs::test
