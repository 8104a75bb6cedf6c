#include "elevation.h"

#include <shellapi.h>

#include "error_box.h"
#include "texts.h"
#include "windows_api.h"

namespace qs::win32 {

namespace {

using platform::win32::LastErrorStatus;

class SystemRights final : public Rights {
public:
    bool IsElevated() override {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        const BOOL ok = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
        CloseHandle(token);
        return ok && elevation.TokenIsElevated;
    }

    platform::Status StartSelfElevated(const std::string& arguments) override {
        const auto execute = platform::win32::ShellFunction<decltype(&ShellExecuteExW)>("ShellExecuteExW");
        const std::wstring self = platform::win32::WideModulePath();
        // The launcher is what failed to start: named where the text has a place for it.
        const std::string named = platform::win32::Utf8FromWide(self);
        if (!execute) return LastErrorStatus(named);
        if (self.empty()) return LastErrorStatus();
        const std::wstring parameters = platform::win32::WideFromUtf8(arguments);
        SHELLEXECUTEINFOW start{};
        start.cbSize = sizeof start;
        // Returns once the elevated process exists (or the prompt was refused),
        // not leaving the start to a thread that ends with this process.
        start.fMask = SEE_MASK_NOASYNC;
        start.hwnd = GetActiveWindow();  // the consent prompt stands for this window
        start.lpVerb = L"runas";
        start.lpFile = self.c_str();
        start.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
        start.nShow = SW_SHOWNORMAL;
        const platform::win32::ComApartment com;
        if (execute(&start)) return {};
        return LastErrorStatus(named);
    }
};

}  // namespace

Rights& NativeRights() {
    static SystemRights rights;
    return rights;
}

Elevation OfferElevation(HWND owner, Rights& rights, const std::wstring& refusal, const std::string& arguments) {
    if (rights.IsElevated()) return Elevation::kNotOffered;
    if (!owner || !IsWindowVisible(owner)) owner = nullptr;
    const std::wstring title = BoxTitle();
    const std::wstring text = refusal + L"\r\n\r\n" + platform::win32::WideFromUtf8(text::kAskElevation.str());
    const UINT style = MB_YESNO | MB_ICONERROR | MB_DEFBUTTON1 | (owner ? 0 : MB_TASKMODAL);
    if (MessageBoxW(owner, text.c_str(), title.c_str(), style) != IDYES) return Elevation::kDeclined;
    const platform::Status started = rights.StartSelfElevated(arguments);
    if (started) return Elevation::kStarted;
    // The player said no to the system's prompt: nothing more to say.
    if (started.code != ERROR_CANCELLED) ShowErrorBox(owner, text::ElevationFailed(started.reason));
    return Elevation::kDeclined;
}

}  // namespace qs::win32
