#pragma once
#include <windows.h>

#include "system_folders.h"

namespace qs::win32 {

// The shell's folder dialogs: the item dialog picking folders (IFileDialog
// with FOS_PICKFOLDERS), SHBrowseForFolder where that can't be had, and the
// shell's "open" on a folder, which shows it in Explorer.
class ShellFolders final : public ui::SystemFolders {
public:
    // `owner`: the window the dialogs stand for, given once it exists.
    void SetOwner(HWND owner) { owner_ = owner; }
    std::optional<std::string> PickFolder(const std::string& start) override;
    bool ShowFolder(const std::string& folder) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace qs::win32
