// The launcher's operating-system calls on Linux, keeping the Windows contract.
#include "os.h"
#include "program_image.h"
#include "posix/folder_lock.h"
#include "posix/game_folder_users.h"
#include "posix/game_manager_prefixes.h"
#include "posix/game_controllers.h"
#include "posix/ini_file.h"
#include "posix/log_file.h"
#include "posix/message_languages.h"
#include "posix/paths.h"
#include "posix/prefix_wine.h"
#include "posix/running_programs.h"
#include "posix/settings_folder.h"
#include "posix/small_file.h"
#include "posix/start_program.h"
#include "posix/sync.h"
#include "posix/system_error.h"
#include "posix/trash.h"
#include "posix/wine_check.h"
#include "posix/user_name.h"
#include "posix/wine_names.h"
#include "posix/wine_prefix.h"
#include "posix/wine_registry.h"
#include "posix/wine_work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// Every path reaches the disk as Wine would open it for the editions, so that
// a game folder that works for them works here: "\" a separator, drive
// letters through the prefix, names in any letter case (see wine_names.h).

// Runs `op` on `path` as Wine finds it: as spelt first, which costs nothing
// more than today, and only when that names nothing on the entry found by
// looking in the folders. `op` and this give 0 when done, else the errno it
// failed with; `used` gets the Linux path it last ran on.
template <class Op>
int OnWinePath(const std::string& path, Op op, std::string* used = nullptr) {
    const std::optional<std::string> spelt = posix::LinuxSpelling(path);
    if (!spelt) return ENOENT;
    if (used) *used = *spelt;
    const int error = op(*spelt);
    if (error != ENOENT && error != ENOTDIR) return error;
    const posix::FoundPath found = posix::FindInFolders(*spelt);
    if (found.lookup != posix::Lookup::kFound || found.path == *spelt) return error;
    if (used) *used = found.path;
    return op(found.path);
}

// A call's result as OnWinePath's `op` gives it: 0, or the errno it set.
int Failed(bool done) { return done ? 0 : errno; }

bool StatAsWine(const std::string& path, struct stat& st) {
    return OnWinePath(path, [&st](const std::string& p) { return Failed(stat(p.c_str(), &st) == 0); }) == 0;
}

// lstat(2) on the path as Wine finds it: 0, or the errno it failed with.
int LstatAsWine(const std::string& path, struct stat& st, std::string* used = nullptr) {
    return OnWinePath(path, [&st](const std::string& p) { return Failed(lstat(p.c_str(), &st) == 0); }, used);
}

// The entry a path names, for operations that can't be tried first; nullopt
// when it is not there or can't be told apart from another.
std::optional<std::string> Existing(const std::string& path) {
    posix::FoundPath found = posix::FindAsWine(path);
    if (found.lookup != posix::Lookup::kFound) return std::nullopt;
    return std::move(found.path);
}

