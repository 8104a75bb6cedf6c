// The window's place on the screen and its content's place in the window.
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

#include "layout.h"
#include "main.h"
#include "window_look.h"
#include "window_place.h"

namespace ui = qs::ui;
using ui::Button;
using qs::qt::RectOf;

namespace qs::qt {

QMargins GuessedFrame(qreal ratio) {
    const auto scaled = [ratio](int px) { return qCeil(px / ratio); };
    return {scaled(kDesignedBorder), scaled(kDesignedCaption + kDesignedBorder), scaled(kDesignedBorder),
            scaled(kDesignedBorder)};
}

}  // namespace qs::qt

namespace {

ui::Rect RectOfQ(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

ui::WorkAreas TFormMain::WorkAreasNow() {
    ui::WorkAreas areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(RectOfQ(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(RectOfQ(screen->availableGeometry()));
    return areas;
}

QSize TFormMain::WantedClient() const {
    return qs::qt::kClientSize + QSize(0, messageGrowth_ + (wineRow_ ? ui::kChooseWineRow : 0));
}

QMargins TFormMain::FrameNow() const {
    const QRect outer = frameGeometry(), inner = geometry();
    if (isVisible() && outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    return qs::qt::GuessedFrame(devicePixelRatioF());
}

int TFormMain::MostMessageHeight() const {
    const QScreen* on = screen();
    if (!on) return ui::kMessageRect.height;
    const QMargins frame = FrameNow();
    const int around = qs::qt::kClientSize.height() - ui::kMessageRect.height + frame.top() + frame.bottom() +
                       (wineRow_ ? ui::kChooseWineRow : 0);
    return on->availableGeometry().height() - around;
}

void TFormMain::FitMessageArea(int height) {
    const int growth = height - ui::kMessageRect.height;
    if (growth == messageGrowth_) return;
    const int by = growth - messageGrowth_;
    messageGrowth_ = growth;
    LMess->setFixedSize(ui::kMessageRect.width, height);
    GrowBy(by);
}

void TFormMain::GrowBy(int by) {
    if (!placed_) {
        resize(WantedClient());
    } else if (!isMaximized() && !isFullScreen() && !isMinimized()) {
        // Grown from where it stands, moved only as far as the screen asks.
        const QMargins frame = FrameNow();
        const QRect outer = geometry().marginsAdded(frame);
        const ui::Rect place = ui::PlaceWindow(WorkAreasNow(), std::nullopt, outer.width(), outer.height() + by,
                                               ui::Point{outer.left(), outer.top()});
        setGeometry(QRect(place.left, place.top, place.width, place.height).marginsRemoved(frame));
    }
    LayOutContent();
}

QPoint TFormMain::GuessedCorner(qreal ratio) {
    const QMargins frame = qs::qt::GuessedFrame(ratio);
    return {frame.left(), frame.top()};
}

void TFormMain::PlaceOnScreen() {
    const ui::WorkAreas areas = WorkAreasNow();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QPoint pointer = QCursor::pos();
    const QScreen* under = QGuiApplication::screenAt(pointer);
    const qreal ratio = under ? under->devicePixelRatio() : primary ? primary->devicePixelRatio() : 1;
    // Recorded at another scale, its numbers are another place: as if none.
    const std::optional<ui::Point> remembered = ui::RememberedPlace(os_, qs::qt::PlaceScale(ratio));
    const QMargins frame = qs::qt::GuessedFrame(ratio);
    const QSize outer = WantedClient().grownBy(frame);
    const ui::Rect place = ui::PlaceWindow(areas, ui::Point{pointer.x(), pointer.y()}, outer.width(), outer.height(),
                                           remembered);
    // The client area placed: before the window is shown, X11 has no frame
    // for move() to place.
    setGeometry(QRect(QPoint(place.left, place.top), QSize(place.width, place.height)).marginsRemoved(frame));
    placed_ = true;
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutContent();
}

void TFormMain::LayOutContent() {
    if (!ButtonPav) return;  // not all made yet
    // Made larger or smaller, the window keeps its content in the middle.
    const ui::Point offset = ui::ContentOffset(width(), height(), WantedClient().width(), WantedClient().height());
    const QPoint by(offset.x, offset.y);
    LMess->move(RectOf(ui::kMessageRect).topLeft() + by);
    for (Button b : {Button::Kel, Button::Dru, Button::Pav})
        ButtonOf(b)->move(RectOf(ui::kButtonRects[static_cast<size_t>(ui::Index(b))]).topLeft() + by);
    if (ButtonChooseFolder) ButtonChooseFolder->move(RectOf(ui::kChooseFolderRect).topLeft() + by);
    // Below the message area, however tall it has grown.
    if (ButtonChooseWine)
        ButtonChooseWine->move(RectOf(ui::kChooseWineRect).topLeft() + by + QPoint(0, messageGrowth_));
}
