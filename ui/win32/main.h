#pragma once
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "direct_launch.h"
#include "editions.h"
#include "elevation.h"
#include "gamepad_poller.h"
#include "os.h"
#include "system_folders_win32.h"
#include "view.h"
#include "window_logic.h"

// The launcher's one window (its names: see window_logic.h), in plain Win32:
// three picture buttons, one per edition, and the message line below them.
class TFormMain final : public qs::View {
public:
    // `rights` answers for an administrator's rights when a refusal offers to ask for them.
    explicit TFormMain(qs::platform::Os& os, qs::win32::Rights& rights = qs::win32::NativeRights());
    ~TFormMain() override;
    TFormMain(const TFormMain&) = delete;
    TFormMain& operator=(const TFormMain&) = delete;

    // Creates the window with its controls, starts the timer and runs OnOpen;
    // the window stays hidden. False when Windows refused the window.
    bool Create(HINSTANCE instance);
    // Shows the window as Windows asked for the program's start (SW_*).
    void Show(int showCommand);
    // One message from the queue: the window's keys first, then the dialog
    // manager, then the window the message is for.
    void Deliver(MSG& msg);

    bool QuitRequested() const { return quitRequested_; }
    // The buttons as they stand now: true while shown.
    qs::Offered OfferedNow() const;

    // After a start straight to an edition that did not get under way, once
    // the window is shown: why, as a click's launch would have shown it.
    void ShowStoppedLaunch(const qs::ui::DirectLaunch& launch);

    // qs::View
    void SetMessage(const std::string& text) override;
    void RequestQuit() override;

    // Controls, owned by the window.
    HWND LMess = nullptr;
    HWND ButtonKel = nullptr;
    HWND ButtonDru = nullptr;
    HWND ButtonPav = nullptr;
    // Stands where the edition buttons would while none is offered.
    HWND ButtonChooseFolder = nullptr;
    UINT_PTR Timer = 0;

    // The dialogs the window opens; the shell's own until a test sets others.
    void UseSystemFolders(qs::ui::SystemFolders& folders) { folders_ = &folders; }
    // The pad's readings; XInput's until a test sets others.
    void UsePadSource(qs::win32::PadSource& source) { pad_.UseSource(source); }
    // The folder picker, and the game folder taken from it; the game folder in Explorer.
    void ChooseFolder();
    void OpenFolder();

    // Event handlers.
    void OnOpen();
    void ButtonKelClick();
    void ButtonDruClick();
    void ButtonPavClick();
    // Never raises: an error box from a tick would open ten times a second.
    void TimerRefresh() noexcept;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // One handler per message; those returning bool say whether they took it.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnTimer(UINT_PTR id);
    void OnCommand(UINT notification, HWND control);
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    bool OnSetCursor(HWND window, UINT hitTest);
    void OnActivate(UINT state);
    void OnSetFocus();
    void OnSize(WPARAM kind);
    // On the monitor it opens on, whole, or where the player left it.
    void PlaceOnScreen();
    // The controls at their places for the density, centred in the client area.
    void LayOutControls();
    // The message line's tooltip below the line, not over its text.
    bool OnNotify(const NMHDR& note);
    // Moved to a monitor of another density: the suggested rectangle, and
    // everything inside laid out, lettered and drawn for it.
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnDestroy();
    void CreateControls();
    // The tooltips of the message line and the buttons.
    void CreateTips();
    // Controls' places, the message line's font, the pictures and the icons
    // for the window's density.
    void ApplyDpi();
    void MakePictures();
    bool HandleKey(const MSG& msg);
    // A click or key on a button: the launch of its edition.
    void Press(qs::ui::Button button);
    void FocusOnActivation();
    HWND ButtonOf(qs::ui::Button button) const;
    std::optional<qs::ui::Button> ButtonFor(HWND window) const;
    std::optional<qs::ui::Button> FocusedButton() const;
    void SetOffered(qs::ui::Button button, bool offered);
    // The message line drawn anew: its text cut to fit, the whole of it in
    // its tooltip where it had to be cut.
    void DrawMessage();
    // Blanks the message line for a moment and tells screen readers again.
    void Blink();
    // The buttons' tooltips and descriptions, with the mark of the one whose data is "Data".
    void ShowActive(std::optional<qs::ui::Button> active);
    // Sets a control's tooltip text.
    void SetTip(HWND control, const std::string& utf8);
    // Runs an event's work; an error it raises, of whatever type, ends the
    // event and is shown (an exception leaving the window procedure would end
    // the program).
    // `relaunch`: the arguments to start again with as administrator, when
    // the work was refused for lack of rights; none where that can't help.
    template <class Work>
    void Guard(Work&& work, const std::optional<std::string>& relaunch = std::nullopt);
    // The one place what stopped a launch or the start-up is shown: the error
    // box for an error, and for a refusal for lack of rights, when `relaunch`
    // is given, the offer to start again as administrator in its stead.
    void ShowStopped(const qs::LaunchOutcome& outcome, const std::optional<std::string>& relaunch);

    qs::platform::Os& os_;
    qs::win32::Rights& rights_;
    qs::win32::ShellFolders shellFolders_;
    qs::ui::SystemFolders* folders_ = &shellFolders_;
    HFONT buttonFont_ = nullptr;  // the choose button's
    HINSTANCE instance_ = nullptr;
    HWND handle_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT messageFont_ = nullptr;
    // The pictures as drawn (96 dpi) and at twice their size, loaded when
    // first needed; and the ones shown, resampled for the window's density
    // where neither fits it (null: the drawn one is shown as it is).
    std::array<HBITMAP, qs::ui::kButtonCount> pictures_{};
    std::array<HBITMAP, qs::ui::kButtonCount> pictures2x_{};
    std::array<HBITMAP, qs::ui::kButtonCount> scaledPictures_{};
    HICON smallIcon_ = nullptr, bigIcon_ = nullptr;  // set for a density other than 96 dpi
    int dpi_ = 96;
    std::wstring message_;  // the message line's whole text
    std::wstring fitted_;   // as drawn, long lines cut in the middle
    std::string messageTip_;  // the message line's tooltip: the whole text when cut, UTF-8
    int messageSets_ = 0;   // how often it was set, also to the same text
    bool blanked_ = false;  // blinking
    bool notFoundShown_ = false;  // the line says the game was not found
    std::string startNotes_;      // what the start said instead of the greeting
    qs::ui::ActiveDataWatch activeData_;
    bool described_ = false;  // the buttons' descriptions are set for screen readers
    HWND savedFocus_ = nullptr;  // the button that had the focus when the window was deactivated
    bool movingFocus_ = false;   // the window itself takes the focus from a button being hidden
    bool minimised_ = false;
    bool shown_ = false;  // shown once: its place is worth remembering
    bool quitRequested_ = false;
    bool destroying_ = false;
    qs::win32::GamepadPoller pad_;  // the first game controller
};

// The message loop: runs until the window is closed or a launch asks to quit.
int RunMessageLoop(TFormMain& form);
