#pragma once
#include <QMargins>
#include <QSize>
#include <QtGlobal>

#include "window_logic.h"

namespace qs::qt {

// The layout was made for a frame of 4 px on each side and a 19 px caption:
// the client area gets the size it had there. Title bars differ between
// window managers, so the outer size follows the decorations rather than
// squeezing the buttons and the message line.
inline constexpr int kDesignedBorder = 4, kDesignedCaption = 19;
inline constexpr QSize kClientSize(ui::kWindowRect.width - 2 * kDesignedBorder,
                                   ui::kWindowRect.height - kDesignedCaption - 2 * kDesignedBorder);

// The frame a window manager draws around the client area, in Qt's
// device-independent pixels, as far as it can be known before the window is
// shown: the frame the layout was made for, in the screen's own pixels.
QMargins GuessedFrame(qreal ratio);

// A place's scale as the settings record it: the device pixel ratio in hundredths.
inline int PlaceScale(qreal ratio) { return qRound(ratio * 100); }

}  // namespace qs::qt
