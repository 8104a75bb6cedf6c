#include "main.h"

#include <commctrl.h>

#include <exception>

#include "command_line.h"
#include "elevation.h"
#include "error.h"
#include "error_box.h"
#include "game_folder_choice.h"
#include "launch.h"
#include "accessible_description.h"
#include "dpi.h"
#include "message_font.h"
#include "message_line.h"
#include "message_look.h"
#include "picture.h"
#include "picture_button.h"
#include "resource_ids.h"
#include "scale.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "texts.h"
#include "win32/wide_text.h"
#include "window_place.h"

namespace {

using qs::ui::Button;
namespace ui = qs::ui;
namespace win32 = qs::win32;
using qs::platform::win32::WideFromUtf8;

constexpr wchar_t kClassName[] = L"TFormMain";
// Clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape.
constexpr int kMessageId = 10;
constexpr int kFirstButtonId = 100;
constexpr int kChooseFolderId = 200;
// The system menu's own items: below 0xF000, low four bits clear.
constexpr UINT kMenuChooseFolder = 0x0100;
constexpr UINT kMenuOpenFolder = 0x0110;
constexpr UINT_PTR kTimerId = 1;
constexpr UINT_PTR kBlinkTimerId = 2;
constexpr int kPictureIds[ui::kButtonCount] = {IDB_KEL, IDB_DRU, IDB_PAV};
constexpr int kPicture2xIds[ui::kButtonCount] = {IDB_KEL_2X, IDB_DRU_2X, IDB_PAV_2X};
// Resizable, minimisable, never maximised by its own button.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;

SIZE PictureSize(HBITMAP picture) {
    BITMAP b{};
    if (!picture || !GetObjectW(picture, sizeof b, &b)) return {0, 0};
    return {b.bmWidth, b.bmHeight};
}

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

TFormMain::TFormMain(qs::platform::Os& os, qs::win32::Rights& rights) : os_(os), rights_(rights) {}

TFormMain::~TFormMain() {
    destroying_ = true;
    if (handle_) DestroyWindow(handle_);
    if (messageFont_) DeleteObject(messageFont_);
    if (buttonFont_) DeleteObject(buttonFont_);
    for (const auto* set : {&pictures_, &pictures2x_, &scaledPictures_})
        for (HBITMAP picture : *set)
            if (picture) DeleteObject(picture);
    for (HICON icon : {smallIcon_, bigIcon_})
        if (icon) DestroyIcon(icon);
}

bool TFormMain::Create(HINSTANCE instance) {
    instance_ = instance;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance, kClassName, &existing)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), 0));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        const ui::Rgb ground = ui::kBackground;
        wc.hbrBackground = CreateSolidBrush(RGB(ground.r, ground.g, ground.b));  // lives with the class
        wc.lpszClassName = kClassName;
        if (!RegisterClassExW(&wc)) return false;
    }

    // Created at its 96-dpi place and size; once it knows its monitor's
    // density (OnCreate) it takes the size that density gives it.
    const ui::Rect& r = ui::kWindowRect;
    CreateWindowExW(0, kClassName, WideFromUtf8(ui::kCaption).c_str(), kStyle, r.left, r.top, r.width, r.height,
                    nullptr, nullptr, instance, this);
    return handle_ != nullptr;
}

void TFormMain::Show(int showCommand) {
    ShowWindow(handle_, showCommand);
    UpdateWindow(handle_);
}

