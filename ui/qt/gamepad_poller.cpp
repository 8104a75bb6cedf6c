#include "gamepad_poller.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <type_traits>

#include "picture_button.h"

namespace ui = qs::ui;

// The few SDL functions the poller calls, from the library loaded at run time.
struct GamepadPoller::Sdl {
    void* library = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_JoystickEventState) JoystickEventState = nullptr;
    decltype(&SDL_GameControllerEventState) GameControllerEventState = nullptr;
    decltype(&SDL_GameControllerUpdate) GameControllerUpdate = nullptr;
    decltype(&SDL_FlushEvents) FlushEvents = nullptr;
    decltype(&SDL_NumJoysticks) NumJoysticks = nullptr;
    decltype(&SDL_IsGameController) IsGameController = nullptr;
    decltype(&SDL_GameControllerOpen) GameControllerOpen = nullptr;
    decltype(&SDL_GameControllerClose) GameControllerClose = nullptr;
    decltype(&SDL_GameControllerGetAttached) GameControllerGetAttached = nullptr;
    decltype(&SDL_GameControllerGetButton) GameControllerGetButton = nullptr;
    decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis = nullptr;
    bool started = false;
    SDL_GameController* pad = nullptr;

    // Loaded and started; false (nothing kept) where SDL is missing or fails.
    bool Load() {
        library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return false;
        const auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(library, name));
            return fn != nullptr;
        };
        if (!(find(SetHint, "SDL_SetHint") && find(InitSubSystem, "SDL_InitSubSystem") &&
              find(QuitSubSystem, "SDL_QuitSubSystem") && find(JoystickEventState, "SDL_JoystickEventState") &&
              find(GameControllerEventState, "SDL_GameControllerEventState") &&
              find(GameControllerUpdate, "SDL_GameControllerUpdate") && find(FlushEvents, "SDL_FlushEvents") &&
              find(NumJoysticks, "SDL_NumJoysticks") && find(IsGameController, "SDL_IsGameController") &&
              find(GameControllerOpen, "SDL_GameControllerOpen") &&
              find(GameControllerClose, "SDL_GameControllerClose") &&
              find(GameControllerGetAttached, "SDL_GameControllerGetAttached") &&
              find(GameControllerGetButton, "SDL_GameControllerGetButton") &&
              find(GameControllerGetAxis, "SDL_GameControllerGetAxis")))
            return false;
        // SDL must leave the program's signals (Ctrl+C, a session's end) to
        // Qt, and start no thread for the pads: they are read here.
        SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SetHint(SDL_HINT_JOYSTICK_THREAD, "0");
        SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
        // The pads alone: no video, no audio.
        if (InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        started = true;
        // Read as states: SDL's event queue would only fill up.
        JoystickEventState(SDL_IGNORE);
        GameControllerEventState(SDL_IGNORE);
        return true;
    }

    // The first game controller's state now, once SDL has looked for pads.
    ui::PadReading Read() {
        GameControllerUpdate();
        FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (pad && !GameControllerGetAttached(pad)) {
            GameControllerClose(pad);
            pad = nullptr;
        }
        for (int i = 0; !pad && i < NumJoysticks(); ++i)
            if (IsGameController(i)) pad = GameControllerOpen(i);
        ui::PadReading r;
        if (!pad) return r;
        const auto held = [&](SDL_GameControllerButton b) { return GameControllerGetButton(pad, b) != 0; };
        r.connected = true;
        r.up = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
        r.down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        r.left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        r.right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        r.a = held(SDL_CONTROLLER_BUTTON_A);
        r.b = held(SDL_CONTROLLER_BUTTON_B);
        r.start = held(SDL_CONTROLLER_BUTTON_START);
        r.stickX = GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        r.stickY = GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        return r;
    }

    ~Sdl() {
        if (pad) GameControllerClose(pad);
        if (started) QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        // The library stays loaded: SDL may have left handlers in other
        // libraries it brought (udev, D-Bus) that point into it.
    }
};

GamepadPoller::GamepadPoller(QWidget* window, qs::platform::Os& os, std::function<bool()> busy)
    : QObject(window), window_(window), os_(os), busy_(std::move(busy)) {
    timer_.setInterval(ui::kPadLookMs);
    connect(&timer_, &QTimer::timeout, this, &GamepadPoller::Poll);
    window_->installEventFilter(this);
}

GamepadPoller::~GamepadPoller() = default;

bool GamepadPoller::Ready() const { return sdl_ && sdl_->started; }
bool GamepadPoller::Connected() const { return Ready() && sdl_->pad; }

bool GamepadPoller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Paint) {
        window_->removeEventFilter(this);
        // Once this drawing has reached the screen.
        QTimer::singleShot(0, this, &GamepadPoller::SetUp);
    }
    return false;
}

void GamepadPoller::SetUp() {
    clock_.start();
    timer_.start();
    Poll();
}

void GamepadPoller::Poll() {
    if (!sdl_) {
        if (!os_.GameControllerAttached()) return;
        auto sdl = std::make_unique<Sdl>();
        if (!sdl->Load()) {
            timer_.stop();  // no SDL here: no pad, and nothing else changes
            return;
        }
        sdl_ = std::move(sdl);
    }
    const ui::PadReading reading = sdl_->Read();
    for (ui::PadAction action : actions_.Read(reading, clock_.elapsed())) Deliver(action);
    // A short press between two readings would go unseen: quick while a pad is there.
    const int interval = reading.connected ? ui::kPadPollMs : ui::kPadLookMs;
    if (timer_.interval() != interval) timer_.setInterval(interval);
}

namespace {

int QtKey(ui::Key key) {
    switch (key) {
        case ui::Key::Up: return Qt::Key_Up;
        case ui::Key::Down: return Qt::Key_Down;
        case ui::Key::Left: return Qt::Key_Left;
        case ui::Key::Right: return Qt::Key_Right;
        case ui::Key::Tab: return Qt::Key_Tab;
        case ui::Key::Space: return Qt::Key_Space;
        case ui::Key::Enter: return Qt::Key_Return;
        case ui::Key::Escape: return Qt::Key_Escape;
        default: return 0;
    }
}

QString KeyText(int key) {
    switch (key) {
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Space: return QStringLiteral(" ");
        case Qt::Key_Return: return QStringLiteral("\r");
        default: return {};
    }
}

}  // namespace

void GamepadPoller::Deliver(ui::PadAction action) {
    QWidget* modal = QApplication::activeModalWidget();
    if (action == ui::PadAction::kClose) {
        // The picker or a box the player opened: closed as Cancel, also a
        // desktop's picker that holds the activation itself.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        return;
    }
    // Like the keyboard, the pad is for the program in front, and not for a
    // window at work: keys posted now would reach it at once, in the middle
    // of the work (a second launch inside a waiting one).
    QWidget* active = QApplication::activeWindow();
    if (!active || (!modal && busy_ && busy_())) return;
    QWidget* focus = QApplication::focusWidget();
    const bool arrowsMove = modal || qobject_cast<PictureButton*>(focus);
    const int key = QtKey(ui::KeyFor(action, arrowsMove));
    if (!key) return;
    // Posted, not sent: what the key starts (a launch, the picker's modal
    // loop) runs from the event loop, not inside this timer's tick, which
    // would hold the timer still while a dialog is open.
    QWidget* target = focus ? focus : active;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, KeyText(key)));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, KeyText(key)));
}
