#include "system_folders_win32.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "com.h"
#include "texts.h"
#include "windows_api.h"

namespace qs::win32 {
namespace {

using platform::win32::ShellFunction;
using platform::win32::SystemLibrary;
using platform::win32::SystemProc;

// The settings and the launcher's paths are in the ANSI code page.
std::string AnsiFromWide(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string ansi(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), n, nullptr, nullptr);
    return ansi;
}

void FreeTaskMemory(void* memory) {
    using Free = void(WINAPI*)(LPVOID);
    if (const auto free = reinterpret_cast<Free>(reinterpret_cast<void*>(SystemProc(SystemLibrary::kCom, "CoTaskMemFree"))))
        free(memory);
}

std::wstring Title() {
    std::wstring title = platform::win32::WideFromUtf8(text::kChooseGameFolder.str());
    if (!title.empty() && title.back() == L'\x2026') title.pop_back();
    return title;
}

// The item dialog; `available` false where it can't be had.
std::optional<std::string> PickWithItemDialog(HWND owner, const std::wstring& start, bool& available) {
    IFileOpenDialog* dialog = nullptr;
    available = SUCCEEDED(platform::win32::ComCreateInstance(CLSID_FileOpenDialog, CLSCTX_INPROC_SERVER,
                                                             IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog)));
    if (!available) return std::nullopt;
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    const std::wstring title = Title();
    dialog->SetTitle(title.c_str());
    const auto itemFromPath = ShellFunction<decltype(&SHCreateItemFromParsingName)>("SHCreateItemFromParsingName");
    if (IShellItem* folder = nullptr;
        !start.empty() && itemFromPath &&
        SUCCEEDED(itemFromPath(start.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&folder)))) {
        dialog->SetFolder(folder);
        folder->Release();
    }
    std::optional<std::string> picked;
    if (SUCCEEDED(dialog->Show(owner))) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) {
                picked = AnsiFromWide(path);
                FreeTaskMemory(path);
            }
            item->Release();
        }
    }
    dialog->Release();
    return picked;
}

int CALLBACK StartIn(HWND dialog, UINT message, LPARAM, LPARAM start) {
    if (message == BFFM_INITIALIZED && start) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
    return 0;
}

std::optional<std::string> PickWithBrowseDialog(HWND owner, const std::wstring& start) {
    const auto browse = ShellFunction<decltype(&SHBrowseForFolderW)>("SHBrowseForFolderW");
    const auto pathOf = ShellFunction<decltype(&SHGetPathFromIDListW)>("SHGetPathFromIDListW");
    if (!browse || !pathOf) return std::nullopt;
    const std::wstring title = Title();
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = StartIn;
    info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE list = browse(&info);
    if (!list) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool got = pathOf(list, path);
    FreeTaskMemory(list);
    if (!got) return std::nullopt;
    return AnsiFromWide(path);
}

}  // namespace

std::optional<std::string> ShellFolders::PickFolder(const std::string& start) {
    UseCom();
    const std::wstring from = platform::win32::WideFromAnsi(start);
    bool available = false;
    std::optional<std::string> picked = PickWithItemDialog(owner_, from, available);
    if (available) return picked;
    return PickWithBrowseDialog(owner_, from);
}

bool ShellFolders::ShowFolder(const std::string& folder) {
    const auto execute = ShellFunction<decltype(&ShellExecuteW)>("ShellExecuteW");
    if (!execute) return false;
    UseCom();
    const std::wstring path = platform::win32::WideFromAnsi(folder);
    return reinterpret_cast<INT_PTR>(execute(owner_, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace qs::win32
