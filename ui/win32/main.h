#pragma once
#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "direct_launch.h"
#include "editions.h"
#include "elevation.h"
#include "gamepad_poller.h"
#include "gdi.h"
#include "os.h"
#include "system_folders_win32.h"
#include "window_logic.h"
#include "window_model.h"

// The launcher's one window (its names: see window_logic.h), in plain Win32:
// three picture buttons, one per edition, and the message line below them.
// What it does is the shared window model's; this draws it and passes
// Windows' messages in.
//
// Its parts, by file: main.cpp creation and dispatch, controls.cpp controls
// and menu, layout.cpp layout and density, keys.cpp keys and focus,
// message_area.cpp the message line.
class TFormMain final : private qs::ui::Shell {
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
    qs::Offered OfferedNow() const override;

    // After a start straight to an edition that did not get under way, once
    // the window is shown: why, as a click's launch would have shown it.
    void ShowStoppedLaunch(const qs::ui::DirectLaunch& launch) { model_.ShowStoppedLaunch(launch); }
    void SayStoppedLaunch(const qs::ui::DirectLaunch& launch) { model_.SayStoppedLaunch(launch); }

    // Replaces the message line's whole text, as the logic does.
    void SetMessage(const std::string& text) { model_.SetMessage(text); }
    // The message line's text in the lines it is drawn in, CR LF between them.
    const std::wstring& MessageAsDrawn() const { return fitted_; }

    // Controls, owned by the window.
    HWND LMess = nullptr;
    HWND ButtonKel = nullptr;
    HWND ButtonDru = nullptr;
    HWND ButtonPav = nullptr;
    // Stands where the edition buttons would while none is offered.
    HWND ButtonChooseFolder = nullptr;
    UINT_PTR Timer = 0;

    // The dialogs the window opens; the shell's own until a test sets others.
    void UseSystemFolders(qs::ui::SystemFolders& folders) { model_.UseSystemFolders(folders); }
    // The pad's readings; XInput's until a test sets others.
    void UsePadSource(qs::win32::PadSource& source) { pad_.UseSource(source); }
    // The folder picker, and the game folder taken from it; the game folder in Explorer.
    void ChooseFolder() { model_.ChooseFolder(); }
    void OpenFolder() { model_.OpenFolder(); }

    // Event handlers.
    void OnOpen() { model_.Open(); }
    void ButtonKelClick() { model_.Press(qs::ui::Button::Kel); }
    void ButtonDruClick() { model_.Press(qs::ui::Button::Dru); }
    void ButtonPavClick() { model_.Press(qs::ui::Button::Pav); }
    // Never raises: an error box from a tick would open ten times a second.
    void TimerRefresh() noexcept;

private:
    // ---- Creation and dispatch (main.cpp) ----
    void Dispatch(MSG& msg);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // One handler per message; those returning bool say whether they took it.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnTimer(UINT_PTR id);
    void OnCommand(UINT notification, HWND control);
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnDestroy();

    // ---- Controls and menu (controls.cpp) ----
    void CreateControls();
    // The tooltips of the message line and the buttons.
    void CreateTips();
    // Sets a control's tooltip text.
    void SetTip(HWND control, const std::string& utf8);
    // The menu's action of a system menu command, if it is one of the window's own.
    std::optional<qs::ui::MenuAction> MenuActionOf(WPARAM command) const;
    bool OnSetCursor(HWND window, UINT hitTest);
    void DrawButton(const DRAWITEMSTRUCT& item, qs::ui::Button button);
    void MakePictures();
    // Button i's picture as drawn (96 dpi), read from the resources when first
    // needed: the buttons are hidden until the first tick, so the first drawing
    // of the window has none to wait for.
    HBITMAP Picture(size_t i);
    HWND ButtonOf(qs::ui::Button button) const;
    std::optional<qs::ui::Button> ButtonFor(HWND window) const;
    void ShowEdition(qs::ui::Button button, bool shown) override;
    void ShowChooseFolder(bool shown) override;
    void EnableOpenFolder(bool enabled) override;
    void ShowActive(std::optional<qs::ui::Button> active) override;
    // The error box for an error, and for a refusal for lack of rights, when
    // `relaunch` is given, the offer to start again as administrator in its stead.
    void ShowStopped(const qs::LaunchOutcome& outcome, const std::optional<std::string>& relaunch) override;
    void RequestQuit() override;
    // Paints what waits to be painted, taking no input, while a click waits.
    void WhileWaiting() override;

