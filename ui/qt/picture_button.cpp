#include "picture_button.h"

#include <QImage>
#include <QPainter>

#include "window_logic.h"

namespace ui = qs::ui;

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent)
    : QAbstractButton(parent), picture_(picture) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize PictureButton::sizeHint() const { return {ui::kButtonRects[0].width, ui::kButtonRects[0].height}; }

void PictureButton::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    // Painted into an image first so the focus dots can invert exact pixels,
    // the way a Windows focus rectangle does, whatever the style.
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    {
        QPainter p(&frame);
        const int at = ui::kPictureOffset + (isDown() ? ui::kPressedShift : 0);
        p.drawPixmap(at, at, picture_);
        if (active_) {
            const ui::Rgb mark = ui::kMessageText;
            p.fillRect(ui::kActiveMarkInset, height() - ui::kActiveMarkBottom - ui::kActiveMarkHeight,
                       width() - 2 * ui::kActiveMarkInset, ui::kActiveMarkHeight, QColor(mark.r, mark.g, mark.b));
        }
    }
    if (hasFocus()) {
        const int left = ui::kFocusInset, top = ui::kFocusInset;
        const int right = width() - 1 - ui::kFocusInset, bottom = height() - 1 - ui::kFocusInset;
        auto invert = [&frame](int x, int y) {
            if ((x + y) % 2 == 0) frame.setPixel(x, y, ~frame.pixel(x, y) | 0xFF000000u);
        };
        for (int x = left; x <= right; ++x) {
            invert(x, top);
            if (bottom != top) invert(x, bottom);
        }
        for (int y = top + 1; y < bottom; ++y) {
            invert(left, y);
            if (right != left) invert(right, y);
        }
    }
    QPainter(this).drawImage(0, 0, frame);
}
