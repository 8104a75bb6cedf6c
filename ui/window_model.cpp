#include "window_model.h"

#include <utility>

#include "command_line.h"
#include "error.h"
#include "forwarding_os.h"
#include "game_folder_choice.h"
#include "message_look.h"
#include "settings_snapshot.h"
#include "texts.h"

namespace qs::ui {

namespace {

// A text as the message line holds it: its lines joined by CR LF.
std::string LineText(const std::string& text) {
    const std::vector<std::string> lines = MessageLines(text);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) joined += (i > 0 ? "\r\n" : "") + lines[i];
    return joined;
}

}  // namespace

std::vector<MenuItem> WindowMenu() {
    return {
        {MenuAction::ChooseFolder, text::kChooseGameFolder.str(), text::kMenuChooseGameFolder.str(), "Ctrl+O"},
        {MenuAction::OpenFolder, text::kOpenGameFolder.str(), text::kMenuOpenGameFolder.str(), ""},
#ifndef _WIN32
        {MenuAction::ChooseWine, text::kChooseWine.str(), text::kMenuChooseWine.str(), ""},
#endif
        {MenuAction::OpenLog, text::kOpenLog.str(), text::kMenuOpenLog.str(), ""},
    };
}

KeyAction ActionOfKey(Key key, Modifiers mods, const Offered& offered, std::optional<Button> focused) {
    if (PicksFolder(key, mods, offered)) return {KeyAction::kChooseFolder, std::nullopt};
    if (const auto next = FocusAfter(key, mods, offered, focused)) return {KeyAction::kFocus, next};
    if (const auto pressed = PressedBy(key, mods, offered, focused)) return {KeyAction::kPress, pressed};
    return {};
}

WindowModel::WindowModel(platform::Os& os, Shell& shell)
    : os_(os), shell_(shell), message_(LineText(text::kDesignMessage.str())) {}

void WindowModel::Say(const std::string& text, MessageLook look) {
    ++messageSets_;
    // Whatever is said now is no longer the tick's "not found": a tick leaves it.
    notFoundShown_ = false;
    // Nor what the last text offered: the one who sets this one offers anew.
    OfferWine(false);
    std::string shown = LineText(text);
    if (shown == message_ && look == look_) {
        Blink();
        return;
    }
    message_ = std::move(shown);
    look_ = look;
    blanked_ = false;
    shell_.MessageChanged();
}

void WindowModel::SetMessage(const std::string& text) {
    const MessageLook look = LookOfLogicMessage(text);
    // What a click's launch says; the tick and the opening have no log to point to.
    Say(pressing_ ? WithLogPlace(text, look) : text, look);
}

std::string WindowModel::WithLogPlace(const std::string& text, MessageLook look) {
    if (look != MessageLook::kRefusal) return text;
    const std::string log = os_.LogFile();
    if (log.empty() || !os_.FileExists(log)) return text;
    return text + "\r\n" + text::Fill(text::kSeeTheLog, {os_.ToUtf8(log)});
}

void WindowModel::Blink() {
    blanked_ = true;
    shell_.StartBlink();
}

void WindowModel::EndBlink() { blanked_ = false; }

void WindowModel::OfferWine(bool offered) {
    if (offersWine_ == offered) return;
    offersWine_ = offered;
    shell_.OfferWine(offered);
}

template <class Work>
void WindowModel::Guard(Work&& work, const std::optional<std::string>& relaunch) {
    try {
        work();
    } catch (const std::exception& error) {
        shell_.ShowStopped(OutcomeOf(error), relaunch);
    } catch (...) {
        // Work runs inside the toolkit's callbacks, which nothing may cross:
        // anything else raised is shown as an unknown error.
        shell_.ShowStopped(OutcomeOf(Error(kUnknownError)), relaunch);
    }
}

void WindowModel::Open() {
    // Refused while seeding: started again as administrator, with no arguments, it opens its window.
    Guard(
        [&] {
            SetMessage(text::kGreeting);
            seeded_ = SeedSettings(os_);
            startNotes_ = StartNotes(os_, seeded_);
            if (!startNotes_.empty()) Say(startNotes_, MessageLook::kNote);
            // A game in a Proton prefix needs a Wine of the player's choice.
            if (seeded_.proton) OfferWine(true);
        },
        std::string());
}

void WindowModel::Press(Button button) {
    const std::string_view code = kEditions[static_cast<size_t>(Index(button))].code;
    const std::string relaunch = LaunchArguments(code);
    const std::string before = message_;
    const int sets = messageSets_;
    pressing_ = true;
    Guard(
        [&] {
            const LaunchOutcome outcome = LaunchEdition(os_, *this, code, shell_.OfferedNow());
            if (outcome.wineWanted) OfferWine(true);
            shell_.ShowStopped(outcome, relaunch);
        },
        relaunch);
    pressing_ = false;
    // A refusal said again (the greeting set in between was never drawn) looks new.
    if (messageSets_ > sets && message_ == before && !blanked_) Blink();
}

