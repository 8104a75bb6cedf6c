#include "main.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include "gamepad_poller.h"
#include "layout.h"
#include "png_picture.h"
#include "qt_translations.h"
#include "system_folders_qt.h"
#include "window_look.h"
#include "window_place.h"

namespace ui = qs::ui;
using ui::Button;
using qs::qt::ColorOf;

QString ApplicationTitle() {
    return QString::fromStdString(ui::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
}

namespace qs::qt {

// The classic face first, the desktop's sans-serif after it: Qt takes the
// first installed, so nothing is asked of fontconfig before the first
// measurement or paint (a check for the face would start it at creation).
QFont WindowFont(bool bold) {
    QFont font;
    font.setFamilies({QString::fromLatin1(ui::kFontFace), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(ui::kFontPixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace qs::qt

TFormMain::TFormMain(qs::platform::Os& os, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      os_(os),
      model_(os, *this) {
    setWindowTitle(QString::fromUtf8(ui::kCaption));
    // The application's icon, set once by the program entry, is every window's:
    // a second decode of the picture would only cost start-up time.
    if (QApplication::windowIcon().isNull()) setWindowIcon(QIcon(qs::qt::PngPicture(QStringLiteral(":/icon.png"))));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorOf(ui::kBackground));
    palette.setColor(QPalette::WindowText, ColorOf(ui::kWindowText));
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(qs::qt::WindowFont(false));
    resize(qs::qt::kClientSize);
    // Scaling for a dense screen, Qt's X11 window asks the window manager
    // for resize steps of the scale factor from a base size, and sends the
    // base size it was never given (-1 x -1) scaled too; fluxbox takes that
    // as a huge unsigned number and opens a 65534 x 65534 window with only
    // its title bar in sight. A base of nothing makes the steps harmless.
    winId();
    windowHandle()->setBaseSize(QSize(0, 0));

    // Creation order: the message line, then Dru, Kel, Pav; tab order is Kel, Dru, Pav.
    CreateMessageArea();
    CreateControls();
    // Any move of the focus may make Dru the default button, or no longer.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateDefaultLook(); });
    desktopFolders_ = std::make_unique<QtSystemFolders>(this);
    model_.UseSystemFolders(*desktopFolders_);

    // Runs from creation on: an error box opened by OnOpen already sees ticks.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(ui::kRefreshIntervalMs);
    connect(Timer, &QTimer::timeout, this, &TFormMain::TimerRefresh);
    Timer->start();

    OnOpen();
    PlaceOnScreen();
    // The first game controller drives the window too, once it is drawn.
    new GamepadPoller(this, os_, [this] { return model_.Pressing(); });
}

TFormMain::~TFormMain() {
    // The buttons go before the window does: no look to update for them then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Where the player left it, for the next start; a window never shown was
    // put nowhere. The frame's corner, as the frame was guessed at the start,
    // so that a window opened and closed again stays where it is.
    const QPoint corner = geometry().topLeft() - GuessedCorner(devicePixelRatioF());
    if (shown_) ui::RememberPlace(os_, {corner.x(), corner.y()}, qs::qt::PlaceScale(devicePixelRatioF()));
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LMess && event->type() == QEvent::Enter && !messageSelectable_) {
        messageSelectable_ = true;
        LetMessageBeSelected();
    }
    if (watched == LMess && event->type() == QEvent::ToolTip) {
        // Below the line, never over the text the player reads.
        QToolTip::showText(LMess->mapToGlobal(QPoint(0, LMess->height() + 2)), LMess->toolTip(), LMess);
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->parent() == this)
        return HandleKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress) {
        // A press moves the focus to its button, also the press that
        // activates an inactive window: it is the one to give back then.
        for (Button b : {Button::Kel, Button::Dru, Button::Pav})
            if (watched == ButtonOf(b)) rememberedFocus_ = b;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormMain::setVisible(bool visible) {
    QWidget::setVisible(visible);
    // Mapped by now, and not yet painted: that comes from the event loop.
    if (visible && greetingUnmeasured_) DrawMessage();
}

bool TFormMain::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            shown_ = true;
            break;
        case QEvent::ContextMenu:
            // Qt's own texts (a shortcut's name) in the menu Qt makes of the actions.
            qs::qt::UseQtTranslations();
            break;
        case QEvent::KeyPress:
            // Tab reaches QWidget::event before keyPressEvent.
            if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
            break;
        case QEvent::WindowDeactivate:
            // Still focused here: Qt takes the focus away only after this event.
            rememberedFocus_ = FocusedButton();
            break;
        case QEvent::WindowActivate:
            OnActivation();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}
