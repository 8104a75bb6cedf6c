// The launcher's operating-system calls on Linux, keeping the Windows contract.
#include "os.h"
#include "posix/ini_file.h"
#include "posix/settings_folder.h"
#include "posix/start_program.h"
#include "posix/wine_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <mutex>

namespace qs::platform {
namespace {

bool IsDosDate(time_t t) {
    // Two days inside 1980-01-01 and 2108-01-01 UTC no time zone reaches
    // another year; only near the ends is the local calendar worth asking,
    // which the timer would otherwise do three times a tick.
    constexpr long long kDay = 24 * 60 * 60, kFirst = 315532800, kEnd = 4354819200;
    const auto at = static_cast<long long>(t);
    if (at >= kFirst + 2 * kDay && at < kEnd - 2 * kDay) return true;
    struct tm local {};
    if (!localtime_r(&t, &local)) return false;
    const int year = local.tm_year + 1900;
    return year >= 1980 && year <= 2107;
}

class PosixOs final : public Os {
public:
    // Worked out once, as Windows gives the module's name as it was loaded:
    // the timer asks for it ten times a second.
    std::string OwnFolder() override {
        std::call_once(ownFolderOnce_, [this] {
            std::string path(PATH_MAX, '\0');
            const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
            if (n <= 0) return;
            path.resize(static_cast<size_t>(n));
            ownFolder_ = path.substr(0, path.rfind('/') + 1);
        });
        return ownFolder_;
    }

    // Decided once, like the own folder: the settings must not wander off
    // mid-run when the folder's rights change.
    std::string SettingsFolder() override {
        std::call_once(settingsFolderOnce_, [this] {
            const std::string own = OwnFolder();
            settingsFolder_ = posix::ChooseSettingsFolder(own, posix::kSettingsFile);
            settingsFolderToMake_ = settingsFolder_ != own;
        });
        return settingsFolder_;
    }

    std::string ReadIni(const std::string& path, const std::string& section,
                        const std::string& key) override {
        return posix::ReadIniKey(path, section, key);
    }

    void WriteIni(const std::string& path, const std::string& section, const std::string& key,
                  const std::string& value) override {
        // The config folder is made at the first write, not by reads or ticks;
        // when that fails, the write below names the file it could not write.
        if (path.starts_with(SettingsFolder()) && settingsFolderToMake_) posix::MakeFolderChain(settingsFolder_);
        posix::WriteIniKey(path, section, key, value);
    }

    std::string ReadRegistryString(const std::string& key, const std::string& value) override {
        return posix::ReadWineRegistryString(posix::DefaultWinePrefix(), key, value);
    }

    bool FolderExists(const std::string& path) override {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool IsLink(const std::string& path) override {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    bool FileExists(const std::string& path) override {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && IsDosDate(st.st_mtime);
    }

    bool Rename(const std::string& from, const std::string& to) override {
        // Plain rename(2) would silently replace an empty folder or a file.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // File systems without RENAME_NOREPLACE: check first, accepting the small race.
        struct stat st {};
        if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
        return rename(from.c_str(), to.c_str()) == 0;
    }

    bool RemoveFile(const std::string& path) override { return unlink(path.c_str()) == 0; }

    bool RemoveFolder(const std::string& path) override {
        // rmdir(2) never follows a link: it fails with ENOTDIR on one.
        if (rmdir(path.c_str()) == 0) return true;
        if (errno != ENOTDIR) return false;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return false;
        if (S_ISLNK(st.st_mode)) {
            // Only the link goes; what it points to stays.
            struct stat target {};
            return stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode) &&
                   unlink(path.c_str()) == 0;
        }
        return rmdir(path.c_str()) == 0;
    }

    bool MakeRemovable(const std::string& path, bool folder) override {
        // A file's own mode never stands in the way of unlinking it; only a
        // folder's does, for what it holds. Nothing to look at, then.
        if (!folder) return true;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) return false;
        if (S_ISLNK(st.st_mode)) return true;  // chmod would reach the link's target
        const mode_t wanted = st.st_mode | S_IRWXU;
        // Most entries need nothing, and a chmod is a journalled write each.
        if (wanted == st.st_mode) return true;
        return chmod(path.c_str(), wanted & 07777) == 0;
    }

    bool ListFolder(const std::string& path, std::vector<DirEntry>& entries) override {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(path.c_str()), closedir);
        if (!dir) return false;
        const int fd = dirfd(dir.get());
        while (const dirent* e = readdir(dir.get())) {
            DirEntry entry;
            entry.name = e->d_name;
            // The listing tells most entries' kind; only links and file
            // systems that keep no kind need a look of their own.
            if (e->d_type == DT_DIR || e->d_type == DT_REG) {
                entry.folder = e->d_type == DT_DIR;
                entries.push_back(std::move(entry));
                continue;
            }
            struct stat st {};
            if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(st.st_mode)) {
                    entry.link = true;
                    struct stat target {};
                    entry.folder = fstatat(fd, e->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
                } else {
                    entry.folder = S_ISDIR(st.st_mode);
                }
            }
            entries.push_back(std::move(entry));
        }
        return true;
    }

    bool StartProgram(const std::string& program, const std::string& workFolder) override {
        return posix::StartDetached(program, workFolder);
    }

    std::string ToUtf8(const std::string& ansi) override { return ansi; }

private:
    std::once_flag ownFolderOnce_;
    std::string ownFolder_;
    std::once_flag settingsFolderOnce_;
    std::string settingsFolder_;
    bool settingsFolderToMake_ = false;
};

}  // namespace

Os& NativeOs() {
    static PosixOs os;
    return os;
}

}  // namespace qs::platform
