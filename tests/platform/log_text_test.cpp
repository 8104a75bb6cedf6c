// How the log names the player's home: "~", as a bug report should show it.
#include <gtest/gtest.h>

#include "log_text.h"

namespace qs::platform {
namespace {

TEST(LogText, TheHomeIsWrittenAsTilde) {
    struct Case {
        const char* text;
        const char* home;
        bool anyCase;
        const char* out;
    };
    const Case cases[] = {
        {"rename '/home/me/G/Data' -> '/home/me/G/Data_Kel'", "/home/me", false, "rename '~/G/Data' -> '~/G/Data_Kel'"},
        {"settings '/home/me/'", "/home/me/", false, "settings '~/'"},
        {"folder '/home/me'", "/home/me", false, "folder '~'"},
        // Another user's home that starts alike is not the player's.
        {"'/home/me2/G'", "/home/me", false, "'/home/me2/G'"},
        {"'/HOME/ME/G'", "/home/me", false, "'/HOME/ME/G'"},
        {"'C:\\Users\\Me\\G' 'c:\\users\\me\\H'", "C:\\users\\me", true, "'~\\G' '~\\H'"},
        {"'/home/me/G'", "", false, "'/home/me/G'"},
        {"'/G'", "/", false, "'/G'"},
        {"", "/home/me", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithHomeAsTilde(c.text, c.home, c.anyCase), c.out) << c.text;
}

}  // namespace
}  // namespace qs::platform
