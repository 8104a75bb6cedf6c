// The window's buttons, their pictures, its menu, tooltips and error box.
#include <windows.h>
#include <commctrl.h>

#include "error_box.h"
#include "accessible_description.h"
#include "form_style.h"
#include "main.h"
#include "message_font.h"
#include "message_line.h"
#include "picture.h"
#include "picture_button.h"
#include "resource_ids.h"
#include "scale.h"
#include "texts.h"
#include "windows_api.h"

namespace {

namespace ui = qs::ui;
namespace win32 = qs::win32;
using qs::platform::win32::WideFromUtf8;
using ui::Button;

// The system menu's own items: below 0xF000, low four bits clear; one a menu action.
constexpr UINT kFirstMenuCommand = 0x0100;
constexpr UINT kMenuCommandStep = 0x0010;
constexpr int kPictureIds[ui::kButtonCount] = {IDB_KEL, IDB_DRU, IDB_PAV};
constexpr int kPicture2xIds[ui::kButtonCount] = {IDB_KEL_2X, IDB_DRU_2X, IDB_PAV_2X};

UINT MenuCommand(ui::MenuAction action) {
    const auto menu = ui::WindowMenu();
    for (size_t i = 0; i < menu.size(); ++i)
        if (menu[i].action == action) return kFirstMenuCommand + static_cast<UINT>(i) * kMenuCommandStep;
    return 0;
}

SIZE PictureSize(HBITMAP picture) {
    BITMAP b{};
    if (!picture || !GetObjectW(picture, sizeof b, &b)) return {0, 0};
    return {b.bmWidth, b.bmHeight};
}

bool Shown(HWND control) { return control && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE); }

}  // namespace

void TFormMain::CreateControls() {
    // Created in tab order, which is also their order on screen: Kel, Dru, Pav.
    HWND* named[ui::kButtonCount] = {&ButtonKel, &ButtonDru, &ButtonPav};
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const ui::Rect b = ui::Scaled(ui::kButtonRects[i], dpi_);
        *named[i] = win32::CreatePictureButton(handle_, win32::kFirstButtonId + i, instance_, b.left, b.top,
                                               b.width, b.height, WideFromUtf8(ui::kButtonTooltips[i]));
    }
    // The default button while it is shown: its text is also its name for screen readers.
    const ui::Rect c = ui::Scaled(ui::kChooseFolderRect, dpi_);
    ButtonChooseFolder = CreateWindowExW(0, L"BUTTON", WideFromUtf8(qs::text::kChooseGameFolder.str()).c_str(),
                                         WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, c.left, c.top, c.width, c.height,
                                         handle_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(win32::kChooseFolderId)),
                                         instance_, nullptr);
    buttonFont_.Reset(win32::MessageFont(dpi_, FW_NORMAL));
    SendMessageW(ButtonChooseFolder, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_.get()), FALSE);
    shellFolders_.SetOwner(handle_);
    // As small Win32 tools do: the window's own menu holds the rest.
    const HMENU menu = GetSystemMenu(handle_, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (const ui::MenuItem& item : ui::WindowMenu()) {
        std::wstring text = WideFromUtf8(item.keyed);
        if (!item.shortcut.empty()) text += L"\t" + WideFromUtf8(item.shortcut);
        AppendMenuW(menu, MF_STRING, MenuCommand(item.action), text.c_str());
    }
}

std::optional<ui::MenuAction> TFormMain::MenuActionOf(WPARAM command) const {
    for (const ui::MenuItem& item : ui::WindowMenu())
        if ((command & 0xFFF0) == MenuCommand(item.action)) return item.action;
    return std::nullopt;
}

void TFormMain::CreateTips() {
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr,
                               instance_, nullptr);
    // Wide enough for the lines of the buttons' tooltips; wider lines wrap.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 600);
    auto addTip = [&](HWND control, const std::string& utf8) {
        std::wstring text = win32::MessageLineText(utf8);
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle_;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = text.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    addTip(LMess, messageTip_);
    // What a click on each does comes with ShowActive, right after.
    for (int i = 0; i < ui::kButtonCount; ++i) addTip(ButtonOf(static_cast<Button>(i)), std::string());
}