void TFormMain::Deliver(MSG& msg) {
    if (handle_ && HandleKey(msg)) return;
    // The window has no mnemonics: characters go straight to their window,
    // where the dialog manager would look for one and beep.
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (handle_ && !character && IsDialogMessageW(handle_, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

qs::Offered TFormMain::OfferedNow() const {
    qs::Offered offered{};
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const HWND button = ButtonOf(static_cast<Button>(i));
        // The button's own flag: the window may be hidden or minimised.
        offered[static_cast<size_t>(i)] = button && (GetWindowLongPtrW(button, GWL_STYLE) & WS_VISIBLE);
    }
    return offered;
}

void TFormMain::SetMessage(const std::string& text) {
    ++messageSets_;
    // Whatever is said now is no longer the tick's "not found": a tick leaves it.
    notFoundShown_ = false;
    std::wstring shown = win32::MessageLineText(text);
    if (shown == message_) {
        Blink();
        return;
    }
    message_ = std::move(shown);
    if (!LMess) return;
    // The whole text is the line's name for screen readers.
    SetWindowTextW(LMess, message_.c_str());
    DrawMessage();
    // Screen readers read the new text out; a refusal or failure as an alert.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, LMess, OBJID_CLIENT, CHILDID_SELF);
    if (ui::IsTrouble(text)) NotifyWinEvent(EVENT_SYSTEM_ALERT, LMess, OBJID_CLIENT, CHILDID_SELF);
}

void TFormMain::DrawMessage() {
    if (!LMess) return;
    blanked_ = false;
    KillTimer(handle_, kBlinkTimerId);
    bool cut = false;
    fitted_ = win32::FittedMessage(LMess, messageFont_, message_, &cut);
    messageTip_ = cut ? qs::platform::win32::Utf8FromWide(message_) : qs::text::kMessageTooltip.str();
    SetTip(LMess, messageTip_);
    InvalidateRect(LMess, nullptr, FALSE);
}

void TFormMain::Blink() {
    if (!LMess) return;
    blanked_ = true;
    InvalidateRect(LMess, nullptr, FALSE);
    SetTimer(handle_, kBlinkTimerId, ui::kBlinkMs, nullptr);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, LMess, OBJID_CLIENT, CHILDID_SELF);
}

void TFormMain::ShowActive(std::optional<Button> active) {
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        const bool is = active == b;
        SetTip(ButtonOf(b), ui::ButtonTooltip(b, is));
        win32::SetAccessibleDescription(ButtonOf(b), ui::ButtonDescription(b, is));
        InvalidateRect(ButtonOf(b), nullptr, FALSE);
    }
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

void TFormMain::RequestQuit() {
    quitRequested_ = true;
    PostQuitMessage(0);
}

// ---- Handlers ----

void TFormMain::OnOpen() {
    // Refused while seeding: started again as administrator, with no arguments, it opens its window.
    Guard(
        [&] {
            SetMessage(qs::text::kGreeting);
            const qs::SeedReport seeded = qs::SeedSettings(os_);
            startNotes_ = ui::StartNotes(os_, seeded);
            if (!startNotes_.empty()) SetMessage(startNotes_);
        },
        std::string());
}

void TFormMain::ButtonKelClick() { Press(Button::Kel); }
void TFormMain::ButtonDruClick() { Press(Button::Dru); }
void TFormMain::ButtonPavClick() { Press(Button::Pav); }

void TFormMain::Press(Button button) {
    const std::string_view code = qs::kEditions[static_cast<size_t>(ui::Index(button))].code;
    const std::string relaunch = ui::LaunchArguments(code);
    const std::wstring before = message_;
    const int sets = messageSets_;
    Guard([&] { ShowStopped(qs::LaunchEdition(os_, *this, code, OfferedNow()), relaunch); }, relaunch);
    // A refusal said again (the greeting set in between was never drawn) looks new.
    if (messageSets_ > sets && message_ == before && !blanked_) Blink();
}

void TFormMain::ChooseFolder() {
    Guard([&] {
        const std::optional<qs::FolderChoice> choice = ui::PickGameFolder(os_, *folders_);
        if (!choice) return;
        // The editions appear at the next tick, under this message; a refusal
        // stays over the folder button.
        SetMessage(choice->message);
    });
}

void TFormMain::OpenFolder() {
    Guard([&] {
        ui::ShowGameFolder(os_, *folders_);
    });
}

void TFormMain::ShowStoppedLaunch(const ui::DirectLaunch& launch) {
    if (launch.message) SetMessage(ui::WithStartNotes(*launch.message, startNotes_));
    ShowStopped(launch.outcome, ui::LaunchArguments(launch.code));
}

void TFormMain::TimerRefresh() noexcept {
    // A tick that fails leaves the buttons as they are; the next one reads again.
    try {
        // Made at the first tick, after the window is drawn: nothing can be
        // hovered before, and a start that needs none draws sooner.
        if (!tooltip_) CreateTips();
        // The pad too, from the first tick on.
        pad_.Start(handle_, [this] { return FocusedButton().has_value(); });
        // One reading of the settings for the whole tick.
        qs::SettingsSnapshot settings(os_);
        const qs::Offered offered = ui::OfferedEditions(settings);
        for (int i = 0; i < ui::kButtonCount; ++i) SetOffered(static_cast<Button>(i), offered[static_cast<size_t>(i)]);
        const bool none = offered == qs::Offered{};
        if (((GetWindowLongPtrW(ButtonChooseFolder, GWL_STYLE) & WS_VISIBLE) != 0) != none) {
            if (!none && GetFocus() == ButtonChooseFolder) {
                // Hidden with the focus: the window holds it, as for an edition's button.
                movingFocus_ = true;
                SetFocus(handle_);
                movingFocus_ = false;
            }
            ShowWindow(ButtonChooseFolder, none ? SW_SHOWNA : SW_HIDE);
            if (none && GetActiveWindow() == handle_) SetFocus(ButtonChooseFolder);
        }
        // An offered edition means the folder is there: looked for only while none is.
        EnableMenuItem(GetSystemMenu(handle_, FALSE), kMenuOpenFolder,
                       MF_BYCOMMAND | (!none || !qs::GameFolderToOpen(settings).empty() ? MF_ENABLED : MF_GRAYED));
        // Over the greeting only, never over what a click or a start had to say.
        const std::wstring greeting = win32::MessageLineText(qs::text::kGreeting.str());
        if (none && (message_ == greeting || notFoundShown_)) {
            const std::string notFound = ui::GameNotFound(settings);
            if (win32::MessageLineText(notFound) != message_) SetMessage(notFound);
            notFoundShown_ = true;
        } else if (!none && notFoundShown_) {
            notFoundShown_ = false;
            if (message_ != greeting) SetMessage(qs::text::kGreeting);
        }
        // The first tick, which shows the buttons, also describes them: COM and
        // the accessibility DLLs load after the window is drawn, not before.
        if (activeData_.Tick(settings, offered) || !described_) {
            described_ = true;
            ShowActive(activeData_.Active());
        }
    } catch (...) {
    }
}

// ---- Window ----

template <class Work>
void TFormMain::Guard(Work&& work, const std::optional<std::string>& relaunch) {
    try {
        work();
    } catch (const std::exception& error) {
        ShowStopped(ui::OutcomeOf(error), relaunch);
    } catch (...) {
        ShowStopped(ui::OutcomeOf(qs::Error(ui::kUnknownError)), relaunch);
    }
}

void TFormMain::ShowStopped(const qs::LaunchOutcome& outcome, const std::optional<std::string>& relaunch) {
    if (relaunch && outcome.refusedForRights) {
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

LRESULT CALLBACK TFormMain::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TFormMain*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TFormMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = form->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
    }
    return result;
}

LRESULT TFormMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: OnCreate(); return 0;
        case WM_TIMER: OnTimer(wParam); return 0;
        case WM_COMMAND: OnCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
        case WM_DRAWITEM:
            if (OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_SETCURSOR:
            if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
            break;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam));
            break;  // the default gives the window itself the focus, see OnSetFocus
        case WM_SETFOCUS: OnSetFocus(); return 0;
        case WM_SIZE:
            OnSize(wParam);
            break;
        case WM_SHOWWINDOW:
            if (wParam) shown_ = true;
            break;
        case WM_NOTIFY:
            if (OnNotify(*reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
            break;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == kMenuChooseFolder) {
                ChooseFolder();
                return 0;
            }
            if ((wParam & 0xFFF0) == kMenuOpenFolder) {
                OpenFolder();
                return 0;
            }
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TFormMain::OnCreate() {
    dpi_ = win32::WindowDpi(handle_);
    CreateControls();
    if (dpi_ != ui::kDesignDpi) ApplyDpi();
    PlaceOnScreen();
    // The timer runs from creation: an error box shown by OnOpen already sees ticks.
    Timer = SetTimer(handle_, kTimerId, ui::kRefreshIntervalMs, nullptr);
    OnOpen();
}

namespace {

// The client area the layout was made for, at 96 dpi with this system's
// frame, scaled to `dpi`.
SIZE DesignedClient(int dpi) {
    const ui::Rect& r = ui::kWindowRect;
    const SIZE frame = win32::OuterSize({0, 0}, kStyle, 0, ui::kDesignDpi);
    return {ui::Scaled(r.width - frame.cx, dpi), ui::Scaled(r.height - frame.cy, dpi)};
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& w = info.rcWork;
        auto& list = *reinterpret_cast<ui::WorkAreas*>(areas);
        const ui::Rect area{w.left, w.top, w.right - w.left, w.bottom - w.top};
        // The primary monitor first.
        if (info.dwFlags & MONITORINFOF_PRIMARY) list.insert(list.begin(), area);
        else list.push_back(area);
    }
    return TRUE;
}

}  // namespace

