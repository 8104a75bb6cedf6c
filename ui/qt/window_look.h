#pragma once
#include <QColor>
#include <QFont>
#include <QRect>

#include "window_logic.h"

// The window's colours, fonts and designed places as Qt takes them.
namespace qs::qt {

inline QColor ColorOf(ui::Rgb c) { return QColor(c.r, c.g, c.b); }
inline QRect RectOf(ui::Rect r) { return QRect(r.left, r.top, r.width, r.height); }

// "MS Sans Serif" where it is installed, else the desktop's sans-serif at the
// same pixel height, so the texts keep the size the layout was made for.
QFont WindowFont(bool bold);

}  // namespace qs::qt
