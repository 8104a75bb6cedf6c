#include "posix/settings_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "posix/paths.h"
#include "posix/xdg_folders.h"

namespace qs::platform::posix {
namespace {

constexpr char kFolderName[] = "quorvane-shell";

bool SameFolder(const struct stat& a, const std::string& path) {
    struct stat b {};
    return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A copy of the player's own: in a folder of theirs that no install put it in.
// Root owns /usr/bin as any user owns a folder in their home: the install
// folders tell the two apart.
bool PlayersOwnCopy(const std::string& ownFolder, const std::vector<std::string>& installFolders) {
    struct stat st {};
    if (ownFolder.empty() || stat(ownFolder.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
    for (const std::string& folder : installFolders)
        if (SameFolder(st, folder)) return false;
    return true;
}

}  // namespace

std::vector<std::string> InstallFolders() {
    std::vector<std::string> folders{QS_INSTALL_BINDIR, "/usr/bin", "/usr/local/bin", "/bin", "/usr/games",
                                     "/usr/local/games"};
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') folders.push_back(std::string(home) + "/.local/bin");
    return folders;
}

std::string ChooseSettingsFolder(const std::string& ownFolder, const std::string& fileName,
                                 const std::vector<std::string>& installFolders) {
    struct stat st {};
    if (PlayersOwnCopy(ownFolder, installFolders)) {
        if (lstat((ownFolder + fileName).c_str(), &st) == 0) return ownFolder;
        // Effective ids, as the write itself will be checked; a read-only
        // mount answers EROFS here too.
        if (faccessat(AT_FDCWD, ownFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return ownFolder;
    }
    const std::string home = XdgConfigHome();
    // No home to go to: stay beside the launcher, where a write names its refusal.
    if (home.empty()) return ownFolder;
    return Joined(WithoutClosingSlashes(home), kFolderName) + "/";
}

bool MakeFolderChain(const std::string& folder) {
    const std::string path = WithoutClosingSlashes(folder);
    if (path.empty() || path == "/") return true;  // the root
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    if (!MakeFolderChain(FolderOf(path))) return false;
    // Someone else may have made it meanwhile.
    return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace qs::platform::posix
