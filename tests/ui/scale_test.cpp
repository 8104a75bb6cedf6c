#include "scale.h"

#include <gtest/gtest.h>

namespace qs::ui {
namespace {

TEST(Scale, LengthsRoundToTheNearestPixelAsMulDivDoes) {
    struct Case {
        int pixels, dpi, expected;
    };
    const Case cases[] = {
        {650, 96, 650}, {11, 96, 11},  {-3, 96, -3},       // the designed density changes nothing
        {650, 192, 1300}, {-3, 192, -6}, {207, 192, 414},   // twice
        {207, 144, 311}, {1, 144, 2},   {-3, 144, -5},      // halves away from zero
        {11, 120, 14},   {101, 120, 126}, {0, 144, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Scaled(c.pixels, c.dpi), c.expected) << c.pixels << " at " << c.dpi;
}

TEST(Scale, RectanglesThatMeetStillMeet) {
    // At 1.5x the button's own width would round up twice; its right edge follows the left one.
    const Rect r = Scaled(Rect{217, 8, 200, 101}, 144);
    EXPECT_EQ(r.left, 326);
    EXPECT_EQ(r.left + r.width, Scaled(417, 144));
    EXPECT_EQ(r.top + r.height, Scaled(109, 144));
    const Rect same = Scaled(kMessageRect, kDesignDpi);
    EXPECT_EQ(same.left, kMessageRect.left);
    EXPECT_EQ(same.width, kMessageRect.width);
    const Rect twice = Scaled(kMessageRect, 192);
    EXPECT_EQ(twice.width, 2 * kMessageRect.width);
    EXPECT_EQ(twice.height, 2 * kMessageRect.height);
}

TEST(Scale, ThePictureNearestTheDensity) {
    const std::pair<int, int> cases[] = {{72, 1}, {96, 1}, {120, 1}, {143, 1}, {144, 2}, {192, 2}, {288, 2}};
    for (const auto& [dpi, scale] : cases) EXPECT_EQ(PictureScale(dpi), scale) << dpi;
}

}  // namespace
}  // namespace qs::ui
