// The window's keys, and where the focus goes.
#include "main.h"
#include "message_line.h"

namespace {

namespace ui = qs::ui;
using ui::Button;

std::optional<ui::Key> KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN: return ui::Key::Enter;
        case VK_ESCAPE: return ui::Key::Escape;
        case VK_TAB: return ui::Key::Tab;
        case VK_LEFT: return ui::Key::Left;
        case VK_RIGHT: return ui::Key::Right;
        case VK_UP: return ui::Key::Up;
        case VK_DOWN: return ui::Key::Down;
        case 'O': return ui::Key::LetterO;
        default: return std::nullopt;
    }
}

}  // namespace

bool TFormMain::HandleKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.hwnd != handle_ && !IsChild(handle_, msg.hwnd)) return false;
    const ui::Modifiers mods{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                             msg.message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0};
    // Ctrl+C (and Ctrl+Insert): the message line's whole text, not what is cut to fit.
    if ((msg.wParam == 'C' || msg.wParam == VK_INSERT) && mods.ctrl && !mods.alt && !mods.shift) {
        qs::win32::CopyText(handle_, message_);
        return true;
    }
    const auto key = KeyOf(msg.wParam);
    if (!key) return false;
    const ui::KeyAction action = ui::ActionOfKey(*key, mods, OfferedNow(), FocusedButton());
    switch (action.kind) {
        case ui::KeyAction::kChooseFolder: model_.ChooseFolder(); return true;
        case ui::KeyAction::kPress: model_.Press(*action.button); return true;
        case ui::KeyAction::kFocus: SetFocus(ButtonOf(*action.button)); return true;
        case ui::KeyAction::kNothing: break;
    }
    // Ctrl+O is the window's only letter.
    if (*key == ui::Key::LetterO) return false;
    // Taken whatever the modifiers: the dialog manager would press something for any Enter.
    if (*key == ui::Key::Enter) return true;
    return !mods.alt;  // Alt with Escape, Tab or arrows belongs to Windows
}

void TFormMain::FocusOnActivation() {
    if (IsIconic(handle_)) return;
    if (const auto button = ui::FocusOnActivation(OfferedNow(), FocusedButton(), ButtonFor(savedFocus_))) {
        if (GetFocus() != ButtonOf(*button)) SetFocus(ButtonOf(*button));
    } else if (GetWindowLongPtrW(ButtonChooseFolder, GWL_STYLE) & WS_VISIBLE) {
        if (GetFocus() != ButtonChooseFolder) SetFocus(ButtonChooseFolder);
    } else if (GetFocus() != handle_) {
        SetFocus(handle_);  // keys still reach the window, for Enter and Tab
    }
}

void TFormMain::OnActivate(UINT state) {
    // Remembered as a dialog box does, to be given back on reactivation.
    if (state == WA_INACTIVE) {
        const HWND focus = GetFocus();
        savedFocus_ = ButtonFor(focus) ? focus : nullptr;
    }
}

void TFormMain::OnSetFocus() {
    if (!movingFocus_) FocusOnActivation();
}

std::optional<Button> TFormMain::FocusedButton() const { return ButtonFor(GetFocus()); }

void TFormMain::FocusOn(std::optional<Button> button) {
    const HWND target = button ? ButtonOf(*button) : ButtonChooseFolder;
    if (!target || !(GetWindowLongPtrW(target, GWL_STYLE) & WS_VISIBLE)) return;
    // Given back as it is when the window is activated again.
    if (button) savedFocus_ = target;
    // Only within the active window: SetFocus would activate an inactive one.
    if (GetActiveWindow() == handle_ && GetFocus() != target) SetFocus(target);
}

void TFormMain::TakeFocusFrom(HWND control) {
    if (GetFocus() != control) return;
    movingFocus_ = true;
    SetFocus(handle_);
    movingFocus_ = false;
}
