#pragma once
#include <string>
#include <vector>

// Where the Linux launcher keeps its settings file.
namespace qs::platform::posix {

// The launcher's own folder when it is a copy of the player's own: the folder
// belongs to this user (effective id, root too), is none of `installFolders`
// (compared as folders on disk, whatever the spelling), and `fileName` is
// already there or this user may create files there (a portable copy, the
// demo). Otherwise, for an installed launcher, the user's config folder for
// it: $XDG_CONFIG_HOME/quorvane-shell/, or ~/.config/quorvane-shell/ when
// that variable is unset or not absolute. Ends with "/". Nothing is made here.
std::string ChooseSettingsFolder(const std::string& ownFolder, const std::string& fileName,
                                 const std::vector<std::string>& installFolders);

// The folders an installed launcher lives in: the install prefix's bin folder
// this build was made for, the system's bin folders (a package's prefix can
// differ from the build's), and the user's ~/.local/bin.
std::vector<std::string> InstallFolders();

// Makes `folder` and each missing folder above it, mode 0700 as the XDG rules
// ask for; folders already there are left as they are. True when it is there.
bool MakeFolderChain(const std::string& folder);

}  // namespace qs::platform::posix
