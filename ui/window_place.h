#pragma once
#include <optional>
#include <string>
#include <vector>

#include "os.h"
#include "window_logic.h"

// Where the window opens, in the toolkit's own coordinates (Win32: the
// screen's pixels; Qt: its device-independent ones): on a monitor, inside
// the part of it that taskbars and panels leave free (its work area).
namespace qs::ui {

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// The monitors as they stand: each one's work area, the primary one first.
using WorkAreas = std::vector<Rect>;

// The window's outer rectangle, frame included, for a window that wants
// `width` x `height`:
// - at `remembered` (its last top-left corner) while that lies on a monitor
//   that still exists, moved only as far as it takes to lie inside its work
//   area;
// - else centred in the work area of the monitor under `pointer`, or of the
//   primary one when the pointer is on none (or unknown).
// Never larger than the work area: cut to it, so that the whole window, its
// title bar and its close button, stays on the screen. Nothing to place on
// (no monitor): where it was designed, as it wants to be.
Rect PlaceWindow(const WorkAreas& areas, std::optional<Point> pointer, int width, int height,
                 std::optional<Point> remembered);

// How far the window's content moves to stay centred in a client area of
// `client` where it was laid out for `designed` (both the same units):
// half the difference, either way.
Point ContentOffset(int clientWidth, int clientHeight, int designedWidth, int designedHeight);

// The settings' record of where the window was last: [Window] Left and Top.
inline constexpr char kWindowSection[] = "Window";
inline constexpr char kLeftKey[] = "Left";
inline constexpr char kTopKey[] = "Top";

// The scale of the toolkit's coordinates the place was recorded at, in
// hundredths ([Window] Scale: Qt's device-independent pixels at 1.5x are
// 150); Win32's screen pixels keep none.
inline constexpr char kScaleKey[] = "Scale";
inline constexpr int kNoScale = 0;
inline constexpr int kUnscaled = 100;

// The remembered top-left corner; none when not recorded or not two whole
// numbers, and, given a `scale`, when recorded at another one (a record
// without one was made at 1x): a corner in the units of another scale lies
// elsewhere.
std::optional<Point> RememberedPlace(platform::Os& os, int scale = kNoScale);
// Records it, with `scale` where given; a settings file that refuses is let
// be (the window is closing, and the next start centres it instead).
void RememberPlace(platform::Os& os, Point topLeft, int scale = kNoScale) noexcept;

}  // namespace qs::ui
