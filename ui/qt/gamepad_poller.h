#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "gamepad.h"

// The first game controller driving the window as the keyboard does, read
// through SDL's game-controller API. SDL is loaded at run time
// (libSDL2-2.0.so.0), and only once the window has been drawn: a machine
// without it starts all the same, and no start waits for it (Debian's SDL
// brings its sound libraries along). Read from a timer of this thread, also
// while a dialog's modal loop runs: often while a pad is there, rarely while
// none is. No pad, or no SDL: nothing changes.
class GamepadPoller : public QObject {
    Q_OBJECT
public:
    // Set up once `window` is first painted.
    explicit GamepadPoller(QWidget* window);
    ~GamepadPoller() override;

    // SDL is loaded and its game controllers ready (tests wait for it).
    bool Ready() const;
    // A pad is open now.
    bool Connected() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUp();
    void Poll();
    void Deliver(qs::ui::PadAction action);

    struct Sdl;
    QWidget* window_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::unique_ptr<Sdl> sdl_;
    qs::ui::PadActions actions_;
};
