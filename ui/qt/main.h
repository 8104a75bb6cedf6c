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
#include "window_logic.h"
#include "window_model.h"
#include "window_place.h"

// The launcher's one window (its names: see window_logic.h): a picture button
// per installed edition and the message line. What it does is the shared
// window model's; this draws it in Qt and passes Qt's events in.
//
// Its parts, by file: main.cpp creation and dispatch, controls.cpp controls
// and menu, layout.cpp layout and density, keys.cpp keys and focus,
// message_area.cpp the message line.
class TFormMain : public QWidget, private qs::ui::Shell {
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
    QAction* ActionOpenLog = nullptr;
    // Also in the message area, below the text, while it asks for a Wine.
    QAction* ActionChooseWine = nullptr;
    QPushButton* ButtonChooseWine = nullptr;

    // The dialogs the window opens; the desktop's own until a test sets others.
    void UseSystemFolders(qs::ui::SystemFolders& folders) { model_.UseSystemFolders(folders); }

    // Replaces the message line's whole text, as the logic does.
    void SetMessage(const std::string& text) { model_.SetMessage(text); }

    // The buttons' visibility, as the launch sees it.
    qs::Offered OfferedNow() const override;

    // After a start straight to an edition that did not get under way: shows
    // why, as a click's launch would have (message line, error box).
    void ShowStoppedLaunch(const qs::ui::DirectLaunch& launch) { model_.ShowStoppedLaunch(launch); }

signals:
    void quitRequested();

protected:
    void OnOpen() { model_.Open(); }
    void ButtonKelClick() { model_.Press(qs::ui::Button::Kel); }
    void ButtonDruClick() { model_.Press(qs::ui::Button::Dru); }
    void ButtonPavClick() { model_.Press(qs::ui::Button::Pav); }
    void TimerRefresh() noexcept { model_.Tick(); }

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Shown, the window measures the greeting it was made with.
    void setVisible(bool visible) override;

private:
    // ---- Controls and menu (controls.cpp) ----
    void CreateControls();
    PictureButton* MakeButton(qs::ui::Button which, const char* picture);
    PictureButton* ButtonOf(qs::ui::Button which) const;
    void ShowEdition(qs::ui::Button button, bool shown) override;
    void ShowChooseFolder(bool shown) override;
    void EnableOpenFolder(bool enabled) override;
    // The window's menu at the focused control, for the keyboard (Shift+F10, the Menu key).
    void OpenMenu();
    void ShowActive(std::optional<qs::ui::Button> active) override;
    void ShowStopped(const qs::LaunchOutcome& outcome, const std::optional<std::string>& relaunch) override;
    // Emits quitRequested; the application quits once the current event returns.
    void RequestQuit() override;
    // Paints (and runs timers) but takes no input, as the Win32 window's wait does.
    void WhileWaiting() override;
    // The Wine's button below the message line, the window grown to hold it.
    void OfferWine(bool offered) override;

    // ---- Layout and density (layout.cpp) ----
    // On the monitor it opens on, whole, or where the player left it.
    void PlaceOnScreen();
    // Where the client area lies from the frame's corner, as far as it can
    // be told before the window manager has framed the window.
    static QPoint GuessedCorner(qreal ratio);
    // The content centred in the window, whatever its size.
    void LayOutContent();
    // The client area the layout wants: as designed, with the message area's growth.
    QSize WantedClient() const;
    // The work areas of the monitors, the primary one first.
    static qs::ui::WorkAreas WorkAreasNow();
    // The frame around the client area: the window manager's once it framed
    // the window, else the guess.
    QMargins FrameNow() const;
    // The tallest message area the screen leaves room for.
    int MostMessageHeight() const;
    // The message area at `height`, the window grown or shrunk by as much,
    // placed as a start places it so that it stays on the screen.
    void FitMessageArea(int height);
    // The window grown (or shrunk) by `by` below, placed so that it stays on the screen.
    void GrowBy(int by);

    // ---- Keys and focus (keys.cpp) ----
    std::optional<qs::ui::Button> FocusedButton() const;
    bool HandleKey(class QKeyEvent* key);
    void OnActivation();
    void FocusOn(std::optional<qs::ui::Button> button) override;
    // Dru drawn as the default button while Enter would press it.
    void UpdateDefaultLook();

    // ---- The message line (message_area.cpp) ----
    void CreateMessageArea();
    void MessageChanged() override;
    void StartBlink() override;
    // Tells screen readers of the refusal on the line, unasked.
    void Alert();
    // Draws the message line's text, broken into lines at spaces, the area
    // as tall as they need.
    void DrawMessage();
    // The mouse can select the line's text where it fits and, see messageSelectable_, is wanted.
    void LetMessageBeSelected();
    // Ctrl+C: what the mouse selected, where it selected part of the line; else all of it.
    void CopyMessage();

    qs::platform::Os& os_;
    qs::ui::WindowModel model_;
    std::unique_ptr<qs::ui::SystemFolders> desktopFolders_;
    bool shown_ = false;  // shown once: its place is worth remembering
    bool wineRow_ = false;  // the Wine's button has its row below the message line
    bool placed_ = false;  // placed on the screen
    int messageGrowth_ = 0;  // how much taller than designed the message area is
    QString message_;     // the message line's whole text, lines joined by "\n"
    // Selectable text makes QLabel keep a whole text document (its font,
    // its layout): made once the mouse comes to the line or the line says
    // something new, not for the greeting of every start.
    bool messageSelectable_ = false;
    bool messageFits_ = false;  // the text is no taller than the line
    bool greetingUnmeasured_ = false;  // the greeting is set, not yet measured (not shown yet)
    QTimer* blink_ = nullptr;
    // Stands for a refusal to screen readers, shown anew with each one.
    QWidget* alert_ = nullptr;
    // The button that had the focus when the window was last deactivated.
    std::optional<qs::ui::Button> rememberedFocus_;
};

// The application's title, from the running executable's file name.
QString ApplicationTitle();
