#pragma once
#include <string>

namespace qs::platform::posix {

// Whether an input device under `inputClass` (the kernel's input class in
// sysfs) has a game controller's or a joystick's buttons, as udev's look for
// joysticks reads them: a cheap look, no device opened.
bool GameControllerAttached(const std::string& inputClass = "/sys/class/input");

// Whether a device's key capabilities (its "capabilities/key" text: hex words,
// the highest first) hold a gamepad's or joystick's buttons.
bool HasControllerButtons(const std::string& keyCapabilities);

}  // namespace qs::platform::posix
