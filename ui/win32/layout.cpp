// The window's place on the screen, its controls' places in it, and the
// density it is drawn for.
#include "dpi.h"
#include "form_style.h"
#include "main.h"
#include "message_font.h"
#include "resource_ids.h"
#include "scale.h"
#include "window_place.h"

namespace {

namespace ui = qs::ui;
namespace win32 = qs::win32;
using ui::Button;

// The client area the layout was made for, at 96 dpi with this system's
// frame, scaled to `dpi`.
SIZE DesignedClient(int dpi) {
    const ui::Rect& r = ui::kWindowRect;
    const SIZE frame = win32::OuterSize({0, 0}, win32::kFormStyle, 0, ui::kDesignDpi);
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
    const std::optional<ui::Point> remembered = ui::RememberedPlace(os_);
    // The frame Windows draws at the density around the designed client area.
    const SIZE outer = win32::OuterSize(WantedClient(), win32::kFormStyle, 0, dpi_);
    const ui::Rect place = ui::PlaceWindow(areas, pointer, outer.cx, outer.cy, remembered);
    SetWindowPos(handle_, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    placed_ = true;
    LayOutControls();
}

SIZE TFormMain::WantedClient() const {
    const SIZE designed = DesignedClient(dpi_);
    return {designed.cx, designed.cy + messageGrowth_};
}

int TFormMain::MostMessageHeight() const {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const int designed = ui::Scaled(ui::kMessageRect, dpi_).height;
    if (!GetMonitorInfoW(MonitorFromWindow(handle_, MONITOR_DEFAULTTONEAREST), &info)) return designed;
    const SIZE outer = win32::OuterSize(DesignedClient(dpi_), win32::kFormStyle, 0, dpi_);
    return (info.rcWork.bottom - info.rcWork.top) - (outer.cy - designed);
}

void TFormMain::FitMessageArea(int height) {
    const int growth = height - ui::Scaled(ui::kMessageRect, dpi_).height;
    if (growth == messageGrowth_) return;
    const int by = growth - messageGrowth_;
    messageGrowth_ = growth;
    RECT r{};
    if (placed_ && !IsIconic(handle_) && !IsZoomed(handle_) && GetWindowRect(handle_, &r)) {
        // Grown from where it stands, moved only as far as the screen asks.
        ui::WorkAreas areas;
        EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
        const ui::Rect place = ui::PlaceWindow(areas, std::nullopt, r.right - r.left, r.bottom - r.top + by,
                                               ui::Point{r.left, r.top});
        SetWindowPos(handle_, nullptr, place.left, place.top, place.width, place.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayOutControls();
}

void TFormMain::LayOutControls() {
    if (!LMess) return;
    RECT client{};
    GetClientRect(handle_, &client);
    const SIZE designed = WantedClient();
    const ui::Point by = ui::ContentOffset(client.right, client.bottom, designed.cx, designed.cy);
    const auto place = [&](HWND control, ui::Rect r) {
        r = ui::Scaled(r, dpi_);
        MoveWindow(control, r.left + by.x, r.top + by.y, r.width, r.height, FALSE);
    };
    place(LMess, ui::kMessageRect);
    if (messageGrowth_) {
        RECT line{};
        GetWindowRect(LMess, &line);
        MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&line), 2);
        MoveWindow(LMess, line.left, line.top, line.right - line.left, line.bottom - line.top + messageGrowth_, FALSE);
    }
    for (int i = 0; i < ui::kButtonCount; ++i) place(ButtonOf(static_cast<Button>(i)), ui::kButtonRects[i]);
    if (ButtonChooseFolder) place(ButtonChooseFolder, ui::kChooseFolderRect);
    // The gaps they left behind, and they themselves, drawn again.
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
    // The growth as the suggested size has it; the text laid out again below sets it right.
    messageGrowth_ = MulDiv(messageGrowth_, dpi, dpi_);
    dpi_ = dpi;
    SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi();
    // The controls too: they were moved without being redrawn.
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TFormMain::ApplyDpi() {
    LayOutControls();
    // Each control takes its new font before the old one goes.
    win32::Font buttonFont(win32::MessageFont(dpi_, FW_NORMAL));
    SendMessageW(ButtonChooseFolder, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont.get()), FALSE);
    buttonFont_ = std::move(buttonFont);
    win32::Font messageFont(win32::MessageFont(dpi_));
    SendMessageW(LMess, WM_SETFONT, reinterpret_cast<WPARAM>(messageFont.get()), FALSE);
    messageFont_ = std::move(messageFont);
    MakePictures();
    // Its lines, in the new font.
    if (placed_) DrawMessage();

    // The title bar's and the taskbar's icons, from the icon's sizes.
    win32::Icon small(static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                    ui::Scaled(16, dpi_), ui::Scaled(16, dpi_), 0)));
    win32::Icon big(static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                  ui::Scaled(32, dpi_), ui::Scaled(32, dpi_), 0)));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    smallIcon_ = std::move(small);
    bigIcon_ = std::move(big);
}
