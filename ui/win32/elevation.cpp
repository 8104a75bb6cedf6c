#include "elevation.h"

#include "error_box.h"
#include "texts.h"
#include "win32/wide_text.h"

namespace qs::win32 {

Elevation OfferElevation(HWND owner, platform::Os& os, const std::wstring& refusal, const std::string& arguments) {
    if (os.IsElevated()) return Elevation::kNotOffered;
    if (!owner || !IsWindowVisible(owner)) owner = nullptr;
    const std::wstring title = BoxTitle();
    const std::wstring text = refusal + L"\r\n\r\n" + platform::win32::WideFromUtf8(text::kAskElevation.str());
    const UINT style = MB_YESNO | MB_ICONERROR | MB_DEFBUTTON1 | (owner ? 0 : MB_TASKMODAL);
    if (MessageBoxW(owner, text.c_str(), title.c_str(), style) != IDYES) return Elevation::kDeclined;
    const platform::Status started = os.StartSelfElevated(arguments);
    if (started) return Elevation::kStarted;
    // The player said no to the system's prompt: nothing more to say.
    if (started.code != ERROR_CANCELLED) ShowErrorBox(owner, text::ElevationFailed(started.reason));
    return Elevation::kDeclined;
}

}  // namespace qs::win32
