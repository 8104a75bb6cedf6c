#pragma once

namespace qs::platform {

// What RunningProgram gives for a start of the game under way that does not
// tell its program yet. No path is spelt so.
inline constexpr char kStartingProgram[] = "*";
// How long such a start counts as an edition running: a cold Wine start of
// a program took under 2 s on a busy 2-core machine; the bound keeps a
// start that hangs from locking the player out for long.
inline constexpr int kStartingSeconds = 10;

}  // namespace qs::platform