void TFormMain::PlaceOnScreen() {
    ui::WorkAreas areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    POINT cursor{};
    const std::optional<ui::Point> pointer =
        GetCursorPos(&cursor) ? std::optional<ui::Point>(ui::Point{cursor.x, cursor.y}) : std::nullopt;
    std::optional<ui::Point> remembered;
    try {
        remembered = ui::RememberedPlace(os_);
    } catch (...) {
    }
    // The frame Windows draws at the density around the designed client area.
    const SIZE outer = win32::OuterSize(DesignedClient(dpi_), kStyle, 0, dpi_);
    const ui::Rect place = ui::PlaceWindow(areas, pointer, outer.cx, outer.cy, remembered);
    SetWindowPos(handle_, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutControls();
}

void TFormMain::LayOutControls() {
    if (!LMess) return;
    RECT client{};
    GetClientRect(handle_, &client);
    const SIZE designed = DesignedClient(dpi_);
    const ui::Point by = ui::ContentOffset(client.right, client.bottom, designed.cx, designed.cy);
    const auto place = [&](HWND control, ui::Rect r) {
        r = ui::Scaled(r, dpi_);
        MoveWindow(control, r.left + by.x, r.top + by.y, r.width, r.height, FALSE);
    };
    place(LMess, ui::kMessageRect);
    for (int i = 0; i < ui::kButtonCount; ++i) place(ButtonOf(static_cast<Button>(i)), ui::kButtonRects[i]);
    if (ButtonChooseFolder) place(ButtonChooseFolder, ui::kChooseFolderRect);
    // The gaps they left behind, and they themselves, drawn again.
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool TFormMain::OnNotify(const NMHDR& note) {
    if (!tooltip_ || note.hwndFrom != tooltip_ || note.code != TTN_SHOW || note.idFrom != reinterpret_cast<UINT_PTR>(LMess))
        return false;
    RECT line{};
    GetWindowRect(LMess, &line);
    SetWindowPos(tooltip_, nullptr, line.left, line.bottom + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void TFormMain::OnTimer(UINT_PTR id) {
    if (id == kTimerId) TimerRefresh();
    if (id == kBlinkTimerId) DrawMessage();
}

void TFormMain::OnCommand(UINT notification, HWND control) {
    if (notification != BN_CLICKED) return;
    if (const auto button = ButtonFor(control)) Press(*button);
    if (control && control == ButtonChooseFolder) ChooseFolder();
}

bool TFormMain::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.hwndItem == LMess) {
        win32::DrawMessageLine(item, messageFont_, blanked_ ? std::wstring() : fitted_,
                               ui::IsTrouble(qs::platform::win32::Utf8FromWide(message_)));
    } else if (const auto button = ButtonFor(item.hwndItem)) {
        const auto i = static_cast<size_t>(ui::Index(*button));
        HBITMAP shown = scaledPictures_[i]                                      ? scaledPictures_[i]
                        : ui::PictureScale(dpi_) == 2 && pictures2x_[i] != nullptr ? pictures2x_[i]
                                                                                : pictures_[i];
        win32::DrawPictureButton(item, shown, dpi_, activeData_.Active() == *button);
    } else {
        return false;
    }
    return true;
}

bool TFormMain::OnSetCursor(HWND window, UINT hitTest) {
    if (!ButtonFor(window) || hitTest != HTCLIENT) return false;
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return true;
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

void TFormMain::OnSize(WPARAM kind) {
    // A window activated while minimised (a minimised start) gives its
    // focus out only once it is restored.
    if (kind == SIZE_MINIMIZED) {
        minimised_ = true;
        return;
    }
    LayOutControls();
    if (minimised_) {
        minimised_ = false;
        if (GetActiveWindow() == handle_ && !FocusedButton()) FocusOnActivation();
    }
}

void TFormMain::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi();
    // The controls too: they were moved without being redrawn.
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TFormMain::ApplyDpi() {
    LayOutControls();
    HFONT oldButtonFont = buttonFont_;
    buttonFont_ = win32::MessageFont(dpi_, FW_NORMAL);
    SendMessageW(ButtonChooseFolder, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), FALSE);
    if (oldButtonFont) DeleteObject(oldButtonFont);
    HFONT old = messageFont_;
    messageFont_ = win32::MessageFont(dpi_);
    SendMessageW(LMess, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont_), FALSE);
    if (old) DeleteObject(old);
    MakePictures();

    // The title bar's and the taskbar's icons, from the icon's sizes.
    HICON small = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                ui::Scaled(16, dpi_), ui::Scaled(16, dpi_), 0));
    HICON big = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                              ui::Scaled(32, dpi_), ui::Scaled(32, dpi_), 0));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    for (HICON icon : {smallIcon_, bigIcon_})
        if (icon) DestroyIcon(icon);
    smallIcon_ = small;
    bigIcon_ = big;
}

