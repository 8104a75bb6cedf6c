#pragma once
#include <windows.h>

#include <functional>

#include "gamepad.h"

namespace qs::win32 {

// Where the window's pad readings come from.
class PadSource {
public:
    virtual ~PadSource() = default;
    // The first connected pad's state; not connected while there is none.
    virtual ui::PadReading Read() = 0;
};

// XInput's pads, through XInput9_1_0.dll from the system folder, loaded at
// the first reading: the exe imports no XInput, so it starts where there is
// none (there are then no pads). A look for a pad that is not there costs
// XInput dearly, so the poller asks rarely while none is.
class XInputPads final : public PadSource {
public:
    ui::PadReading Read() override;

private:
    using GetState = DWORD(WINAPI*)(DWORD, void*);
    bool loaded_ = false;
    GetState getState_ = nullptr;
    DWORD user_ = 0;  // the pad read last
};

// The first pad driving the window as the keyboard does: its actions become
// the keys they stand for, posted to the focused control, so they go the
// keyboard's way through the window's loop or a dialog's. B closes the
// picker or a box (as Cancel). Read from a timer of the window, which runs
// in dialogs' modal loops too: every ui::kPadPollMs while a pad is there,
// every ui::kPadLookMs while none is.
class GamepadPoller {
public:
    GamepadPoller() = default;
    ~GamepadPoller() { Stop(); }
    GamepadPoller(const GamepadPoller&) = delete;
    GamepadPoller& operator=(const GamepadPoller&) = delete;

    // Readings from `source` instead of XInput's (tests).
    void UseSource(PadSource& source) { source_ = &source; }
    // Starts reading for `window`, once; `editionFocused` tells whether one
    // of its edition buttons has the focus (arrows move it from there).
    void Start(HWND window, std::function<bool()> editionFocused);
    void Stop();

private:
    static void CALLBACK OnTimer(HWND window, UINT, UINT_PTR id, DWORD);
    void Poll();
    void Deliver(ui::PadAction action);

    XInputPads xinput_;
    PadSource* source_ = &xinput_;
    HWND window_ = nullptr;
    std::function<bool()> editionFocused_;
    ui::PadActions actions_;
    UINT interval_ = 0;
};

}  // namespace qs::win32
