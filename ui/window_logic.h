#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editions.h"
#include "launch.h"
#include "os.h"
#include "settings.h"

// The launcher window's decisions, free of any toolkit, so that the Qt and the
// Win32 window behave alike. Buttons are numbered as the edition table: 0 Kel,
// 1 Dru, 2 Pav, which is also their tab order and their order on screen.
//
// Both windows keep the names the launcher's window has always had, outside
// this code's own style: the window FormMain of class TFormMain in the files
// main.*, the message line LMess, the buttons ButtonKel, ButtonDru and
// ButtonPav, the Timer, and the handlers OnOpen, ButtonKelClick and the like,
// and TimerRefresh. Scripts and tools that drive or read the window find it
// by them: the Win32 window class is "TFormMain", the Qt widgets carry them
// as object names.
namespace qs::ui {

enum class Button { Kel = 0, Dru = 1, Pav = 2 };
inline constexpr int kButtonCount = 3;
inline constexpr int Index(Button b) { return static_cast<int>(b); }

// ---- Texts (UTF-8; those in the player's language are in texts.h) ----
inline constexpr char kCaption[] = "Quorvane: Kel, Dru, Pav: shell v1.1";
// The editions' names, the first line of their buttons' tooltips and the
// buttons' names for screen readers.
inline constexpr const char* kButtonTooltips[kButtonCount] = {"Kelvarra (Kel)", "Druvenna (Dru)",
                                                              "Pavrosk (Pav)"};

// A button's tooltip: the edition's name, then what a click does, which
// depends on whether its data is "Data" already (`active`). Lines end in "\n".
std::string ButtonTooltip(Button button, bool active);
// A button's accessible description: what a click does, which says once
// that its data is "Data" when it is.
std::string ButtonDescription(Button button, bool active);

// ---- Layout, in pixels at 96 dots per inch ----
struct Rect {
    int left, top, width, height;
};
inline constexpr Rect kWindowRect{148, 176, 650, 207};  // outer size, frame included
inline constexpr Rect kMessageRect{70, 113, 497, 57};
inline constexpr Rect kButtonRects[kButtonCount] = {
    {8, 8, 200, 101},    // Kel
    {217, 8, 200, 101},  // Dru
    {432, 7, 200, 101},  // Pav
};
// The picture covers the whole button, edge included: drawn from 3 px above
// and left of the button's corner, one more pixel right and down while pressed.
inline constexpr int kPictureWidth = 207, kPictureHeight = 108;
inline constexpr int kPictureOffset = -3;
inline constexpr int kPressedShift = 1;
inline constexpr int kFocusInset = 4;  // dotted focus rectangle inside the edge
// The mark under the picture of the button whose data is "Data": a thin line
// in the message line's yellow, inside the button's bottom edge, clear of the
// focus rectangle.
inline constexpr int kActiveMarkInset = 8;   // from the left and right edges
inline constexpr int kActiveMarkBottom = 2;  // rows below it, inside the button
inline constexpr int kActiveMarkHeight = 2;
// A message set again as it stands is blanked this long first, so that it is
// seen to be new.
inline constexpr int kBlinkMs = 150;

inline constexpr char kFontFace[] = "MS Sans Serif";
inline constexpr int kFontPixelHeight = 11;
struct Rgb {
    unsigned char r, g, b;
};
inline constexpr Rgb kBackground{0, 0, 0};
inline constexpr Rgb kWindowText{0, 0, 0};
inline constexpr Rgb kMessageText{255, 255, 0};  // bold

inline constexpr int kRefreshIntervalMs = 100;

// ---- Availability ----
// Which editions' executables are present in the game folder, read afresh
// from the settings; nothing is offered while the game folder is empty.
Offered OfferedEditions(platform::Os& os);

// What the message line says while no edition is offered: that the game was
// not found and what to do in the window about it, and on Linux, where the
// start looked for it (`seeded`), every Wine prefix whose registry it read.
// Run by root, that it is root comes first.
std::string GameNotFound(platform::Os& os, const SeedReport& seeded = {});

// What the window says at its start instead of the greeting: that it runs
// as root, where the game folder was found when not in the default places
// or no longer in the remembered one (and the Wine that starts it there),
// and where the last launch moved a "Data" of no edition (said once). "" for
// nothing.
std::string StartNotes(platform::Os& os, const SeedReport& seeded);
// Which Wine starts the editions of the game folder (Linux), for the
// window; "" where none is needed or none is there.
std::string WineNote(platform::Os& os);
// A stopped launch's message with the start's notes after it: they were said
// once, and the launch's message must not take their place.
std::string WithStartNotes(const std::string& message, const std::string& notes);

// The button that picks the game folder while no edition is offered, where
// the edition buttons would stand.
inline constexpr Rect kChooseFolderRect{200, 40, 240, 32};
// The Wine's button, while the message asks for one: in a row of its own
// below the message line, which the window grows by.
inline constexpr int kChooseWineRow = 30;
inline constexpr Rect kChooseWineRect{241, 174, 160, 24};

// Whose data is "Data", kept for the window's mark. Looked up afresh when
// the offered editions change and otherwise every `kActiveRecheckTicks`
// ticks, not at each: the look reads the settings file four times and looks
// for up to four folders, where a tick otherwise reads it once and looks for
// three files.
inline constexpr int kActiveRecheckTicks = 10;
class ActiveDataWatch {
public:
    // At each tick, with the editions it offers; true when the answer changed.
    bool Tick(platform::Os& os, const Offered& offered);
    std::optional<Button> Active() const { return active_; }

private:
    int ticksToLook_ = 0;
    std::optional<Offered> offered_;
    std::optional<Button> active_;
};

// ---- Keyboard ----
enum class Key { Enter, Space, Escape, Tab, Left, Right, Up, Down, LetterO, Other };
struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

// `focused` is the button holding the keyboard focus, if any; a hidden button
// counts as holding none, so a key can never press a button that is not offered.

// The button a key press presses, if any: Enter (main or keypad) the focused
// button, or Dru as the default button while none has the focus and Dru is
// shown; Space the focused button. Enter with Shift, Ctrl or Alt, Escape and
// every other key press nothing.
std::optional<Button> PressedBy(Key key, Modifiers mods, const Offered& offered,
                                std::optional<Button> focused);

// Whether a key press picks the game folder: Enter with no modifier while no
// edition is offered (the picker's button is the default one then), and
// Ctrl+O at any time.
bool PicksFolder(Key key, Modifiers mods, const Offered& offered);

// Where the focus goes on a navigation key: Tab and Right/Down to the next
// shown button, Shift+Tab and Left/Up to the previous one, wrapping and
// skipping hidden ones. Tab with no focus starts at the first shown button
// (Shift+Tab at the last); arrows move only once a button has the focus.
// None when the key moves nothing (also with Ctrl or Alt held).
std::optional<Button> FocusAfter(Key key, Modifiers mods, const Offered& offered,
                                 std::optional<Button> focused);

// The button that holds the focus once the window is activated: the focused
// one while it is shown, else `remembered` (the one that had the focus when
// the window was last deactivated) while it is shown, else the first shown
// button in tab order; none while no button is shown. The remembered button
// is taken when the window loses the activation, so a focus move while it is
// inactive (a button hidden and shown again) does not change the outcome.
std::optional<Button> FocusOnActivation(const Offered& offered, std::optional<Button> focused,
                                        std::optional<Button> remembered);

// The default button is drawn as such while Enter would press it: Dru,
// shown, while no shown button has the focus; a thin light frame inside its
// edge, within the focus rectangle's inset.
inline constexpr int kDefaultFrameInset = 1;
inline constexpr int kDefaultFrameWidth = 1;
inline constexpr Rgb kDefaultFrame{192, 192, 192};
bool DrawnAsDefault(Button button, const Offered& offered, std::optional<Button> focused);

// Where the focus goes once the folder picker has closed, chosen or
// cancelled, so that Enter then does the same every time and a ring shows
// what it does: the game folder's button while no edition is offered (none
// here), else the default button Dru while it is shown, else the first shown
// button in tab order.
std::optional<Button> FocusAfterPicker(const Offered& offered);

// ---- Application title and errors ----
// The executable's file name without its folder, cut at its first ".", its
// first letter a capital and every letter after it in lower case:
// "QUORVANE-SHELL.EXE" and "quorvane-shell" -> "Quorvane-shell".
std::string ApplicationTitle(std::string_view executablePath);

// The error box's text for a failure that brings no text of its own (not a
// std::exception): the launcher raises none, but nothing may leave an event.
inline constexpr char kUnknownError[] = "Unknown error";

// An error's text as the error box shows it: a full stop added when the last
// character comes after "." in the character set.
std::string ErrorBoxText(std::string_view errorText);

// An error a click or the start-up raised, as a stopped launch: its text for
// the error box and, for a refused write, whether rights were the reason.
LaunchOutcome OutcomeOf(const std::exception& error);

// The message line's lines: CR LF, a lone CR or a lone LF ends a line.
std::vector<std::string> MessageLines(std::string_view text);

}  // namespace qs::ui