void WindowModel::Run(MenuAction action) {
    switch (action) {
        case MenuAction::ChooseFolder: ChooseFolder(); break;
        case MenuAction::OpenFolder: OpenFolder(); break;
        case MenuAction::OpenLog: OpenLog(); break;
        case MenuAction::ChooseWine: ChooseWine(); break;
    }
}

void WindowModel::ChooseFolder() {
    if (!folders_) return;
    Guard([&] {
        // Chosen or cancelled, the focus is put where the rule says, now and
        // once the next tick has shown the editions of a folder taken.
        struct FocusAfter {
            WindowModel& model;
            ~FocusAfter() {
                model.focusAfterPicker_ = true;
                model.shell_.FocusOn(FocusAfterPicker(model.shell_.OfferedNow()));
            }
        } focus{*this};
        const std::optional<FolderChoice> choice = PickGameFolder(os_, *folders_);
        if (!choice) return;
        // The editions appear at the next tick, under this message; a refusal
        // stays over the folder button.
        Say(choice->message, choice->accepted ? MessageLook::kNote : MessageLook::kRefusal);
    });
}

void WindowModel::OpenFolder() {
    if (!folders_) return;
    Guard([&] {
        if (const std::string failed = ShowGameFolder(os_, *folders_); !failed.empty()) SetMessage(failed);
    });
}

void WindowModel::ChooseWine() {
    if (!folders_) return;
    Guard([&] {
        // As after the folder picker: the focus where the rule says, not
        // lost with the Wine's button once a Wine is taken.
        struct FocusAfter {
            WindowModel& model;
            ~FocusAfter() { model.shell_.FocusOn(FocusAfterPicker(model.shell_.OfferedNow())); }
        } focus{*this};
        const std::optional<WineChoice> choice = PickGameWine(os_, *folders_);
        if (!choice) return;
        // Nothing is started: the player chooses the edition again. Refused,
        // the offer stands for another try.
        Say(choice->message, choice->accepted ? MessageLook::kNote : MessageLook::kRefusal);
        if (!choice->accepted) OfferWine(true);
    });
}

void WindowModel::OpenLog() {
    if (!folders_) return;
    Guard([&] { ShowLog(os_, *folders_); });
}

void WindowModel::SayStoppedLaunch(const DirectLaunch& launch) {
    if (!launch.message) return;
    const MessageLook look = LookOfLogicMessage(*launch.message);
    const std::string text = WithStartNotes(WithLogPlace(*launch.message, look), startNotes_);
    // Said already before the window showed: the same text again would blink.
    if (LineText(text) != message_ || look != look_) Say(text, look);
}

void WindowModel::ShowStoppedLaunch(const DirectLaunch& launch) {
    SayStoppedLaunch(launch);
    if (launch.outcome.wineWanted) OfferWine(true);
    shell_.ShowStopped(launch.outcome, LaunchArguments(launch.code));
}

void WindowModel::Tick() noexcept {
    // A tick that fails leaves the buttons as they are; the next one reads again.
    try {
        // One reading of the settings for the whole tick.
        SettingsSnapshot reading(os_);
        ForwardingOs settings(os_, reading);
        const Offered offered = OfferedEditions(settings);
        for (int i = 0; i < kButtonCount; ++i) shell_.ShowEdition(static_cast<Button>(i), offered[static_cast<size_t>(i)]);
        const bool none = offered == Offered{};
        shell_.ShowChooseFolder(none);
        if (std::exchange(focusAfterPicker_, false)) shell_.FocusOn(FocusAfterPicker(offered));
        // An offered edition means the folder is there: looked for only while none is.
        shell_.EnableOpenFolder(!none || !GameFolderToOpen(settings).empty());
        // Over the greeting only, never over what a click or a start had to
        // say. Made only where it is compared: most ticks don't.
        const auto greeting = [] { return LineText(text::kGreeting.str()); };
        if (none && (notFoundShown_ || message_ == greeting())) {
            const std::string notFound = LineText(GameNotFound(settings, seeded_));
            // What keeps any edition from starting: said as a refusal.
            if (notFound != message_) Say(notFound, MessageLook::kRefusal);
            notFoundShown_ = true;
        } else if (!none && notFoundShown_) {
            notFoundShown_ = false;
            if (const std::string said = greeting(); message_ != said) SetMessage(said);
        }
        // The first tick, which shows the buttons, also describes them.
        if (activeData_.Tick(settings, offered) || !described_) {
            described_ = true;
            shell_.ShowActive(activeData_.Active());
        }
    } catch (...) {
        // Ten times a second from the toolkit's timer: nothing may cross
        // into it, and no box may open so often. The next tick reads again.
    }
}

}  // namespace qs::ui
