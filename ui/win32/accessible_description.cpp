#include "accessible_description.h"

#include <oleacc.h>

#include "com.h"
#include "windows_api.h"

namespace qs::win32 {

// Dynamic annotation: the control's own accessible object answers with this
// description, nothing else of it changes.
void SetAccessibleDescription(HWND control, const std::string& utf8) {
    if (!control || !UseCom()) return;
    IAccPropServices* services = nullptr;
    if (FAILED(platform::win32::ComCreateInstance(CLSID_AccPropServices, CLSCTX_INPROC_SERVER,
                                                  IID_IAccPropServices, reinterpret_cast<void**>(&services))) ||
        !services)
        return;
    const std::wstring text = platform::win32::WideFromUtf8(utf8);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                             text.c_str());
    services->Release();
}

}  // namespace qs::win32
