#include "gamepad.h"

#include <cstdlib>
#include <limits>

namespace qs::ui {
namespace {

std::optional<PadAction> DpadDirection(const PadReading& r) {
    // Opposite sides at once (a worn pad) cancel out; of a diagonal, the
    // buttons stand in a row, so left and right win.
    if (r.left != r.right) return r.left ? PadAction::kLeft : PadAction::kRight;
    if (r.up != r.down) return r.up ? PadAction::kUp : PadAction::kDown;
    return std::nullopt;
}

// How far the stick leans towards `direction`, 0 when it leans the other way.
int Lean(const PadReading& r, PadAction direction) {
    switch (direction) {
        case PadAction::kLeft: return r.stickX < 0 ? -r.stickX : 0;
        case PadAction::kRight: return r.stickX > 0 ? r.stickX : 0;
        case PadAction::kUp: return r.stickY < 0 ? -r.stickY : 0;
        case PadAction::kDown: return r.stickY > 0 ? r.stickY : 0;
        default: return 0;
    }
}

// The stick's direction: the one it is held in while it stays beyond the
// release mark, else its stronger axis once pushed beyond the push mark.
std::optional<PadAction> StickDirection(const PadReading& r, std::optional<PadAction> held) {
    if (held && Lean(r, *held) >= kStickRelease) return held;
    const int x = std::abs(r.stickX), y = std::abs(r.stickY);
    if (x >= y && x >= kStickPush) return r.stickX < 0 ? PadAction::kLeft : PadAction::kRight;
    if (y > x && y >= kStickPush) return r.stickY < 0 ? PadAction::kUp : PadAction::kDown;
    return std::nullopt;
}

}  // namespace

std::vector<PadAction> PadActions::Read(const PadReading& reading, std::int64_t nowMs) {
    std::vector<PadAction> actions;
    if (!reading.connected) {
        *this = PadActions();
        return actions;
    }
    const bool arrived = !connected_;
    connected_ = true;

    std::optional<PadAction> direction = DpadDirection(reading);
    const bool fromStick = !direction;
    if (fromStick) direction = StickDirection(reading, fromStick_ ? direction_ : std::nullopt);
    if (arrived) {
        // Held already: it repeats nothing until it is let go.
        nextRepeatMs_ = std::numeric_limits<std::int64_t>::max();
    } else if (direction != direction_) {
        if (direction) {
            actions.push_back(*direction);
            nextRepeatMs_ = nowMs + kPadRepeatDelayMs;
        }
    } else if (direction && nowMs >= nextRepeatMs_) {
        actions.push_back(*direction);
        // Counted from this reading: after a stall (a busy machine) one move, not a burst.
        nextRepeatMs_ = nowMs + kPadRepeatIntervalMs;
    }
    direction_ = direction;
    fromStick_ = fromStick && direction;

    if (!arrived) {
        if (reading.a && !a_) actions.push_back(PadAction::kPress);
        if (reading.b && !b_) actions.push_back(PadAction::kClose);
        if (reading.start && !start_) actions.push_back(PadAction::kDefault);
    }
    a_ = reading.a;
    b_ = reading.b;
    start_ = reading.start;
    return actions;
}

Key KeyFor(PadAction action, bool arrowsMove) {
    switch (action) {
        case PadAction::kUp: return arrowsMove ? Key::Up : Key::Tab;
        case PadAction::kDown: return arrowsMove ? Key::Down : Key::Tab;
        case PadAction::kLeft: return arrowsMove ? Key::Left : Key::Tab;
        case PadAction::kRight: return arrowsMove ? Key::Right : Key::Tab;
        case PadAction::kPress: return Key::Space;
        case PadAction::kClose: return Key::Escape;
        case PadAction::kDefault: return Key::Enter;
    }
    return Key::Other;
}

}  // namespace qs::ui
