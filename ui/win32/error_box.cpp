#include "error_box.h"

#include "wide_text.h"
#include "window_logic.h"

namespace qs::win32 {

void ShowErrorBox(HWND owner, std::string_view utf8Text) {
    const std::wstring title = Widen(ui::ApplicationTitle(ExecutablePath()));
    const std::wstring text = Widen(ui::ErrorBoxText(utf8Text));
    UINT style = MB_OK | MB_ICONERROR;
    if (!owner || !IsWindowVisible(owner)) {
        owner = nullptr;
        style |= MB_TASKMODAL;
    }
    MessageBoxW(owner, text.c_str(), title.c_str(), style);
}

}  // namespace qs::win32
