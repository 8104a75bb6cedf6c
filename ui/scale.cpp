#include "scale.h"

#include <cstdint>

namespace qs::ui {

int Scaled(int pixels, int dpi) {
    const int64_t n = static_cast<int64_t>(pixels) * dpi;
    const int64_t half = kDesignDpi / 2;
    return static_cast<int>(n >= 0 ? (n + half) / kDesignDpi : -((-n + half) / kDesignDpi));
}

Rect Scaled(Rect r, int dpi) {
    const int left = Scaled(r.left, dpi), top = Scaled(r.top, dpi);
    return {left, top, Scaled(r.left + r.width, dpi) - left, Scaled(r.top + r.height, dpi) - top};
}

int PictureScale(int dpi) { return 2 * dpi >= 3 * kDesignDpi ? 2 : 1; }

}  // namespace qs::ui