void TFormMain::SetTip(HWND control, const std::string& utf8) {
    if (!tooltip_ || !control) return;
    std::wstring text = win32::MessageLineText(utf8);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TFormMain::OnSetCursor(HWND window, UINT hitTest) {
    if (!ButtonFor(window) || hitTest != HTCLIENT) return false;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return true;
}

void TFormMain::DrawButton(const DRAWITEMSTRUCT& item, Button button) {
    const auto i = static_cast<size_t>(ui::Index(button));
    HBITMAP shown = scaledPictures_[i]                                   ? scaledPictures_[i].get()
                    : ui::PictureScale(dpi_) == 2 && pictures2x_[i] ? pictures2x_[i].get()
                                                                     : Picture(i);
    win32::DrawPictureButton(item, shown, dpi_, active_ == button,
                             ui::DrawnAsDefault(button, OfferedNow(), FocusedButton()));
}

void TFormMain::MakePictures() {
    const SIZE wanted{ui::Scaled(ui::kPictureWidth, dpi_), ui::Scaled(ui::kPictureHeight, dpi_)};
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const auto n = static_cast<size_t>(i);
        if (ui::PictureScale(dpi_) == 2 && !pictures2x_[n])
            pictures2x_[n].Reset(win32::LoadPngPicture(instance_, kPicture2xIds[i]));
        // The drawing nearest the density; the 96-dpi one where the larger can't be read.
        HBITMAP nearest = ui::PictureScale(dpi_) == 2 && pictures2x_[n] ? pictures2x_[n].get() : Picture(n);
        scaledPictures_[n].Reset();
        const SIZE has = PictureSize(nearest);
        if (nearest && (has.cx != wanted.cx || has.cy != wanted.cy))
            scaledPictures_[n].Reset(win32::ScaledPicture(nearest, wanted.cx, wanted.cy));
    }
}

HBITMAP TFormMain::Picture(size_t i) {
    // Tried once: a picture that can't be read is drawn black, as it always was.
    if (!picturesTried_[i]) {
        picturesTried_[i] = true;
        pictures_[i].Reset(static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(kPictureIds[i]), IMAGE_BITMAP,
                                                           0, 0, LR_CREATEDIBSECTION)));
    }
    return pictures_[i].get();
}

HWND TFormMain::ButtonOf(Button button) const {
    switch (button) {
        case Button::Kel: return ButtonKel;
        case Button::Dru: return ButtonDru;
        case Button::Pav: return ButtonPav;
    }
    return nullptr;
}

std::optional<Button> TFormMain::ButtonFor(HWND window) const {
    if (!window) return std::nullopt;
    for (int i = 0; i < ui::kButtonCount; ++i)
        if (ButtonOf(static_cast<Button>(i)) == window) return static_cast<Button>(i);
    return std::nullopt;
}

qs::Offered TFormMain::OfferedNow() const {
    qs::Offered offered{};
    // The button's own flag: the window may be hidden or minimised.
    for (int i = 0; i < ui::kButtonCount; ++i) offered[static_cast<size_t>(i)] = Shown(ButtonOf(static_cast<Button>(i)));
    return offered;
}

void TFormMain::ShowEdition(Button button, bool shown) {
    const HWND window = ButtonOf(button);
    if (!window || Shown(window) == shown) return;
    if (!shown) TakeFocusFrom(window);
    ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
    // Dru's default look depends on which buttons are shown.
    InvalidateRect(ButtonDru, nullptr, FALSE);
}

void TFormMain::ShowChooseFolder(bool shown) {
    if (Shown(ButtonChooseFolder) == shown) return;
    if (!shown) TakeFocusFrom(ButtonChooseFolder);
    ShowWindow(ButtonChooseFolder, shown ? SW_SHOWNA : SW_HIDE);
    if (shown && GetActiveWindow() == handle_) SetFocus(ButtonChooseFolder);
}

void TFormMain::EnableOpenFolder(bool enabled) {
    EnableMenuItem(GetSystemMenu(handle_, FALSE), MenuCommand(ui::MenuAction::OpenFolder),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void TFormMain::ShowActive(std::optional<Button> active) {
    active_ = active;
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        const bool is = active == b;
        SetTip(ButtonOf(b), ui::ButtonTooltip(b, is));
        win32::SetAccessibleDescription(ButtonOf(b), ui::ButtonDescription(b, is));
        InvalidateRect(ButtonOf(b), nullptr, FALSE);
    }
}

void TFormMain::ShowStopped(const qs::LaunchOutcome& outcome, const std::optional<std::string>& relaunch) {
    if (relaunch && outcome.RefusedForRights()) {
        // The offer shows the refusal itself: No leaves things as after the plain box.
        const std::wstring refusal = outcome.error ? WideFromUtf8(ui::ErrorBoxText(outcome.error->what())) : message_;
        switch (win32::OfferElevation(handle_, rights_, refusal, *relaunch)) {
            case win32::Elevation::kStarted: RequestQuit(); return;
            case win32::Elevation::kDeclined: return;
            case win32::Elevation::kNotOffered: break;  // already administrator: shown as it is
        }
    }
    if (outcome.error) win32::ShowErrorBox(handle_, outcome.error->what());
}

void TFormMain::RequestQuit() {
    quitRequested_ = true;
    PostQuitMessage(0);
}

void TFormMain::WhileWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&msg);
}
