// The message line: its text drawn to fit, told to screen readers, its tooltip.
#include <windows.h>
#include <commctrl.h>

#include "form_style.h"
#include "main.h"
#include "message_font.h"
#include "message_line.h"
#include "message_look.h"
#include "scale.h"
#include "texts.h"
#include "windows_api.h"

namespace {

namespace ui = qs::ui;
namespace win32 = qs::win32;
using qs::platform::win32::WideFromUtf8;

}  // namespace

void TFormMain::CreateMessageArea() {
    const ui::Rect m = ui::Scaled(ui::kMessageRect, dpi_);
    message_ = WideFromUtf8(model_.Message());
    LMess = win32::CreateMessageLine(handle_, win32::kMessageId, instance_, m.left, m.top, m.width, m.height,
                                     message_);
    fitted_ = message_;
    messageTip_ = qs::text::kMessageTooltip.str();
    messageFont_.Reset(win32::MessageFont(dpi_));
    SendMessageW(LMess, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont_.get()), FALSE);
}

void TFormMain::MessageChanged() {
    if (!LMess) return;
    message_ = WideFromUtf8(model_.Message());
    // The whole text is the line's name for screen readers.
    SetWindowTextW(LMess, message_.c_str());
    DrawMessage();
    // Screen readers read the new text out; a refusal or failure as an alert.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, LMess, OBJID_CLIENT, CHILDID_SELF);
    if (model_.Refusal()) NotifyWinEvent(EVENT_SYSTEM_ALERT, LMess, OBJID_CLIENT, CHILDID_SELF);
}

void TFormMain::DrawMessage() {
    if (!LMess) return;
    KillTimer(handle_, win32::kBlinkTimerId);
    const ui::MessageLayout layout =
        win32::LaidOutMessage(LMess, messageFont_.get(), model_.Message(), ui::Scaled(ui::kMessageRect, dpi_).width,
                              ui::Scaled(ui::kMessageRect, dpi_).height, MostMessageHeight());
    std::string lines;
    for (size_t i = 0; i < layout.lines.size(); ++i) lines += (i > 0 ? "\r\n" : "") + layout.lines[i];
    fitted_ = WideFromUtf8(lines);
    messageTip_ = layout.shortened ? model_.Message() : qs::text::kMessageTooltip.str();
    SetTip(LMess, messageTip_);
    FitMessageArea(layout.height);
    InvalidateRect(LMess, nullptr, FALSE);
}

void TFormMain::StartBlink() {
    if (!LMess) return;
    InvalidateRect(LMess, nullptr, FALSE);
    SetTimer(handle_, win32::kBlinkTimerId, ui::kBlinkMs, nullptr);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, LMess, OBJID_CLIENT, CHILDID_SELF);
    // A refusal said again is heard again.
    if (model_.Refusal()) NotifyWinEvent(EVENT_SYSTEM_ALERT, LMess, OBJID_CLIENT, CHILDID_SELF);
}

void TFormMain::DrawMessageArea(const DRAWITEMSTRUCT& item) {
    win32::DrawMessageLine(item, messageFont_.get(), model_.Blanked() ? std::wstring() : fitted_,
                           ui::InkOf(model_.Look()));
}

bool TFormMain::OnNotify(const NMHDR& note) {
    if (!tooltip_ || note.hwndFrom != tooltip_ || note.code != TTN_SHOW || note.idFrom != reinterpret_cast<UINT_PTR>(LMess))
        return false;
    RECT line{};
    GetWindowRect(LMess, &line);
    SetWindowPos(tooltip_, nullptr, line.left, line.bottom + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}
