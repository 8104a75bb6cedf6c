#pragma once
#include <optional>
#include <string>
#include <vector>

#include "direct_launch.h"
#include "launch.h"
#include "message_look.h"
#include "os.h"
#include "settings_snapshot.h"
#include "system_folders.h"
#include "view.h"
#include "window_logic.h"

// What the launcher's window does, once for both toolkits: the opening, the
// tick, a press, the folder picker's steps, the stopped launch, the message
// line's text and its blink. A shell draws what this decides and passes its
// events in.
namespace qs::ui {

// What the window logic asks of a toolkit's window.
class Shell {
public:
    virtual ~Shell() = default;
    // The buttons as they stand now: true while shown (also while the window
    // itself is hidden or minimised).
    virtual Offered OfferedNow() const = 0;
    // An edition's button shown or hidden; nothing when it stands so already.
    // Hidden with the focus, it gives it to the window, not to another button.
    virtual void ShowEdition(Button button, bool shown) = 0;
    // The game folder's button, while no edition is offered; nothing when it
    // stands so already. Shown, it takes the focus.
    virtual void ShowChooseFolder(bool shown) = 0;
    // The focus on an edition's button, or on the game folder's button for
    // none, there to stay when the window is activated again.
    virtual void FocusOn(std::optional<Button> button) = 0;
    // Whether the menu's "open the game folder" can be chosen.
    virtual void EnableOpenFolder(bool enabled) = 0;
    // The buttons' tooltips, descriptions and the mark of the one whose data is "Data".
    virtual void ShowActive(std::optional<Button> active) = 0;
    // The message line's text changed: drawn anew and told to screen readers.
    virtual void MessageChanged() = 0;
    // The message line blanked for `kBlinkMs`, then, after
    // WindowModel::EndBlink, drawn again; screen readers are told again.
    virtual void StartBlink() = 0;
    // What stopped a launch or the start-up: the error box, or where the
    // toolkit can offer it and `relaunch` is given, the offer to start again
    // as administrator for a refusal for lack of rights.
    virtual void ShowStopped(const LaunchOutcome& outcome, const std::optional<std::string>& relaunch) = 0;
    // Ends the program once the current event returns.
    virtual void RequestQuit() = 0;
    // Keeps the window painted while a click waits, taking no input.
    virtual void WhileWaiting() {}
    // The message area offers "Choose the Wine…" (a Wine is missing or
    // refused), or no longer does. Windows has none to offer.
    virtual void OfferWine(bool offered) { (void)offered; }
};

// The window's menu, in its order. Choosing the Wine is Linux's alone: the
// Windows exe starts the game itself.
enum class MenuAction { ChooseFolder, OpenFolder, ChooseWine, OpenLog };
struct MenuItem {
    MenuAction action;
    std::string text;      // UTF-8, in the player's language
    std::string keyed;     // the same with "&" before its access key
    std::string shortcut;  // as the menu shows it beside the text, "" for none
};
std::vector<MenuItem> WindowMenu();

// What a key press does in the window.
struct KeyAction {
    enum Kind { kNothing, kChooseFolder, kFocus, kPress } kind = kNothing;
    std::optional<Button> button;  // for kFocus and kPress
};
KeyAction ActionOfKey(Key key, Modifiers mods, const Offered& offered, std::optional<Button> focused);

class WindowModel final : public View {
public:
    WindowModel(platform::Os& os, Shell& shell);

    // The dialogs the window opens; a shell sets its toolkit's, a test a stand-in.
    void UseSystemFolders(SystemFolders& folders) { folders_ = &folders; }

    // The message line's whole text (UTF-8, lines joined by CR LF), and
    // whether it stands blanked for a blink.
    const std::string& Message() const { return message_; }
    bool Blanked() const { return blanked_; }
    // How it says it: the greeting, a note or a refusal.
    MessageLook Look() const { return look_; }
    bool Refusal() const { return look_ == MessageLook::kRefusal; }

    // View: the logic's messages (the greeting, or what stopped a launch),
    // and its quit and wait.
    void SetMessage(const std::string& text) override;
    void RequestQuit() override { shell_.RequestQuit(); }
    void WhileWaiting() override { shell_.WhileWaiting(); }

    // The window's events.
    void Open();
    void Press(Button button);
    // A press's launch at work (it may wait, painting): input that would
    // press again keeps still meanwhile.
    bool Pressing() const { return pressing_; }
    // Never raises: an error box from a tick would open ten times a second.
    void Tick() noexcept;
    void Run(MenuAction action);
    void ChooseFolder();
    void OpenFolder();
    void OpenLog();
    void ChooseWine();
    // Whether the message area offers "Choose the Wine…" now.
    bool OffersWine() const { return offersWine_; }
    // The blink's time is up; the shell draws the text again.
    void EndBlink();
    // After a start straight to an edition that did not get under way: why,
    // as a click's launch would have shown it.
    void ShowStoppedLaunch(const DirectLaunch& launch);
    // Only its text, for a window that opens with it already in place.
    void SayStoppedLaunch(const DirectLaunch& launch);

private:
    // The message line's text, as `look` says it; the same text again blinks.
    void Say(const std::string& text, MessageLook look);
    // Blanks the message line for a moment, to show the same text is new.
    void Blink();
    // A launch's refusal, with where the log of what it did is after it
    // (while there is such a log).
    std::string WithLogPlace(const std::string& text, MessageLook look);
    void OfferWine(bool offered);
    // Runs an event's work; an error it raises, of whatever type, ends the
    // event and is shown as a stopped launch.
    template <class Work>
    void Guard(Work&& work, const std::optional<std::string>& relaunch = std::nullopt);

    platform::Os& os_;
    Shell& shell_;
    SystemFolders* folders_ = nullptr;
    bool pressing_ = false;
    std::string message_;
    MessageLook look_ = MessageLook::kGreeting;
    int messageSets_ = 0;         // how often it was set, also to the same text
    bool blanked_ = false;        // blinking
    bool notFoundShown_ = false;  // the line says the game was not found
    bool described_ = false;      // the buttons' tooltips and descriptions are set
    bool focusAfterPicker_ = false;  // the picker closed: the focus goes where the rule says at the next tick
    std::string startNotes_;      // what the start said instead of the greeting
    SeedReport seeded_;           // where the start looked for the game
    bool offersWine_ = false;     // the message asks for a Wine
    ActiveDataWatch activeData_;
};

}  // namespace qs::ui
