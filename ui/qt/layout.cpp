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

QPoint TFormMain::GuessedCorner(qreal ratio) {
    const QMargins frame = qs::qt::GuessedFrame(ratio);
    return {frame.left(), frame.top()};
}

void TFormMain::PlaceOnScreen() {
    ui::WorkAreas areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas.push_back(RectOfQ(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(RectOfQ(screen->availableGeometry()));
    const QPoint pointer = QCursor::pos();
    std::optional<ui::Point> remembered;
    try {
        remembered = ui::RememberedPlace(os_);
    } catch (...) {
    }
    const QScreen* under = QGuiApplication::screenAt(pointer);
    const QMargins frame =
        qs::qt::GuessedFrame(under ? under->devicePixelRatio() : primary ? primary->devicePixelRatio() : 1);
    // With the Wine's row, when the start already offers it.
    const QSize client = qs::qt::kClientSize + QSize(0, wineRow_ ? ui::kChooseWineRow : 0);
    const QSize outer = client.grownBy(frame);
    const ui::Rect place = ui::PlaceWindow(areas, ui::Point{pointer.x(), pointer.y()}, outer.width(), outer.height(),
                                           remembered);
    // The client area placed: before the window is shown, X11 has no frame
    // for move() to place.
    setGeometry(QRect(QPoint(place.left, place.top), QSize(place.width, place.height)).marginsRemoved(frame));
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutContent();
}

void TFormMain::LayOutContent() {
    if (!ButtonPav) return;  // not all made yet
    // Made larger or smaller, the window keeps its content in the middle.
    const int designed = qs::qt::kClientSize.height() + (wineRow_ ? ui::kChooseWineRow : 0);
    const ui::Point offset = ui::ContentOffset(width(), height(), qs::qt::kClientSize.width(), designed);
    const QPoint by(offset.x, offset.y);
    LMess->move(RectOf(ui::kMessageRect).topLeft() + by);
    for (Button b : {Button::Kel, Button::Dru, Button::Pav})
        ButtonOf(b)->move(RectOf(ui::kButtonRects[static_cast<size_t>(ui::Index(b))]).topLeft() + by);
    if (ButtonChooseFolder) ButtonChooseFolder->move(RectOf(ui::kChooseFolderRect).topLeft() + by);
    if (ButtonChooseWine) ButtonChooseWine->move(RectOf(ui::kChooseWineRect).topLeft() + by);
}
