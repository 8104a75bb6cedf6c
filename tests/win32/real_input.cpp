/*
 * Builds each key press or mouse gesture as a list of events and passes the whole list to
 * SendInput in one call, so no other input falls between them. The calls return once the events
 * are queued, not once a window has handled them.
 */
#include "real_input.h"

#include <vector>

namespace qs::test {
namespace {

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT MouseInput(DWORD flags, LONG x = 0, LONG y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = x;
    input.mi.dy = y;
    input.mi.dwFlags = flags;
    return input;
}

void Send(std::vector<INPUT>& inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT MoveToCentreOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // Absolute positions run from 0 to 65535 across the primary screen.
    const LONG x = ((r.left + r.right) / 2) * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    // For example, a centre at row 540 of 1080 gives 540 * 65535 / 1079 = 32797.
    const LONG y = ((r.top + r.bottom) / 2) * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    return MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y);
}

}  // namespace

void PressKey(WORD key, const std::vector<WORD>& modifiers) {
    std::vector<INPUT> inputs;
    for (WORD m : modifiers) inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    // Released in reverse order: Ctrl and Shift go down in that order, then Shift comes up before
    // Ctrl. A modifier left down would affect later keys.
    for (auto m = modifiers.end(); m != modifiers.begin();) inputs.push_back(KeyInput(*--m, true));
    Send(inputs);
}

void ClickCentreOf(HWND window) {
    std::vector<INPUT> inputs{MoveToCentreOf(window), MouseInput(MOUSEEVENTF_LEFTDOWN),
                              MouseInput(MOUSEEVENTF_LEFTUP)};
    Send(inputs);
}

void PressOnReleaseOver(HWND pressed, HWND released) {
    std::vector<INPUT> inputs{MoveToCentreOf(pressed), MouseInput(MOUSEEVENTF_LEFTDOWN),
                              MoveToCentreOf(released), MouseInput(MOUSEEVENTF_LEFTUP)};
    Send(inputs);
}

}  // namespace qs::test