void TFormMain::MakePictures() {
    const SIZE wanted{ui::Scaled(ui::kPictureWidth, dpi_), ui::Scaled(ui::kPictureHeight, dpi_)};
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const auto n = static_cast<size_t>(i);
        if (ui::PictureScale(dpi_) == 2 && !pictures2x_[n])
            pictures2x_[n] = win32::LoadPngPicture(instance_, kPicture2xIds[i]);
        // The drawing nearest the density; the 96-dpi one where the larger can't be read.
        HBITMAP nearest = ui::PictureScale(dpi_) == 2 && pictures2x_[n] ? pictures2x_[n] : pictures_[n];
        if (scaledPictures_[n]) DeleteObject(scaledPictures_[n]);
        scaledPictures_[n] = nullptr;
        const SIZE has = PictureSize(nearest);
        if (nearest && (has.cx != wanted.cx || has.cy != wanted.cy))
            scaledPictures_[n] = win32::ScaledPicture(nearest, wanted.cx, wanted.cy);
    }
}

void TFormMain::OnDestroy() {
    // Where the player left it, for the next start: its place when restored,
    // also while minimised or maximised.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    RECT r{};
    if (shown_ && !IsIconic(handle_) && !IsZoomed(handle_) && GetWindowRect(handle_, &r))
        ui::RememberPlace(os_, {r.left, r.top});
    else if (shown_ && GetWindowPlacement(handle_, &placement))
        ui::RememberPlace(os_, {placement.rcNormalPosition.left, placement.rcNormalPosition.top});
    if (Timer) KillTimer(handle_, Timer);
    Timer = 0;
    pad_.Stop();
    if (!destroying_) PostQuitMessage(0);
}

