#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "gamepad.h"
#include "os.h"

// The first game controller driving the window as the keyboard does, read
// through SDL's game-controller API. SDL is loaded at run time
// (libSDL2-2.0.so.0), once the window has been drawn and only when the
// system has a game controller: a machine without SDL starts all the same,
// no start waits for it, and a window with no pad in sight pays nothing in
// memory for it (Debian's SDL brings its sound libraries along, some 3 MB).
// Read from a timer of this thread, also while a dialog's modal loop runs:
// often while a pad is there, about once a second while none is. No pad, or
// no SDL: nothing changes.
class GamepadPoller : public QObject {
    Q_OBJECT
public:
    // Looks for a pad once `window` is first painted. While `busy` holds
    // (the window at work on a press), the pad's actions are dropped, but
    // those for a box or picker the work opened.
    GamepadPoller(QWidget* window, qs::platform::Os& os, std::function<bool()> busy);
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
    qs::platform::Os& os_;
    std::function<bool()> busy_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::unique_ptr<Sdl> sdl_;
    qs::ui::PadActions actions_;
};
