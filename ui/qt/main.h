#pragma once
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "direct_launch.h"
#include "editions.h"
#include "os.h"
#include "picture_button.h"
#include "system_folders.h"
#include "view.h"
#include "window_logic.h"

// The launcher's one window (its names: see window_logic.h): a picture button
// per installed edition and the message line. Creating it runs OnOpen; the timer then offers exactly the
// editions whose executable is present, and a click launches one.
class TFormMain : public QWidget, public qs::View {
    Q_OBJECT
public:
    explicit TFormMain(qs::platform::Os& os, QWidget* parent = nullptr);
    // Remembers where the window was, once it was placed.
    ~TFormMain() override;

    QLabel* LMess = nullptr;
    PictureButton* ButtonKel = nullptr;
    PictureButton* ButtonDru = nullptr;
    PictureButton* ButtonPav = nullptr;
    QTimer* Timer = nullptr;
    // Stands where the edition buttons would while none is offered.
    QPushButton* ButtonChooseFolder = nullptr;
    // Also in the window's context menu; the first is Ctrl+O.
    QAction* ActionChooseFolder = nullptr;
    QAction* ActionOpenFolder = nullptr;

    // The dialogs the window opens; the desktop's own until a test sets others.
    void UseSystemFolders(qs::ui::SystemFolders& folders) { folders_ = &folders; }

    // qs::View
    void SetMessage(const std::string& text) override;
    // Emits quitRequested; the application quits once the current event returns.
    void RequestQuit() override;
    // Paints (and runs timers) but takes no input, as the Win32 window's wait does.
    void WhileWaiting() override;

    // The buttons' visibility, as the launch sees it.
    qs::Offered OfferedNow() const;

    // After a start straight to an edition that did not get under way: shows
    // why, as a click's launch would have (message line, error box).
    void ShowStoppedLaunch(const qs::ui::DirectLaunch& launch);

signals:
    void quitRequested();

protected:
    void OnOpen();
    void ButtonKelClick();
    void ButtonDruClick();
    void ButtonPavClick();
    // Never raises: an error box from a tick would open ten times a second.
    void TimerRefresh() noexcept;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // On the monitor it opens on, whole, or where the player left it.
    void PlaceOnScreen();
    // Where the client area lies from the frame's corner, as far as it can
    // be told before the window manager has framed the window.
    static QPoint GuessedCorner(qreal ratio);
    // The content centred in the window, whatever its size.
    void LayOutContent();
    PictureButton* MakeButton(qs::ui::Button which, const char* picture);
    PictureButton* ButtonOf(qs::ui::Button which) const;
    std::optional<qs::ui::Button> FocusedButton() const;
    // The message line's text, cut to its width where too long, and its name
    // for screen readers; the same text again blinks to show it is new.
    void ShowMessage(const QString& text);
    // Draws the message line's text, each line cut in the middle to fit.
    void DrawMessage();
    // Blanks the message line for a moment and tells screen readers again.
    void Blink();
    // The buttons' tooltips and descriptions, with the mark of the one whose data is "Data".
    void ShowActive(std::optional<qs::ui::Button> active);
    bool HandleKey(class QKeyEvent* key);
    // A click or key on a button: the launch of its edition.
    void Press(qs::ui::Button which);
    // The folder picker, and the game folder taken from it.
    void ChooseFolder();
    void OpenFolder();
    // Runs an event's work; an error it raises, of whatever type, ends the
    // event and is shown in the error box.
    template <class Work>
    void Guard(Work&& work);
    // The error box of the toolkit: modal, error icon, titled with the application title.
    void ShowError(const std::exception& error);

    qs::platform::Os& os_;
    std::unique_ptr<qs::ui::SystemFolders> desktopFolders_;
    qs::ui::SystemFolders* folders_ = nullptr;
    bool shown_ = false;  // shown once: its place is worth remembering
    QString message_;         // the message line's whole text
    int messageSets_ = 0;     // how often it was set, also to the same text
    bool notFoundShown_ = false;  // the line says the game was not found
    std::string startNotes_;      // what the start said instead of the greeting
    QTimer* blink_ = nullptr;
    qs::ui::ActiveDataWatch activeData_;
    // The button that had the focus when the window was last deactivated.
    std::optional<qs::ui::Button> rememberedFocus_;
    // A press's launch at work (it may wait, painting): the pad keeps still,
    // as the keyboard and the mouse do then.
    bool pressing_ = false;
};

// The application's title, from the running executable's file name.
QString ApplicationTitle();
