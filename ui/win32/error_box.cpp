#include "error_box.h"

#include "windows_api.h"
#include "window_logic.h"

namespace qs::win32 {

using platform::win32::WideFromUtf8;

std::wstring BoxTitle() {
    return WideFromUtf8(ui::ApplicationTitle(platform::win32::Utf8FromWide(platform::win32::WideModulePath())));
}

void ShowErrorBox(HWND owner, std::string_view utf8Text) {
    const std::wstring title = BoxTitle();
    const std::wstring text = WideFromUtf8(ui::ErrorBoxText(utf8Text));
    UINT style = MB_OK | MB_ICONERROR;
    if (!owner || !IsWindowVisible(owner)) {
        owner = nullptr;
        style |= MB_TASKMODAL;
    }
    MessageBoxW(owner, text.c_str(), title.c_str(), style);
}

}  // namespace qs::win32
