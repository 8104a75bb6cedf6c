#pragma once
#include <windows.h>

#include <vector>

namespace qs::test {

// Real input through Windows' input queue (SendInput), so that the window sees
// what a player's keyboard and mouse produce, key states included. It goes to
// the foreground window.

// Presses and releases `key` while the modifier keys are held.
void PressKey(WORD key, const std::vector<WORD>& modifiers = {});

// A left click at the centre of the window on screen.
void ClickCentreOf(HWND window);

// The left button pressed at the centre of `pressed` and released at the
// centre of `released`: the focus moves, nothing is clicked.
void PressOnReleaseOver(HWND pressed, HWND released);

}  // namespace qs::test