void TFormMain::CreateControls() {
    const ui::Rect m = ui::Scaled(ui::kMessageRect, dpi_);
    LMess = win32::CreateMessageLine(handle_, kMessageId, instance_, m.left, m.top, m.width, m.height,
                                     WideFromUtf8(qs::text::kDesignMessage.str()));
    message_ = win32::MessageLineText(qs::text::kDesignMessage.str());
    fitted_ = message_;
    messageTip_ = qs::text::kMessageTooltip.str();
    messageFont_ = win32::MessageFont(dpi_);
    SendMessageW(LMess, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont_), FALSE);

    // Created in tab order, which is also their order on screen: Kel, Dru, Pav.
    HWND* named[ui::kButtonCount] = {&ButtonKel, &ButtonDru, &ButtonPav};
    for (int i = 0; i < ui::kButtonCount; ++i) {
        const ui::Rect b = ui::Scaled(ui::kButtonRects[i], dpi_);
        *named[i] = win32::CreatePictureButton(handle_, kFirstButtonId + i, instance_, b.left, b.top, b.width,
                                               b.height, WideFromUtf8(ui::kButtonTooltips[i]));
        pictures_[static_cast<size_t>(i)] = static_cast<HBITMAP>(
            LoadImageW(instance_, MAKEINTRESOURCEW(kPictureIds[i]), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    // The default button while it is shown: its text is also its name for screen readers.
    const ui::Rect c = ui::Scaled(ui::kChooseFolderRect, dpi_);
    ButtonChooseFolder = CreateWindowExW(0, L"BUTTON", WideFromUtf8(qs::text::kChooseGameFolder.str()).c_str(),
                                         WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, c.left, c.top, c.width, c.height,
                                         handle_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChooseFolderId)),
                                         instance_, nullptr);
    buttonFont_ = win32::MessageFont(dpi_, FW_NORMAL);
    SendMessageW(ButtonChooseFolder, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), FALSE);
    shellFolders_.SetOwner(handle_);
    // As small Win32 tools do: the window's own menu holds the rest.
    const HMENU menu = GetSystemMenu(handle_, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kMenuChooseFolder,
                (WideFromUtf8(qs::text::kChooseGameFolder.str()) + L"\tCtrl+O").c_str());
    AppendMenuW(menu, MF_STRING, kMenuOpenFolder, WideFromUtf8(qs::text::kOpenGameFolder.str()).c_str());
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

