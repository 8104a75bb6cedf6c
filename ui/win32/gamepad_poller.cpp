#include "gamepad_poller.h"

#include <xinput.h>

#include <algorithm>
#include <string>

namespace qs::win32 {
namespace {

// Clear of the window's own timers.
constexpr UINT_PTR kPadTimerId = 0x5041;
constexpr wchar_t kPollerProperty[] = L"quorvane-shell.gamepad";
constexpr DWORD kUsers = 4;  // XUSER_MAX_COUNT

ui::PadReading ReadingOf(const XINPUT_GAMEPAD& pad) {
    ui::PadReading r;
    r.connected = true;
    const WORD b = pad.wButtons;
    r.up = b & XINPUT_GAMEPAD_DPAD_UP;
    r.down = b & XINPUT_GAMEPAD_DPAD_DOWN;
    r.left = b & XINPUT_GAMEPAD_DPAD_LEFT;
    r.right = b & XINPUT_GAMEPAD_DPAD_RIGHT;
    r.a = b & XINPUT_GAMEPAD_A;
    r.b = b & XINPUT_GAMEPAD_B;
    r.start = b & XINPUT_GAMEPAD_START;
    r.stickX = pad.sThumbLX;
    // XInput's y grows upwards.
    r.stickY = std::min(32767, -static_cast<int>(pad.sThumbLY));
    return r;
}

bool IsDialog(HWND window) {
    wchar_t name[16] = L"";
    return GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770";
}

}  // namespace

ui::PadReading XInputPads::Read() {
    if (!loaded_) {
        loaded_ = true;
        // From the system folder by its full path: never a planted copy beside the exe.
        wchar_t folder[MAX_PATH];
        const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        if (n > 0 && n < MAX_PATH)
            if (HMODULE xinput = LoadLibraryW((std::wstring(folder, n) + L"\\XInput9_1_0.dll").c_str()))
                getState_ = reinterpret_cast<GetState>(reinterpret_cast<void*>(GetProcAddress(xinput, "XInputGetState")));
    }
    if (!getState_) return {};
    XINPUT_STATE state{};
    // The pad read last first: while it stays, the others are not asked.
    if (getState_(user_, &state) == ERROR_SUCCESS) return ReadingOf(state.Gamepad);
    for (DWORD user = 0; user < kUsers; ++user) {
        if (user == user_) continue;
        if (getState_(user, &state) == ERROR_SUCCESS) {
            user_ = user;
            return ReadingOf(state.Gamepad);
        }
    }
    return {};
}

void GamepadPoller::Start(HWND window, std::function<bool()> editionFocused) {
    if (window_ || !window) return;
    window_ = window;
    editionFocused_ = std::move(editionFocused);
    SetPropW(window_, kPollerProperty, this);
    Poll();
}

void GamepadPoller::Stop() {
    if (!window_) return;
    KillTimer(window_, kPadTimerId);
    RemovePropW(window_, kPollerProperty);
    window_ = nullptr;
    interval_ = 0;
}

void CALLBACK GamepadPoller::OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    if (id != kPadTimerId) return;
    if (auto* poller = static_cast<GamepadPoller*>(GetPropW(window, kPollerProperty))) poller->Poll();
}

void GamepadPoller::Poll() {
    const ui::PadReading reading = source_->Read();
    for (ui::PadAction action : actions_.Read(reading, static_cast<std::int64_t>(GetTickCount64()))) {
        Deliver(action);
        if (!window_) return;  // the action ended the window
    }
    // A short press between two readings would go unseen: quick while a pad is there.
    const UINT interval = reading.connected ? ui::kPadPollMs : ui::kPadLookMs;
    if (interval != interval_ && SetTimer(window_, kPadTimerId, interval, &GamepadPoller::OnTimer))
        interval_ = interval;
}

namespace {

UINT VirtualKey(ui::Key key) {
    switch (key) {
        case ui::Key::Up: return VK_UP;
        case ui::Key::Down: return VK_DOWN;
        case ui::Key::Left: return VK_LEFT;
        case ui::Key::Right: return VK_RIGHT;
        case ui::Key::Tab: return VK_TAB;
        case ui::Key::Space: return VK_SPACE;
        case ui::Key::Enter: return VK_RETURN;
        case ui::Key::Escape: return VK_ESCAPE;
        default: return 0;
    }
}

}  // namespace

void GamepadPoller::Deliver(ui::PadAction action) {
    // Like the keyboard, the pad is for the program in front: this window or
    // a box or picker of its thread.
    const HWND front = GetForegroundWindow();
    if (!front || GetWindowThreadProcessId(front, nullptr) != GetCurrentThreadId()) return;
    if (action == ui::PadAction::kClose) {
        if (front != window_ && IsDialog(front)) PostMessageW(front, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    const HWND focus = GetFocus();
    const bool arrowsMove = front != window_ || (editionFocused_ && editionFocused_());
    const UINT key = VirtualKey(ui::KeyFor(action, arrowsMove));
    if (!key) return;
    // Posted: the key goes through the loop that runs now, as a typed one does.
    const HWND target = focus ? focus : front;
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, key, scan | 1);
    PostMessageW(target, WM_KEYUP, key, scan | 1 | static_cast<LPARAM>(0xC0000000u));
}

}  // namespace qs::win32
