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

}  // namespace qs::test