bool TFormMain::HandleKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.hwnd != handle_ && !IsChild(handle_, msg.hwnd)) return false;
    const ui::Modifiers mods{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                             msg.message == WM_SYSKEYDOWN || GetKeyState(VK_MENU) < 0};
    // Ctrl+C (and Ctrl+Insert): the message line's whole text, not what is cut to fit.
    if ((msg.wParam == 'C' || msg.wParam == VK_INSERT) && mods.ctrl && !mods.alt && !mods.shift) {
        win32::CopyText(handle_, message_);
        return true;
    }
    const auto key = KeyOf(msg.wParam);
    if (!key) return false;
    if (*key == ui::Key::LetterO) {
        if (!ui::PicksFolder(*key, mods, OfferedNow())) return false;
        ChooseFolder();
        return true;
    }
    if (*key == ui::Key::Enter && ui::PicksFolder(*key, mods, OfferedNow())) {
        ChooseFolder();
        return true;
    }
    if (*key == ui::Key::Enter) {
        // Taken whatever the modifiers: the dialog manager would press something for any Enter.
        if (const auto button = ui::PressedBy(*key, mods, OfferedNow(), FocusedButton())) Press(*button);
        return true;
    }
    if (mods.alt) return false;  // Alt with Escape, Tab or arrows belongs to Windows
    if (const auto button = ui::FocusAfter(*key, mods, OfferedNow(), FocusedButton())) SetFocus(ButtonOf(*button));
    return true;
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

std::optional<Button> TFormMain::FocusedButton() const { return ButtonFor(GetFocus()); }

void TFormMain::SetOffered(Button button, bool offered) {
    const HWND window = ButtonOf(button);
    if (!window || ((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0) == offered) return;
    if (!offered && GetFocus() == window) {
        // Hidden with the focus: the window holds it, and no other button takes it unasked.
        movingFocus_ = true;
        SetFocus(handle_);
        movingFocus_ = false;
    }
    ShowWindow(window, offered ? SW_SHOWNA : SW_HIDE);
}

int RunMessageLoop(TFormMain& form) {
    MSG msg{};
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) form.Deliver(msg);
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}
