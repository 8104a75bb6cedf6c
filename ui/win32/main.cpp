#include "main.h"

#include <commctrl.h>

#include "resource_ids.h"
#include "dpi.h"
#include "form_style.h"
#include "scale.h"
#include "window_place.h"
#include "windows_api.h"

namespace {

namespace ui = qs::ui;
using qs::platform::win32::WideFromUtf8;

constexpr wchar_t kClassName[] = L"TFormMain";

}  // namespace

TFormMain::TFormMain(qs::platform::Os& os, qs::win32::Rights& rights)
    : os_(os), rights_(rights), model_(os, *this) {
    model_.UseSystemFolders(shellFolders_);
}

TFormMain::~TFormMain() {
    destroying_ = true;
    if (handle_) DestroyWindow(handle_);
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
    CreateWindowExW(0, kClassName, WideFromUtf8(ui::kCaption).c_str(), qs::win32::kFormStyle, r.left, r.top,
                    r.width, r.height, nullptr, nullptr, instance, this);
    return handle_ != nullptr;
}

void TFormMain::Show(int showCommand) {
    ShowWindow(handle_, showCommand);
    UpdateWindow(handle_);
}

void TFormMain::Deliver(MSG& msg) {
    Dispatch(msg);
    // Dru is drawn as the default button while no button has the focus:
    // drawn again whenever the focus moved, by whatever moved it.
    if (handle_ && ButtonDru && GetFocus() != lastFocus_) {
        lastFocus_ = GetFocus();
        InvalidateRect(ButtonDru, nullptr, FALSE);
    }
}

void TFormMain::Dispatch(MSG& msg) {
    if (handle_ && HandleKey(msg)) return;
    // The window has no mnemonics: characters go straight to their window,
    // where the dialog manager would look for one and beep.
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (handle_ && !character && IsDialogMessageW(handle_, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void TFormMain::TimerRefresh() noexcept {
    // Made at the first tick, after the window is drawn: nothing can be
    // hovered before, and a start that needs none draws sooner. COM and the
    // accessibility DLLs, which the buttons' descriptions load, come then too.
    if (!tooltip_) CreateTips();
    model_.Tick();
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
            if (const auto action = MenuActionOf(wParam)) {
                model_.Run(*action);
                return 0;
            }
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TFormMain::OnCreate() {
    dpi_ = qs::win32::WindowDpi(handle_);
    CreateMessageArea();
    CreateControls();
    if (dpi_ != ui::kDesignDpi) ApplyDpi();
    PlaceOnScreen();
    // The timer runs from creation: an error box shown by OnOpen already sees ticks.
    Timer = SetTimer(handle_, qs::win32::kTimerId, ui::kRefreshIntervalMs, nullptr);
    OnOpen();
}

void TFormMain::OnTimer(UINT_PTR id) {
    if (id == qs::win32::kTimerId) TimerRefresh();
    if (id == qs::win32::kBlinkTimerId) {
        model_.EndBlink();
        DrawMessage();
    }
}

void TFormMain::OnCommand(UINT notification, HWND control) {
    if (notification != BN_CLICKED) return;
    if (const auto button = ButtonFor(control)) model_.Press(*button);
    if (control && control == ButtonChooseFolder) model_.ChooseFolder();
}

bool TFormMain::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.hwndItem == LMess) {
        DrawMessageArea(item);
    } else if (const auto button = ButtonFor(item.hwndItem)) {
        DrawButton(item, *button);
    } else {
        return false;
    }
    return true;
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
    if (!destroying_) PostQuitMessage(0);
}

int RunMessageLoop(TFormMain& form) {
    MSG msg{};
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) form.Deliver(msg);
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}
