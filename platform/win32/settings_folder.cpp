#include "win32/settings_folder.h"

#include <windows.h>

#include "os.h"
#include "win32/paths.h"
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

std::string ChooseSettingsFolder(const std::string& own, const std::string& appData, bool& toMake) {
    toMake = false;
    const auto there = [](const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; };
    if (own.empty() || appData.empty() || there(own + kSettingsFileName)) return own;
    const std::string user = WithClosingBackslash(appData) + "quorvane-shell\\";
    // Settings the player's launcher keeps there already stay the ones in
    // use when it runs as administrator, who may write beside the exe: one
    // record of whose options "Dru.ini" holds, whoever launches.
    if (there(user + kSettingsFileName) || !TakesNewFile(own)) {
        toMake = true;
        return user;
    }
    return own;
}

std::string ChooseSettingsFolder(bool& toMake) {
    const std::string path = AnsiModulePath();
    const std::string own = FolderPartOf(path);
    char appData[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA("APPDATA", appData, MAX_PATH);
    // Without it there is nowhere else: a write beside the exe says why.
    return ChooseSettingsFolder(own, n > 0 && n < MAX_PATH ? std::string(appData, n) : std::string(), toMake);
}

}  // namespace qs::platform::win32
