/*
 * Checks how a long line is shortened to fit. ElideMiddle knows no widths itself: it asks a
 * predicate whether a text fits, and Within supplies one that counts characters.
 */
#include "elide_path.h"

#include <gtest/gtest.h>

#include "text.h"

namespace qs::ui {
namespace {

// One unit a character, as a fixed-width font would measure.
auto Within(size_t width) {
    return [width](std::string_view s) {
        size_t characters = 0, at = 0;
        // NextUtf8 moves "at" past one whole character, so a two-byte Cyrillic letter counts once,
        // as does the ellipsis.
        while (at < s.size()) {
            platform::NextUtf8(s, at);
            ++characters;
        }
        return characters <= width;
    };
}

TEST(ElideMiddle, KeepsTheStartAndTheFileNameOfALongPath) {
    struct Case {
        const char* line;
        size_t width;
        const char* expected;
    };
    // The first path has 44 characters. At 40 only "Games" gives way to the ellipsis; at 37 "me"
    // goes too, and at 28 "Quorvane", while the file name stays whole.
    const Case cases[] = {
        {"'/home/me/Games/Quorvane/quorvane-shell.ini'", 60, "'/home/me/Games/Quorvane/quorvane-shell.ini'"},
        {"'/home/me/Games/Quorvane/quorvane-shell.ini'", 40, "'/home/me/…/Quorvane/quorvane-shell.ini'"},
        {"'/home/me/Games/Quorvane/quorvane-shell.ini'", 37, "'/home/…/Quorvane/quorvane-shell.ini'"},
        {"'/home/me/Games/Quorvane/quorvane-shell.ini'", 28, "'/home/…/quorvane-shell.ini'"},
        {"'C:\\Games\\Tessandrel\\Quorvane\\Data_Kel'", 26, "'C:\\Games\\…\\Data_Kel'"},
        // Text around the path stays with its end.
        {"Игра уже запущена: '/a/bb/cc/dd/quorvane.exe'.", 39, "Игра уже запущена: '/a/…/quorvane.exe'."},
        // Too long even so, or no path: characters out of the middle.
        {"'/home/averyveryverylongfilename.ini'", 20, "'/home/av…ename.ini'"},
        {"WWWWWWWWWWWWWWWWWWWW", 9, "WWWW…WWWW"},
        {"Ёжики в тумане", 7, "Ёжи…ане"},
    };
    for (const Case& c : cases) {
        const std::string shown = ElideMiddle(c.line, Within(c.width));
        EXPECT_EQ(shown, c.expected) << c.line << " in " << c.width;
        EXPECT_TRUE(Within(c.width)(shown));
    }
}

// The predicate refuses even the ellipsis, so a result can be wider than allowed, but never empty.
TEST(ElideMiddle, NothingFitsGivesTheEllipsisAlone) {
    EXPECT_EQ(ElideMiddle("abc", [](std::string_view s) { return s.empty(); }), kEllipsis);
}

}  // namespace
}  // namespace qs::ui
