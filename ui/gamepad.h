#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "window_logic.h"

// A game controller driving the window as the keyboard does, free of any
// toolkit and of the library that reads the pad (SDL on Linux, XInput on
// Windows): readings of the pad become key-like actions.
namespace qs::ui {

// One reading of the first game controller.
struct PadReading {
    bool connected = false;
    bool up = false, down = false, left = false, right = false;  // the d-pad
    bool a = false, b = false, start = false;
    // The left stick, -32768 to 32767 each way; y grows downwards (SDL's
    // way; XInput's grows upwards and is turned over by its reader).
    int stickX = 0, stickY = 0;
};

// What the pad asks of the window: a focus move as an arrow would, A as
// Space (presses the focused button), B closing the picker or a box, Start
// as Enter (presses the default button).
enum class PadAction { kUp, kDown, kLeft, kRight, kPress, kClose, kDefault };

// The stick counts as pushed beyond kStickPush and as let go again below
// kStickRelease, so that a push wavering at the edge moves once.
inline constexpr int kStickPush = 16000;
inline constexpr int kStickRelease = 12000;
// A direction held repeats as a held key does.
inline constexpr int kPadRepeatDelayMs = 400;
inline constexpr int kPadRepeatIntervalMs = 150;

// How often the windows read a pad: often while one is there, so that a
// short press is not missed; rarely while none is, as the look costs
// (XInput's for an absent pad on Windows most of all).
inline constexpr int kPadPollMs = 30;
inline constexpr int kPadLookMs = 1000;

// Turns readings into actions: a button acts when it goes down, a direction
// (the d-pad, else the stick's stronger axis) when it is first held and then
// again after kPadRepeatDelayMs, every kPadRepeatIntervalMs. What is held
// when the pad comes (or the reading that finds it) does nothing until let
// go and pressed again.
class PadActions {
public:
    // `nowMs` from a steady clock.
    std::vector<PadAction> Read(const PadReading& reading, std::int64_t nowMs);
    // A direction is held: its repeat wants readings at kPadPollMs.
    bool Holding() const { return direction_.has_value(); }

private:
    bool connected_ = false;
    bool a_ = false, b_ = false, start_ = false;
    std::optional<PadAction> direction_;
    bool fromStick_ = false;
    std::int64_t nextRepeatMs_ = 0;
};

// The key a pad action stands for, to be handled as that key would be.
// A direction is an arrow where arrows move the focus (`arrowsMove`: an
// edition's button has it, or a dialog is open); elsewhere in the window it
// is Tab, so that the first push puts the focus on the first button.
Key KeyFor(PadAction action, bool arrowsMove);

}  // namespace qs::ui
