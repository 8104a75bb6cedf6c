// Where the window opens: screens of several sizes and layouts, the window
// at several densities, with and without a remembered place.
#include "window_place.h"

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "settings.h"

namespace qs::ui {
namespace {

// A 1280 x 900 laptop screen with a 40 px taskbar along its bottom.
const WorkAreas kLaptop{{0, 0, 1280, 860}};
// The same at twice the density, in Qt's device-independent units.
const WorkAreas kLaptopAt2x{{0, 0, 640, 430}};
// A wide primary monitor and a second one to its right, another to its left.
const WorkAreas kTwo{{0, 0, 1920, 1040}, {1920, 0, 1280, 984}};
// Areas share one coordinate space with the primary first, so a monitor to its left has negative
// coordinates: here x runs from -1280 to -1.
const WorkAreas kLeftOfPrimary{{0, 0, 1920, 1040}, {-1280, 0, 1280, 1024}};

// The window's outer size at 1, 1.5 and 2 times the designed density.
constexpr int kW1 = 650, kH1 = 207, kW15 = 975, kH15 = 311, kW2 = 1300, kH2 = 414;

// True only if a single area holds the whole window: one straddling two adjoining monitors fails.
// Edges may touch, so a window at 1270 that is 650 wide still fits a width of 1920.
bool Inside(const Rect& window, const WorkAreas& areas) {
    for (const Rect& a : areas)
        if (window.left >= a.left && window.top >= a.top && window.left + window.width <= a.left + a.width &&
            window.top + window.height <= a.top + a.height)
            return true;
    return false;
}

// A remembered point on a present monitor beats the pointer and is moved only as far as fitting
// needs; one on no monitor is dropped and the window is centred. Without it the pointer picks the
// monitor, and a pointer that is absent or off them all means the first area.
TEST(WindowPlace, OnTheRightMonitorWhollyInsideItsWorkArea) {
    struct Case {
        const char* name;
        // Rows that spell their list inline bind this reference to a temporary. It lives as long
        // as the array only because Case is an aggregate initialised with braces; a constructor
        // would leave it dangling.
        const WorkAreas& areas;
        std::optional<Point> pointer;
        int width, height;
        std::optional<Point> remembered;
        Rect expected;
    };
    // Centring halves the spare room and drops the fraction: (1280 - 650) / 2 = 315 and (860 -
    // 207) / 2 = 326. Pulling inside subtracts the size from the far edge: 1920 - 650 = 1270 and
    // 1040 - 207 = 833.
    const Case cases[] = {
        {"centred at 1x", kLaptop, std::nullopt, kW1, kH1, std::nullopt, {315, 326, kW1, kH1}},
        {"centred at 1.5x", kLaptop, Point{5, 5}, kW15, kH15, std::nullopt, {152, 274, kW15, kH15}},
        {"wider than the screen at 2x: cut to it", kLaptop, std::nullopt, kW2, kH2, std::nullopt, {0, 223, 1280, kH2}},
        {"at 2x in device-independent units", kLaptopAt2x, std::nullopt, kW1, kH1, std::nullopt, {0, 111, 640, kH1}},
        {"taller than the screen too", {{0, 0, 600, 150}}, std::nullopt, kW1, kH1, std::nullopt, {0, 0, 600, 150}},
        {"under the pointer", kTwo, Point{2000, 100}, kW1, kH1, std::nullopt, {2235, 388, kW1, kH1}},
        {"no pointer: the primary", kTwo, std::nullopt, kW1, kH1, std::nullopt, {635, 416, kW1, kH1}},
        {"pointer off every monitor: the primary", kTwo, Point{3300, 1000}, kW1, kH1, std::nullopt,
         {635, 416, kW1, kH1}},
        {"pointer left of the primary", kLeftOfPrimary, Point{-5, 600}, kW1, kH1, std::nullopt,
         {-965, 408, kW1, kH1}},
        {"remembered", kTwo, Point{2000, 100}, kW1, kH1, Point{100, 50}, {100, 50, kW1, kH1}},
        {"remembered on the second monitor", kTwo, std::nullopt, kW1, kH1, Point{2500, 700}, {2500, 700, kW1, kH1}},
        {"remembered near the corner: pulled inside", kTwo, std::nullopt, kW1, kH1, Point{1800, 1000},
         {1270, 833, kW1, kH1}},
        {"remembered on a monitor gone", kLaptop, Point{640, 400}, kW1, kH1, Point{2500, 700}, {315, 326, kW1, kH1}},
        {"remembered left of the primary", kLeftOfPrimary, std::nullopt, kW1, kH1, Point{-1000, 200},
         {-1000, 200, kW1, kH1}},
        {"remembered at 1x, opened at 2x", kLaptop, std::nullopt, kW2, kH2, Point{300, 372}, {0, 372, 1280, kH2}},
        {"remembered at 1x, opened at 1.5x", kLaptop, std::nullopt, kW15, kH15, Point{500, 600},
         {305, 549, kW15, kH15}},
        {"no monitor known", {}, std::nullopt, kW1, kH1, Point{10, 10}, {148, 176, kW1, kH1}},
    };
    for (const Case& c : cases) {
        const Rect r = PlaceWindow(c.areas, c.pointer, c.width, c.height, c.remembered);
        EXPECT_EQ(std::tie(r.left, r.top, r.width, r.height),
                  std::tie(c.expected.left, c.expected.top, c.expected.width, c.expected.height))
            << c.name << ": " << r.left << "," << r.top << " " << r.width << "x" << r.height;
        // With no areas there is nothing to be inside of, and Inside would return false.
        if (!c.areas.empty()) {
            EXPECT_TRUE(Inside(r, c.areas)) << c.name;
        }
    }
}

// Half the difference from 642 x 180, rounded down even below zero: 700 gives 58 / 2 = 29, while
// 635 gives -7 / 2 = -4, where plain integer division would give -3.
TEST(WindowPlace, ContentStaysCentredInAResizedWindow) {
    const struct {
        int width, height;
        Point offset;
    } cases[] = {{642, 180, {0, 0}}, {700, 200, {29, 10}}, {636, 180, {-3, 0}}, {635, 173, {-4, -4}}};
    for (const auto& c : cases) EXPECT_EQ(ContentOffset(c.width, c.height, 642, 180), c.offset) << c.width;
}

class RememberedPlaceTest : public test::GameFixture {};

TEST_F(RememberedPlaceTest, ReadBackAsWrittenAndOnlyWhole) {
    EXPECT_EQ(RememberedPlace(os), std::nullopt) << "nothing recorded";
    // A negative coordinate is a valid place, so it can't double as a mark for "nothing recorded".
    RememberPlace(os, {-1200, 35});
    EXPECT_EQ(RememberedPlace(os), (Point{-1200, 35}));
    EXPECT_EQ(setting("Window", "Left"), "-1200");
    // One bad half voids the pair, even beside a good number. Trailing characters, fractions and
    // values too large for a 32-bit int are refused, not cut down to a number.
    const std::pair<const char*, const char*> spoilt[] = {{"", "3"}, {"12x", "3"}, {"3", "abc"}, {"1.5", "2"},
                                                          {"99999999999", "1"}};
    for (const auto& [left, top] : spoilt) {
        WriteSetting(os, "Window", "Left", left);
        WriteSetting(os, "Window", "Top", top);
        EXPECT_EQ(RememberedPlace(os), std::nullopt) << left << "," << top;
    }
}

// A corner recorded at one scale of the toolkit's coordinates is not taken
// at another: the same numbers there are another place.
TEST_F(RememberedPlaceTest, APlaceRecordedAtAnotherScaleCountsAsNone) {
    RememberPlace(os, {300, 200}, 200);
    EXPECT_EQ(setting(kWindowSection, kScaleKey), "200");
    EXPECT_EQ(RememberedPlace(os, 200), (Point{300, 200}));
    EXPECT_EQ(RememberedPlace(os, 150), std::nullopt);
    EXPECT_EQ(RememberedPlace(os, kUnscaled), std::nullopt);
    EXPECT_EQ(RememberedPlace(os), (Point{300, 200})) << "no scale asked: taken as it is";
    // Recorded before the scale was kept: at 1x.
    RememberPlace(os, {40, 30});
    WriteSetting(os, kWindowSection, kScaleKey, "");
    EXPECT_EQ(RememberedPlace(os, kUnscaled), (Point{40, 30}));
    EXPECT_EQ(RememberedPlace(os, 200), std::nullopt);
    // The same corner at another scale is recorded again, with that scale.
    RememberPlace(os, {40, 30}, 150);
    EXPECT_EQ(RememberedPlace(os, 150), (Point{40, 30}));
}

}  // namespace
}  // namespace qs::ui
