// Enter, Escape, Tab and the arrows, and where the focus goes.
#include <QKeyEvent>

#include "main.h"

namespace ui = qs::ui;
using ui::Button;

namespace {

std::optional<ui::Key> KeyOf(const QKeyEvent* key, ui::Modifiers& mods) {
    const Qt::KeyboardModifiers m = key->modifiers();
    mods = {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return ui::Key::Enter;  // main and keypad
        case Qt::Key_Escape: return ui::Key::Escape;
        case Qt::Key_Tab: return ui::Key::Tab;
        case Qt::Key_Backtab: mods.shift = true; return ui::Key::Tab;
        case Qt::Key_Left: return ui::Key::Left;
        case Qt::Key_Right: return ui::Key::Right;
        case Qt::Key_Up: return ui::Key::Up;
        case Qt::Key_Down: return ui::Key::Down;
        default: return std::nullopt;  // Space and the rest: the button's own handling
    }
}

}  // namespace

std::optional<Button> TFormMain::FocusedButton() const {
    for (Button b : {Button::Kel, Button::Dru, Button::Pav})
        if (ButtonOf(b)->hasFocus()) return b;
    return std::nullopt;
}

// Wherever the focus is. Qt gives default buttons to dialogs only, and its
// arrow handling would leave the buttons.
bool TFormMain::HandleKey(QKeyEvent* key) {
    if (key->matches(QKeySequence::Copy)) {
        CopyMessage();
        return true;
    }
    // The window's menu from the keyboard, as a right click opens it.
    if (key->key() == Qt::Key_Menu ||
        (key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier)) {
        if (!key->isAutoRepeat()) OpenMenu();
        return true;
    }
    ui::Modifiers mods;
    const auto k = KeyOf(key, mods);
    if (!k) return false;
    const ui::KeyAction action = ui::ActionOfKey(*k, mods, OfferedNow(), FocusedButton());
    switch (action.kind) {
        case ui::KeyAction::kChooseFolder:
            if (!key->isAutoRepeat()) model_.ChooseFolder();
            break;
        case ui::KeyAction::kFocus:
            ButtonOf(*action.button)
                ->setFocus(*k == ui::Key::Tab ? (mods.shift ? Qt::BacktabFocusReason : Qt::TabFocusReason)
                                               : Qt::OtherFocusReason);
            break;
        case ui::KeyAction::kPress:
            if (!key->isAutoRepeat()) ButtonOf(*action.button)->click();
            break;
        case ui::KeyAction::kNothing:
            break;
    }
    return true;
}

void TFormMain::FocusOn(std::optional<Button> button) {
    QWidget* target = button ? static_cast<QWidget*>(ButtonOf(*button)) : ButtonChooseFolder;
    if (target->isHidden()) return;
    // Given back as it is when the window is activated again (the picker's
    // dialog leaving it inactive until the window manager says otherwise).
    if (button) rememberedFocus_ = button;
    target->setFocus(Qt::OtherFocusReason);
    UpdateDefaultLook();
}

void TFormMain::UpdateDefaultLook() {
    if (!ButtonDru) return;
    ButtonDru->SetDefaultLook(ui::DrawnAsDefault(Button::Dru, OfferedNow(), FocusedButton()));
}

void TFormMain::OnActivation() {
    // Qt gives the window's own remembered focus widget its focus back
    // only after this event, and keeps that widget through hides and
    // shows while inactive: the shared rule decides, and Qt then
    // restores the button chosen here.
    if (const auto focus = ui::FocusOnActivation(OfferedNow(), FocusedButton(), rememberedFocus_);
        focus && focus != FocusedButton())
        ButtonOf(*focus)->setFocus(Qt::ActiveWindowFocusReason);
}