    // ---- Layout and density (layout.cpp) ----
    // On the monitor it opens on, whole, or where the player left it.
    void PlaceOnScreen();
    // The controls at their places for the density, centred in the client area.
    void LayOutControls();
    void OnSize(WPARAM kind);
    // Moved to a monitor of another density: the suggested rectangle, and
    // everything inside laid out, lettered and drawn for it.
    void OnDpiChanged(int dpi, const RECT& suggested);
    // Controls' places, the fonts, the pictures and the icons for the window's density.
    void ApplyDpi();
    // The client area the layout wants at the density: as designed, with the
    // message area's growth.
    SIZE WantedClient() const;
    // The tallest message area the window's monitor leaves room for.
    int MostMessageHeight() const;
    // The message area at `height`, the window grown or shrunk by as much,
    // placed as a start places it so that it stays on the screen.
    void FitMessageArea(int height);

    // ---- Keys and focus (keys.cpp) ----
    bool HandleKey(const MSG& msg);
    void FocusOnActivation();
    void OnActivate(UINT state);
    void OnSetFocus();
    std::optional<qs::ui::Button> FocusedButton() const;
    // Hidden with the focus: the window holds it, and no other control takes it unasked.
    void TakeFocusFrom(HWND control);
    void FocusOn(std::optional<qs::ui::Button> button) override;

    // ---- The message line (message_area.cpp) ----
    void CreateMessageArea();
    void MessageChanged() override;
    void StartBlink() override;
    // The message line drawn anew: its text broken into lines at spaces, the
    // area as tall as they need, the whole text in its tooltip where a path
    // had to be shortened.
    void DrawMessage();
    void DrawMessageArea(const DRAWITEMSTRUCT& item);
    // The message line's tooltip below the line, not over its text.
    bool OnNotify(const NMHDR& note);

    qs::platform::Os& os_;
    qs::win32::Rights& rights_;
    qs::ui::WindowModel model_;
    qs::win32::ShellFolders shellFolders_;
    qs::win32::Font buttonFont_;  // the choose button's
    HINSTANCE instance_ = nullptr;
    HWND handle_ = nullptr;
    HWND tooltip_ = nullptr;
    qs::win32::Font messageFont_;
    // The pictures as drawn (96 dpi) and at twice their size, loaded when
    // first needed; and the ones shown, resampled for the window's density
    // where neither fits it (empty: the drawn one is shown as it is).
    std::array<qs::win32::Bitmap, qs::ui::kButtonCount> pictures_{};
    std::array<bool, qs::ui::kButtonCount> picturesTried_{};
    std::array<qs::win32::Bitmap, qs::ui::kButtonCount> pictures2x_{};
    std::array<qs::win32::Bitmap, qs::ui::kButtonCount> scaledPictures_{};
    qs::win32::Icon smallIcon_, bigIcon_;  // set for a density other than 96 dpi
    int dpi_ = 96;
    std::wstring message_;    // the message line's whole text
    std::wstring fitted_;     // as drawn, in lines that fit
    int messageGrowth_ = 0;   // how much taller than designed the message area is, in pixels
    bool placed_ = false;     // placed on the screen
    std::string messageTip_;  // the message line's tooltip: the whole text when cut, UTF-8
    std::optional<qs::ui::Button> active_;  // whose data is "Data", marked
    HWND lastFocus_ = nullptr;  // where the focus was after the last message: Dru's default look follows it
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
