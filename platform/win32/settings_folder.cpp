#include "win32/settings_folder.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace qs::platform::win32 {
namespace {

// Whether a new file can be made in the folder: a file of the process's own
// name, gone again when closed.
bool TakesNewFile(const std::string& folder) {
    const std::wstring probe =
        WideFromAnsi(folder) + L".quorvane-shell-probe-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace

std::string ChooseSettingsFolder(bool& toMake) {
    toMake = false;
    const std::string path = AnsiModulePath();
    const size_t cut = path.find_last_of("\\:");
    const std::string own = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    if (own.empty() || TakesNewFile(own)) return own;
    char appData[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("APPDATA", appData, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return own;  // nowhere else: a write there says why
    std::string folder(appData, n);
    if (folder.back() != '\\') folder += '\\';
    toMake = true;
    return folder + "quorvane-shell\\";
}

}  // namespace qs::platform::win32
