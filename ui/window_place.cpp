#include "window_place.h"

#include <algorithm>
#include <charconv>

#include "settings.h"

namespace qs::ui {
namespace {

bool Contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

// `at` moved inside [start, start + room) as far as a length `size` lets it;
// a length that fills the room starts with it.
int Inside(int at, int size, int start, int room) { return std::max(start, std::min(at, start + room - size)); }

std::optional<int> WholeNumber(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return n;
}

}  // namespace

Rect PlaceWindow(const WorkAreas& areas, std::optional<Point> pointer, int width, int height,
                 std::optional<Point> remembered) {
    if (areas.empty()) return {kWindowRect.left, kWindowRect.top, width, height};
    const auto on = [&](std::optional<Point> p) -> const Rect* {
        if (p)
            for (const Rect& area : areas)
                if (Contains(area, *p)) return &area;
        return nullptr;
    };
    if (const Rect* area = on(remembered)) {
        const int w = std::min(width, area->width), h = std::min(height, area->height);
        return {Inside(remembered->x, w, area->left, area->width), Inside(remembered->y, h, area->top, area->height),
                w, h};
    }
    const Rect* found = on(pointer);
    const Rect& area = found ? *found : areas.front();
    const int w = std::min(width, area.width), h = std::min(height, area.height);
    return {area.left + (area.width - w) / 2, area.top + (area.height - h) / 2, w, h};
}

Point ContentOffset(int clientWidth, int clientHeight, int designedWidth, int designedHeight) {
    // Rounded towards the top left alike for a growing and a shrinking window.
    const auto half = [](int d) { return d >= 0 ? d / 2 : -((-d + 1) / 2); };
    return {half(clientWidth - designedWidth), half(clientHeight - designedHeight)};
}

namespace {

int RecordedScale(platform::Os& os) {
    const std::string recorded = ReadSetting(os, kWindowSection, kScaleKey);
    if (recorded.empty()) return kUnscaled;
    return WholeNumber(recorded).value_or(kNoScale);
}

}  // namespace

std::optional<Point> RememberedPlace(platform::Os& os, int scale) {
    const auto x = WholeNumber(ReadSetting(os, kWindowSection, kLeftKey));
    const auto y = WholeNumber(ReadSetting(os, kWindowSection, kTopKey));
    if (!x || !y) return std::nullopt;
    if (scale != kNoScale && RecordedScale(os) != scale) return std::nullopt;
    return Point{*x, *y};
}

void RememberPlace(platform::Os& os, Point topLeft, int scale) noexcept {
    try {
        if (RememberedPlace(os, scale) == topLeft) return;
        WriteSetting(os, kWindowSection, kLeftKey, std::to_string(topLeft.x));
        WriteSetting(os, kWindowSection, kTopKey, std::to_string(topLeft.y));
        if (scale != kNoScale) WriteSetting(os, kWindowSection, kScaleKey, std::to_string(scale));
    } catch (...) {
        // Called as the window closes, where nothing may escape into the
        // toolkit: a place not remembered only opens the window centred.
    }
}

}  // namespace qs::ui