bool SameEntry(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Where a rename to `to` lands: its folder as Wine finds it, its name as
// given. EEXIST when an entry of that name in any case is there, as on
// Windows, unless it is `source` itself (a change of case only).
std::optional<std::string> RenameTarget(const std::string& to, const std::string& source, int& error) {
    std::optional<std::string> spelt = posix::LinuxSpelling(to);
    error = ENOENT;
    if (!spelt) return std::nullopt;
    *spelt = posix::WithoutClosingSlashes(std::move(*spelt));
    const std::string name(posix::NameOf(*spelt));
    std::string folder = spelt->find('/') == std::string::npos ? std::string() : posix::FolderOf(*spelt);
    if (!folder.empty()) {
        const posix::FoundPath found = posix::FindInFolders(folder);
        if (found.lookup == posix::Lookup::kAmbiguous) return std::nullopt;
        folder = found.path;  // a missing folder fails the rename itself
    }
    for (const std::string& other : posix::EntriesMatching(folder, name)) {
        if (!SameEntry(posix::Joined(folder, other), source)) {
            error = EEXIST;
            return std::nullopt;
        }
    }
    return posix::Joined(folder, name);
}

// The launcher executable's folder, ending with a separator; "" when unknown.
std::string OwnFolder() {
    std::string path(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0) return {};
    path.resize(static_cast<size_t>(n));
    return posix::FolderPartOf(path);
}

class PosixOs final : public Os, public WineHost {
public:
    // Decided once: the settings must not wander off mid-run when the
    // folder's rights change, and the timer asks ten times a second.
    std::string SettingsFolder() override {
        std::call_once(settingsFolderOnce_, [this] {
            const std::string own = OwnFolder();
            settingsFolder_ = posix::ChooseSettingsFolder(own, kSettingsFileName, posix::InstallFolders());
            settingsFolderToMake_ = settingsFolder_ != own;
        });
        return settingsFolder_;
    }

    std::string ReadIni(const std::string& path, const std::string& section,
                        const std::string& key) override {
        if (IsOwnSettings(path)) return posix::ReadIniKey(path, section, key);
        // Read at the path as spelt first: the timer reads the settings ten times a second.
        std::string value;
        OnWinePath(path, [&](const std::string& p) {
            bool missing = false;
            value = posix::ReadIniKey(p, section, key, &missing);
            return missing ? ENOENT : 0;
        });
        return value;
    }

    IniContent ReadIniFile(const std::string& path) override {
        if (IsOwnSettings(path)) return posix::ReadIniFile(path);
        IniContent read;
        read.missing = true;
        OnWinePath(path, [&](const std::string& p) {
            read = posix::ReadIniFile(p);
            return read.missing ? ENOENT : 0;
        });
        return read;
    }

    Status WriteIni(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) override {
        // The config folder is made at the first write, not by reads or ticks;
        // when that fails, the write below says why.
        if (path.starts_with(SettingsFolder()) && settingsFolderToMake_) posix::MakeFolderChain(settingsFolder_);
        if (IsOwnSettings(path)) return posix::WriteIniKey(path, section, key, value);
        // A new file gets the name as given; one that can't be told apart
        // from another is not written, as a rename's source is not.
        const posix::FoundPath found = posix::FindAsWine(path);
        if (found.lookup == posix::Lookup::kAmbiguous || found.lookup == posix::Lookup::kNoDrive)
            return posix::ErrnoStatus(ENOENT);
        return posix::WriteIniKey(found.path, section, key, value);
    }

    IniKey FindIniKey(const std::string& path, const std::string& section, const std::string& key) override {
        if (IsOwnSettings(path)) return posix::FindIniKey(path, section, key);
        IniKey found = IniKey::kNoFile;
        OnWinePath(path, [&](const std::string& p) {
            found = posix::FindIniKey(p, section, key);
            return found == IniKey::kNoFile ? ENOENT : 0;
        });
        return found;
    }

    Status RemoveIniKey(const std::string& path, const std::string& section, const std::string& key) override {
        if (IsOwnSettings(path)) return posix::RemoveIniKey(path, section, key);
        const posix::FoundPath found = posix::FindAsWine(path);
        if (found.lookup == posix::Lookup::kAmbiguous) return posix::ErrnoStatus(ENOENT);
        if (found.lookup != posix::Lookup::kFound) return {};  // nothing to remove
        return posix::RemoveIniKey(found.path, section, key);
    }
    Status RemoveIniFile(const std::string& path) override { return RemoveFile(path); }

    // A Windows path in the value is the Linux path it stands for.
    std::string ReadRegistryString(const std::string& key, const std::string& value) override {
        const std::string prefix = posix::DefaultWinePrefix();
        return posix::WindowsPathToUnix(prefix, posix::ReadWineRegistryText(prefix, key, value));
    }

    bool FolderExists(const std::string& path) override {
        struct stat st {};
        return StatAsWine(path, st) && S_ISDIR(st.st_mode);
    }

    bool IsLink(const std::string& path) override {
        struct stat st {};
        return LstatAsWine(path, st) == 0 &&
               S_ISLNK(st.st_mode);
    }

    // A modification time with no DOS date (before 1980, after 2107) means
    // "missing", as on Windows, where the launcher judges a file by its DOS date.
    bool FileExists(const std::string& path) override {
        struct stat st {};
        return StatAsWine(path, st) && S_ISREG(st.st_mode) && IsDosDate(st.st_mtime);
    }

    // lstat: a dangling link is something. A name Wine can't tell from
    // another, differing in case, is in use too.
    bool SomethingAt(const std::string& path) override {
        struct stat st {};
        if (LstatAsWine(path, st) == 0) return true;
        return posix::FindAsWine(path).lookup == posix::Lookup::kAmbiguous;
    }

    std::string FolderIdentity(const std::string& path) override {
        struct stat st {};
        if (!StatAsWine(path, st) || !S_ISDIR(st.st_mode)) return {};
        return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    }

    Status Rename(const std::string& fromPath, const std::string& toPath) override {
        const std::optional<std::string> source = Existing(fromPath);
        if (!source) return posix::ErrnoStatus(ENOENT);
        int refused = 0;
        const std::optional<std::string> target = RenameTarget(toPath, *source, refused);
        if (!target) return posix::ErrnoStatus(refused);
        const std::string& from = *source;
        const std::string& to = *target;
        if (const int refused = RenameNoReplace(from, to)) return posix::ErrnoStatus(refused);
        // Lasting once done, as on Windows: the names reach the disk with
        // their folders. A sync that fails puts the name back, so that a
        // refusal has moved nothing.
        const int unsynced = SyncFoldersOf(from, to);
        if (unsynced == 0) return {};
        if (RenameNoReplace(to, from) == 0) (void)SyncFoldersOf(from, to);
        return posix::ErrnoStatus(unsynced);
    }

    Status SyncFolder(const std::string& path) override {
        const std::optional<std::string> found = Existing(path);
        if (!found) return posix::ErrnoStatus(ENOENT);
        const int fd = open(found->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return posix::ErrnoStatus(errno);
        const int error = posix::SyncFolderFd(fd);
        close(fd);
        return error ? posix::ErrnoStatus(error) : Status{};
    }

    Status RemoveFile(const std::string& built) override {
        std::string path;
        struct stat st {};
        if (const int error = LstatAsWine(built, st, &path))
            return error == ENOENT ? Status{} : posix::ErrnoStatus(error);
        if (S_ISDIR(st.st_mode)) return posix::ErrnoStatus(EISDIR);
        if (unlink(path.c_str()) != 0) return posix::ErrnoStatus(errno);
        return SyncFolder(posix::FolderOf(path));
    }

    Status RemoveLink(const std::string& built) override {
        std::string path;
        struct stat st {};
        if (const int error = LstatAsWine(built, st, &path))
            return posix::ErrnoStatus(error);
        struct stat target {};
        if (!S_ISLNK(st.st_mode) || stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
            return posix::ErrnoStatus(ENOTDIR);
        // unlink(2) takes the link alone; what it points to stays. Lasting
        // once done, as a rename is.
        if (unlink(path.c_str()) != 0) return posix::ErrnoStatus(errno);
        return SyncFolder(posix::FolderOf(path));
    }

    // A folder not found is left to the start, which says why.
    bool WorkFolderFits(const std::string& folder) override {
        const std::optional<std::string> found = Existing(folder);
        return !found || posix::FitsWineWorkFolder(*found);
    }

    bool ProgramPathFits(const std::string&) override { return true; }

    Status StartProgram(const std::string& program, const std::string& workFolder) override {
        const std::optional<std::string> found = Existing(program), folder = Existing(workFolder);
        if (!found || !folder) return posix::ErrnoStatus(ENOENT);
        return posix::StartDetached(*found, *folder, whileWaiting_);
    }

    void CallWhileWaiting(std::function<void()> whileWaiting) override { whileWaiting_ = std::move(whileWaiting); }

    std::string ForeignOwner(const std::string& folder) override {
        struct stat st {};
        if (geteuid() != 0 || folder.empty() || !StatAsWine(folder, st) || st.st_uid == 0) return {};
        return posix::UserName(st.st_uid);
    }

    PlantedLink LinkOfAnother(const std::string& path) override {
        std::string used;
        struct stat st {};
        if (LstatAsWine(path, st, &used) != 0) return {};
        uid_t owner = 0;
        if (!posix::LinkOfAnother(used, &owner)) return {};
        return {true, posix::UserName(owner)};
    }

    FolderTurn LockFolder(const std::string& folder, int waitMs) override {
        int fd = -1;
        if (const int error = OnWinePath(folder, [&fd](const std::string& p) {
                fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                return Failed(fd >= 0);
            })) {
            FolderTurn turn;
            turn.status = posix::ErrnoStatus(error);
            return turn;
        }
        FolderTurn turn = posix::LockGameFolder(fd, waitMs, FolderLockFileShown(ToUtf8(folder)));
        close(fd);
        return turn;
    }

    std::string MissingRunner(const std::string& program) override {
        // A missing program is the start's to report, by its own name.
        const std::optional<std::string> found = Existing(program);
        return found ? posix::MissingRunner(*found) : std::string();
    }

    bool ProgramIsDamaged(const std::string& program) override {
        const std::optional<std::string> found = Existing(program);
        if (!found) return false;
        // O_NONBLOCK: a FIFO in the game folder must not hang the launcher.
        const int fd = open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0) close(fd);
            return false;  // the start says why it can't be run
        }
        const ProgramImage image = ImageOf([fd](std::uint64_t offset, std::size_t count) {
            std::string bytes(count, '\0');
            const ssize_t got = pread(fd, bytes.data(), count, static_cast<off_t>(offset));
            bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
            return bytes;
        });
        close(fd);
        return image == ProgramImage::kOther;
    }

    Status CheckWine(const std::string& wine) override { return posix::CheckWine(wine, whileWaiting_); }

    bool RunsAsRoot() override { return geteuid() == 0; }

    std::string RunningProgram(const std::vector<std::string>& programs) override {
        // Compared by what is on disk; given back as the caller spelt it.
        std::vector<std::string> onDisk;
        for (const std::string& program : programs) onDisk.push_back(Existing(program).value_or(""));
        const std::string running = posix::FindRunningProgram(onDisk);
        if (running.empty()) return running;
        for (size_t i = 0; i < onDisk.size(); ++i)
            if (onDisk[i] == running) return programs[i];
        return {};
    }

    FolderUser ProcessInGameFolder(const std::string& folder) override {
        const std::optional<std::string> game = Existing(folder);
        if (!game) return {};
        posix::FolderUser user = posix::FindGameFolderUser(*game, Existing(folder + "Data").value_or(""));
        return {user.process, std::move(user.name)};
    }

    Status MoveToTrash(const std::string& path) override {
        const std::optional<std::string> found = Existing(path);
        if (!found) return posix::ErrnoStatus(ENOENT);
        return posix::MoveToTrash(*found);
    }

    std::vector<std::string> PreferredLanguages() override { return posix::SessionMessageLanguages(); }
    void UseLanguage(Language language) override { posix::SetReasonLanguage(language); }
    std::string RegistryPlace() override { return posix::DefaultWinePrefix(); }

    std::string ToUtf8(const std::string& ansi) override { return ansi; }

    WineHost* Wine() override { return this; }

    RegistryFind FindRegistryStringElsewhere(const std::string& key, const std::string& value) override {
        const posix::ToolPlaces places = posix::ToolPlacesFromEnvironment();
        std::vector<std::string> prefixes = posix::GameManagerPrefixes(places);
        // The default prefix was read already.
        std::erase(prefixes, posix::DefaultWinePrefix());
        posix::PrefixFind found = posix::FindInPrefixes(prefixes, key, value);
        const bool proton = !found.prefix.empty() && (posix::IsProtonPrefix(found.prefix) ||
                                                      posix::RecordedWineOf(found.prefix, places).proton);
        // Looked in up to the one that held it.
        std::vector<std::string> searched;
        for (const std::string& prefix : prefixes) {
            searched.push_back(prefix);
            if (prefix == found.prefix) break;
        }
        return {std::move(found.value), std::move(found.prefix), proton, std::move(searched)};
    }

    void UseWine(const std::string& wine) override { posix::ChooseWine(wine); }

    std::string ProtonPrefixWithoutWine(const std::string& program) override {
        const std::optional<std::string> found = Existing(program);
        return found ? posix::ProtonPrefixWithoutWine(*found) : std::string();
    }

    WineUse WineFor(const std::string& program) override {
        // A program not found needs nothing: the start says it is missing.
        const std::optional<std::string> found = Existing(program);
        if (!found) return {};
        WineUse use = posix::WineFor(*found, posix::FolderPartOf(*found));
        // None of its own: Wine's default, as the start leaves it.
        if (use.from != WineUse::From::kNone && use.prefix.empty()) use.prefix = posix::DefaultWinePrefix();
        return use;
    }


    std::string LogFile() override { return posix::LogFilePath(); }
    Status AppendLog(const std::string& lines) override { return posix::AppendToLog(posix::LogFilePath(), lines); }
    bool GameControllerAttached() override { return posix::GameControllerAttached(); }

private:
    // The launcher's own settings file: a Linux path as the kernel names the
    // launcher's folder, where a "\" is part of a name, not a separator.
    bool IsOwnSettings(const std::string& path) {
        const std::string folder = SettingsFolder();
        return path.size() == folder.size() + sizeof kSettingsFileName - 1 && path.starts_with(folder) &&
               path.ends_with(kSettingsFileName);
    }

    static Status Done(int result) { return result == 0 ? Status{} : posix::ErrnoStatus(errno); }

    // rename(2) that never replaces what is at `to`: 0, or errno.
    static int RenameNoReplace(const std::string& from, const std::string& to) {
        // Plain rename(2) would silently replace an empty folder or a file.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // File systems without RENAME_NOREPLACE: check first, accepting the small race.
        struct stat st {};
        if (lstat(to.c_str(), &st) == 0) return EEXIST;
        if (errno != ENOENT) return errno;
        return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    // The folders a rename changed, each synced once: 0, or the errno of the
    // first that failed. A folder the file system can't sync is no failure.
    static int SyncFoldersOf(const std::string& from, const std::string& to) {
        const std::string folders[] = {posix::FolderOf(to), posix::FolderOf(from)};
        for (size_t i = 0; i < 2; ++i) {
            if (i == 1 && folders[1] == folders[0]) break;
            const int fd = open(folders[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return errno;
            const int error = posix::SyncFolderFd(fd);
            close(fd);
            if (error) return error;
        }
        return 0;
    }

    std::once_flag settingsFolderOnce_;
    std::string settingsFolder_;
    bool settingsFolderToMake_ = false;
    std::function<void()> whileWaiting_;  // CallWhileWaiting's
};

}  // namespace

Os& NativeOs() {
    static PosixOs os;
    return os;
}

}  // namespace qs::platform
