#include "window_logic.h"

#include "active_edition.h"
#include "settings.h"
#include "stale_data_note.h"
#include "text.h"
#include "texts.h"

namespace qs::ui {

Offered OfferedEditions(platform::Os& os) {
    Offered offered{};
    const std::string game = GameFolder(os);
    if (game.empty()) return offered;
    for (size_t i = 0; i < kEditions.size(); ++i)
        offered[i] = os.FileExists(game + std::string(kEditions[i].executable));
    return offered;
}

std::string ButtonTooltip(Button button, bool active) {
    const std::string code(kEditions[static_cast<size_t>(Index(button))].code);
    return std::string(kButtonTooltips[Index(button)]) + "\n" +
           text::Fill(active ? text::kClickStarts : text::kClickSwitches, {code});
}

std::string ButtonDescription(Button button, bool active) {
    // What a click does, which for the active edition already says that its data is "Data".
    const std::string code(kEditions[static_cast<size_t>(Index(button))].code);
    return text::Fill(active ? text::kClickStarts : text::kClickSwitches, {code});
}

namespace {

void AddLine(std::string& text, const std::string& line) {
    if (!line.empty()) text += (text.empty() ? "" : "\r\n") + line;
}

}  // namespace

std::string GameNotFound(platform::Os& os, const SeedReport& seeded) {
    platform::WineHost* const host = os.Wine();
    std::string said = host && host->RunsAsRoot() ? text::kRunningAsRoot.str() : std::string();
    const std::string game = GameFolder(os);
    if (!game.empty()) {
        AddLine(said, text::Fill(text::kGameNotInFolder, {{}, os.ToUtf8(game)}));
    } else if (const std::string prefix = os.RegistryPlace(); prefix.empty() || !seeded.searched.empty()) {
        AddLine(said, text::kGameNotSet.str());
    } else {
        AddLine(said, text::Fill(text::kGameNotInWinePrefix, {{}, {}, os.ToUtf8(prefix)}));
    }
    if (!seeded.searched.empty() && !os.RegistryPlace().empty()) {
        std::vector<std::string> searched;
        for (const std::string& prefix : seeded.searched) searched.push_back(os.ToUtf8(prefix));
        AddLine(said, text::SearchedPrefixes(searched, seeded.managersHadNone));
    }
    return said;
}

std::string WineNote(platform::Os& os) {
    platform::WineHost* const host = os.Wine();
    const std::string game = GameFolder(os);
    if (!host || game.empty()) return {};
    for (const Edition& e : kEditions) {
        const std::string program = game + std::string(e.executable);
        if (os.FileExists(program)) return text::StartsWithWine(host->WineFor(program));
    }
    return {};
}

std::string StartNotes(platform::Os& os, const SeedReport& seeded) {
    // Nothing else was done: the notes of the file it could not read wait.
    if (!seeded.unreadable.empty()) return seeded.unreadable;
    std::string notes;
    // With no game to offer, the line's "not found" says it first.
    if (platform::WineHost* const host = os.Wine(); host && host->RunsAsRoot() && HoldsGame(os, GameFolder(os)))
        notes = text::kRunningAsRoot.str();
    if (!seeded.movedFrom.empty())
        AddLine(notes, text::Fill(text::kGameFoundAgain, {os.ToUtf8(seeded.movedFrom), os.ToUtf8(GameFolder(os))}));
    if (!seeded.prefix.empty()) {
        const std::string prefix = os.ToUtf8(seeded.prefix);
        AddLine(notes, seeded.proton ? text::GameInProton(prefix, os.ToUtf8(SettingsPath(os)), false)
                                     : text::Fill(text::kGameFoundInPrefix, {prefix}));
        // Found in a tool's prefix: the tool's Wine starts it, or the note says which does.
        if (const std::string wine = seeded.proton ? std::string() : WineNote(os); !wine.empty())
            AddLine(notes, wine);
    }
    AddLine(notes, TakeStaleDataNote(os));
    return notes;
}

std::string WithStartNotes(const std::string& message, const std::string& notes) {
    return notes.empty() ? message : message + "\r\n" + notes;
}

bool ActiveDataWatch::Tick(platform::Os& os, const Offered& offered) {
    if (offered_ == offered && --ticksToLook_ > 0) return false;
    offered_ = offered;
    ticksToLook_ = kActiveRecheckTicks;
    std::optional<Button> active;
    if (const auto index = ActiveEdition(os, offered)) active = static_cast<Button>(*index);
    if (active == active_) return false;
    active_ = active;
    return true;
}

namespace {

bool IsOffered(const Offered& offered, Button b) { return offered[static_cast<size_t>(Index(b))]; }

std::optional<Button> OfferedFocus(const Offered& offered, std::optional<Button> focused) {
    if (focused && IsOffered(offered, *focused)) return focused;
    return std::nullopt;
}

// The next shown button from `from` in steps of `step` (+1 or -1), wrapping;
// `from` itself comes last, so a lone shown button keeps the focus.
std::optional<Button> Step(const Offered& offered, int from, int step) {
    for (int n = 1; n <= kButtonCount; ++n) {
        const int i = ((from + step * n) % kButtonCount + kButtonCount) % kButtonCount;
        if (offered[static_cast<size_t>(i)]) return static_cast<Button>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Button> PressedBy(Key key, Modifiers mods, const Offered& offered,
                                std::optional<Button> focused) {
    const auto focus = OfferedFocus(offered, focused);
    switch (key) {
        case Key::Enter:
            if (mods.shift || mods.ctrl || mods.alt) return std::nullopt;
            if (focus) return focus;
            if (IsOffered(offered, Button::Dru)) return Button::Dru;
            return std::nullopt;
        case Key::Space:
            // Alt+Space belongs to the window's system menu.
            if (mods.alt) return std::nullopt;
            return focus;
        default:
            return std::nullopt;
    }
}

bool PicksFolder(Key key, Modifiers mods, const Offered& offered) {
    if (key == Key::LetterO) return mods.ctrl && !mods.alt && !mods.shift;
    return key == Key::Enter && !mods.shift && !mods.ctrl && !mods.alt && offered == Offered{};
}

std::optional<Button> FocusAfter(Key key, Modifiers mods, const Offered& offered,
                                 std::optional<Button> focused) {
    if (mods.ctrl || mods.alt) return std::nullopt;
    const auto focus = OfferedFocus(offered, focused);
    switch (key) {
        case Key::Tab:
            if (mods.shift) return Step(offered, focus ? Index(*focus) : kButtonCount, -1);
            return Step(offered, focus ? Index(*focus) : -1, +1);
        case Key::Right:
        case Key::Down:
            if (!focus) return std::nullopt;
            return Step(offered, Index(*focus), +1);
        case Key::Left:
        case Key::Up:
            if (!focus) return std::nullopt;
            return Step(offered, Index(*focus), -1);
        default:
            return std::nullopt;
    }
}

bool DrawnAsDefault(Button button, const Offered& offered, std::optional<Button> focused) {
    return button == Button::Dru && IsOffered(offered, Button::Dru) && !OfferedFocus(offered, focused);
}

std::optional<Button> FocusAfterPicker(const Offered& offered) {
    if (IsOffered(offered, Button::Dru)) return Button::Dru;
    return Step(offered, -1, +1);
}

std::optional<Button> FocusOnActivation(const Offered& offered, std::optional<Button> focused,
                                        std::optional<Button> remembered) {
    if (const auto focus = OfferedFocus(offered, focused)) return focus;
    if (const auto back = OfferedFocus(offered, remembered)) return back;
    return Step(offered, -1, +1);
}

namespace {

// The character at `at`; a byte that starts none stands for itself.
char32_t Decode(std::string_view s, size_t& at) {
    const auto byte = static_cast<unsigned char>(s[at]);
    return platform::NextUtf8(s, at).value_or(byte);
}

// Latin and Cyrillic capitals, the letters an executable's name is written in.
char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;               // Ё and the like
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;               // А..Я
    return c;
}

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;               // ё and the like
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;               // а..я
    return c;
}

}  // namespace

std::string ApplicationTitle(std::string_view executablePath) {
#ifdef _WIN32
    constexpr std::string_view kFolderEnds = "\\/:";
#else
    constexpr std::string_view kFolderEnds = "/";
#endif
    std::string_view name = executablePath;
    if (const size_t cut = name.find_last_of(kFolderEnds); cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    name = name.substr(0, name.find('.'));

    std::string title;
    size_t at = 0;
    if (at < name.size()) platform::AppendUtf8(title, ToUpper(Decode(name, at)));
    while (at < name.size()) platform::AppendUtf8(title, ToLower(Decode(name, at)));
    return title;
}

std::string ErrorBoxText(std::string_view errorText) {
    std::string text(errorText);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

LaunchOutcome OutcomeOf(const std::exception& error) {
    const auto* raised = dynamic_cast<const Error*>(&error);
    const bool rights = raised && raised->Why().accessDenied;
    // The launcher raises only refused writes; anything else is a fault of its own.
    return {.error = raised ? *raised : Error(error.what()),
            .refusal = rights ? Refusal::kRights : raised ? Refusal::kNotWritten : Refusal::kFault};
}

std::vector<std::string> MessageLines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace qs::ui
