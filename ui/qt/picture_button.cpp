#include "picture_button.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "freed_memory.h"
#include "png_picture.h"
#include "scale.h"
#include "window_logic.h"

namespace ui = qs::ui;

PictureButton::PictureButton(const QString& picture, QWidget* parent) : QAbstractButton(parent), picture_(picture) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

const QPixmap& PictureButton::Drawing(int scale) {
    QPixmap& drawing = drawings_[scale == 2 ? 1 : 0];
    if (drawing.isNull()) {
        QString name = picture_;
        if (scale == 2) name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        drawing = qs::qt::PngPicture(name);
        // The decoder's buffers, and this paint's frame, are of no more use.
        qs::qt::ReleaseFreedMemorySoon();
        if (drawing.isNull() && scale == 2) return Drawing(1);
    }
    return drawing;
}

QSize PictureButton::sizeHint() const { return {ui::kButtonRects[0].width, ui::kButtonRects[0].height}; }

void PictureButton::SetDefaultLook(bool drawn) {
    if (drawn == defaultLook_) return;
    defaultLook_ = drawn;
    update();
}

void PictureButton::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    // Painted into an image of the screen's own pixels first, so the focus
    // dots can invert exact pixels, the way a Windows focus rectangle does,
    // whatever the style.
    const qreal ratio = devicePixelRatioF();
    QImage frame(QSize(qRound(width() * ratio), qRound(height() * ratio)), QImage::Format_RGB32);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::black);
    {
        QPainter p(&frame);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int at = ui::kPictureOffset + (isDown() ? ui::kPressedShift : 0);
        // The drawing the shared rule picks for the density, scaled to it
        // where none matches: the same one the Windows window shows.
        const QSize picture(ui::kPictureWidth, ui::kPictureHeight);
        p.drawPixmap(QRect(QPoint(at, at), picture), Drawing(ui::PictureScale(qRound(ratio * ui::kDesignDpi))));
        if (active_) {
            const ui::Rgb mark = ui::kMessageText;
            p.fillRect(ui::kActiveMarkInset, height() - ui::kActiveMarkBottom - ui::kActiveMarkHeight,
                       width() - 2 * ui::kActiveMarkInset, ui::kActiveMarkHeight, QColor(mark.r, mark.g, mark.b));
        }
        if (defaultLook_) {
            const ui::Rgb ink = ui::kDefaultFrame;
            const qreal w = ui::kDefaultFrameWidth, in = ui::kDefaultFrameInset;
            p.setPen(QPen(QColor(ink.r, ink.g, ink.b), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(in + w / 2, in + w / 2, width() - 2 * in - w, height() - 2 * in - w));
        }
    }
    if (hasFocus()) {
        // Dots as large as one of the window's pixels, on the screen's pixels.
        const int dot = std::max(1, qRound(ratio));
        const int inset = qRound(ui::kFocusInset * ratio);
        const int left = inset, top = inset;
        const int right = frame.width() - 1 - inset, bottom = frame.height() - 1 - inset;
        auto invert = [&](int x, int y) {
            if (((x - left) / dot + (y - top) / dot) % 2 == 0) frame.setPixel(x, y, ~frame.pixel(x, y) | 0xFF000000u);
        };
        for (int y = top; y <= bottom; ++y) {
            const bool edgeRow = y < top + dot || y > bottom - dot;
            for (int x = left; x <= right; ++x)
                if (edgeRow || x < left + dot || x > right - dot) invert(x, y);
        }
    }
    QPainter(this).drawImage(0, 0, frame);
}
