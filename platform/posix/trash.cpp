// The freedesktop Trash through QtCore: it picks the drive's own trash
// ($topdir/.Trash/$uid or $topdir/.Trash-$uid) or the home trash, writes the
// info file, and only ever renames: across drives it fails rather than copy.
// The only file of the platform layer that uses Qt.
#include "posix/trash.h"

#include "posix/paths.h"
#include "posix/system_error.h"
#include "posix/xdg_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <string>

namespace qs::platform::posix {
namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one folder, owner only, unless a folder is there already.
int MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path))) return 0;
    return errno == EEXIST ? ENOTDIR : errno;
}

// The data home the home trash is in, or "" where Qt would put its home
// trash elsewhere: Qt 6.4 takes a relative XDG_DATA_HOME as it stands (in
// the working folder) and a missing HOME for "/".
std::string HomeTrashFolder() {
    const std::string dataHome = XdgDataHome();
    const std::string qtDataHome =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).toStdString();
    if (dataHome.empty() || NormalPath(dataHome) != NormalPath(qtDataHome)) return {};
    return dataHome;
}

// The home trash is where Qt turns when the drive has none of its own. Where
// even that can't be made, Qt takes the working folder for the trash; so it
// must exist before Qt is asked. The data home is made as the XDG base-directory rules ask.
int EnsureHomeTrash() {
    const std::string dataHome = HomeTrashFolder();
    if (dataHome.empty() || dataHome.front() != '/') return ENOENT;
    for (size_t slash = dataHome.find('/', 1); slash != std::string::npos; slash = dataHome.find('/', slash + 1)) {
        if (int error = MakeFolder(dataHome.substr(0, slash))) return error;
    }
    if (int error = MakeFolder(dataHome)) return error;
    return MakeFolder(dataHome + "/Trash");
}

// Run as root, whether the home trash, or the nearest folder on the way to
// it that is there, belongs to another user (a home kept by sudo -E): what
// root made or moved there would be root's, and lock that user out of their
// own Trash.
bool InAnotherUsersHome() {
    if (geteuid() != 0) return false;
    const std::string dataHome = HomeTrashFolder();
    if (dataHome.empty()) return false;  // no home trash to move to
    std::string path = dataHome + "/Trash";
    while (!path.empty()) {
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0) return st.st_uid != 0;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos) return false;
        path.resize(slash);
    }
    return false;
}

}  // namespace

Status MoveToTrash(const std::string& pathAsGiven) {
    std::string path = pathAsGiven;
    path = WithoutClosingSlashes(std::move(path));

    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return ErrnoStatus(errno);
    if (InAnotherUsersHome()) return ErrnoStatus(EPERM);
    if (int error = EnsureHomeTrash()) return ErrnoStatus(error);

    errno = 0;
    if (QFile::moveToTrash(QFile::decodeName(path.c_str()))) return {};
    // Qt keeps the failed call's errno (the rename's, mostly) but reports none.
    int code = errno;
    if (lstat(path.c_str(), &st) != 0) return ErrnoStatus(errno);
    // Left where it was with no usable code: no trash folder could be readied.
    if (code == 0 || code == ENOENT) code = ENOTSUP;
    return ErrnoStatus(code);
}

}  // namespace qs::platform::posix
