#include "posix/game_controllers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "temp_folder.h"
#include "test_os.h"

namespace qs::platform::posix {
namespace {

using test::TempFolder;

// Key capabilities as the kernel writes them (words of 64 bits, the highest first).
struct Device {
    const char* what;
    const char* keys;
    bool controller;
};
constexpr Device kDevices[] = {
    {"an Xbox 360 pad (xpad)", "7cdb000000000000 0 0 0 0\n", true},
    {"a flight stick's trigger and buttons", "fff00000000 0 0 0 0\n", true},
    {"a pad with only BTN_THUMBR", "4000000000000000 0 0 0 0\n", true},
    {"a mouse: its buttons lie just below", "1f0000 0 0 0 0\n", false},
    {"a keyboard", "402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe\n", false},
    {"a power button", "10000000000000 0\n", false},
    {"nothing", "", false},
    {"not hex", "zz 0 0 0 0", false},
};

TEST(GameControllersTest, ControllerButtonsInKeyCapabilities) {
    if (sizeof(long) * CHAR_BIT != 64) GTEST_SKIP() << "the strings are a 64-bit kernel's";
    for (const Device& d : kDevices) EXPECT_EQ(HasControllerButtons(d.keys), d.controller) << d.what;
}

// The input class as sysfs lays it out: a pad among other devices is found;
// devices without one, a missing or unreadable capability, or no input class
// at all find none.
TEST(GameControllersTest, LooksThroughTheInputClass) {
    if (sizeof(long) * CHAR_BIT != 64) GTEST_SKIP() << "the strings are a 64-bit kernel's";
    TempFolder input;
    auto device = [&](const std::string& node, const char* keys) {
        test::MakeFolder(input / node);
        test::MakeFolder(input / (node + "/device"));
        test::MakeFolder(input / (node + "/device/capabilities"));
        test::WriteFile(input / (node + "/device/capabilities/key"), keys);
    };
    device("event0", kDevices[4].keys);  // keyboard
    device("event1", kDevices[3].keys);  // mouse
    test::MakeFolder(input / "event2");  // no capabilities
    device("mouse0", kDevices[0].keys);  // not an event node
    EXPECT_FALSE(GameControllerAttached(input.path()));
    device("event7", kDevices[0].keys);
    EXPECT_TRUE(GameControllerAttached(input.path()));
    EXPECT_FALSE(GameControllerAttached(input / "missing"));
}

}  // namespace
}  // namespace qs::platform::posix
