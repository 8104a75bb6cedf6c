// The game folder's lock on Linux: one lock for every spelling of the folder
// and every user who may switch it, none for anyone else, and never a launch
// that goes on as if locked when no lock was had. Cases for other users run
// in a child that drops to "nobody" when the tests run as root.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <grp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_prefix.h"
#include "in_child.h"
#include "os.h"
#include "posix/folder_lock.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using Turn = platform::Os::FolderTurn;
using platform::posix::kFolderLockFile;

platform::Os& os = platform::NativeOs();

// A turn in a few words, for comparing in tables.
std::string Told(const Turn& turn) {
    if (turn.lock) return "lock";
    if (turn.busy) return "busy";
    if (turn.status.code == 0 || turn.status.reason.empty()) return "no lock and no reason";
    return "refused: " + std::string(strerrorname_np(turn.status.code));
}

// What LockFolder gives in a child process, as `uid` when the tests run as
// root (else as this user); the child ends at once, letting its lock go.
std::string InChild(const std::string& folder, uid_t uid = kNobody) {
    const ChildResult child = InChildAs(uid, [&] { return Told(os.LockFolder(folder, 0)); });
    return child.ok ? child.text : "child failed: " + std::to_string(child.status);
}

// Another launcher in a process of its own, holding the folder's lock until
// told to let go or killed.
class Holder {
public:
    explicit Holder(const std::string& folder) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go[1]);
            const Turn turn = os.LockFolder(folder, 0);
            const char held = turn.lock ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(3);
            char byte;
            while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        go_ = go[1];
        char held = 'n';
        while (read(ready[0], &held, 1) < 0 && errno == EINTR) {
        }
        close(ready[0]);
        held_ = held == 'y';
    }
    ~Holder() { End(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool held() const { return held_; }
    void Release() {
        if (go_ >= 0) close(go_);
        go_ = -1;
    }
    void Kill() {
        if (pid_ > 0) kill(pid_, SIGKILL);
        End();
    }

private:
    void End() {
        Release();
        if (pid_ > 0) {
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    int go_ = -1;
    bool held_ = false;
};

// A game folder inside a hand-made prefix, so its Windows spellings lead there too.
class FolderLock : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder(game);
        prefix.Link("dosdevices/z:", "/");
    }
    std::string lockFile() const { return game + "/" + kFolderLockFile; }

    FakePrefix prefix;
    ScopedEnv winePrefix{"WINEPREFIX", prefix.path()};
    const std::string game = prefix / "drive_c/Games/Quorvane";
};

// Every launcher of the folder meets the one lock, however its settings
// spell the folder's path, and only inside the folder is anything made.
TEST_F(FolderLock, EverySpellingOfTheFolderMeetsOneLock) {
    std::string zPath = "Z:" + game + "\\";
    for (char& c : zPath)
        if (c == '/') c = '\\';
    ASSERT_EQ(symlink(game.c_str(), prefix.outside("linked").c_str()), 0);
    const std::vector<std::string> spellings = {
        game + "/",
        game,
        prefix / "drive_c/GAMES/quorvane/",
        prefix / "dosdevices/c:/Games/Quorvane",
        "C:\\Games\\Quorvane\\",
        "c:\\games\\QUORVANE",
        zPath,
        prefix.outside("linked") + "/",
    };
    const std::vector<std::string> outsideBefore = FolderNames(prefix.outside(""));
    for (const std::string& holding : spellings) {
        Turn held = os.LockFolder(holding, 0);
        ASSERT_EQ(Told(held), "lock") << holding;
        for (const std::string& other : spellings) {
            EXPECT_EQ(Told(os.LockFolder(other, 0)), "busy") << other << " while " << holding << " holds it";
            EXPECT_EQ(InChild(other, 0), "busy") << other << " in another process while " << holding << " holds it";
        }
    }
    EXPECT_EQ(FolderNames(game), std::vector<std::string>{kFolderLockFile});
    EXPECT_EQ(FolderNames(prefix.outside("")), outsideBefore);
}

TEST_F(FolderLock, BusyWhileAnotherProcessHoldsItUntilItLetsGoOrEnds) {
    {
        Holder other(game);
        ASSERT_TRUE(other.held());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Told(os.LockFolder(game, 200)), "busy");
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << "waited for it";
        other.Kill();
        EXPECT_EQ(Told(os.LockFolder(game, 0)), "lock") << "a killed launcher's lock goes with it";
    }
    // A launcher that lets go while another waits hands it over.
    Holder other(game);
    ASSERT_TRUE(other.held());
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Release();
    });
    EXPECT_EQ(Told(os.LockFolder(game, 10000)), "lock");
    release.join();
}

// Whatever else sits at the lock file's name is left alone, and the launch
// gets the system's reason instead of a lock.
TEST_F(FolderLock, AnythingButAPlainFileAtItsNameIsRefused) {
    const std::string target = prefix.outside("target");
    WriteFile(target, "kept");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        const char* told;
    } const cases[] = {
        {"link to a file", [&](const std::string& p) { ASSERT_EQ(symlink(target.c_str(), p.c_str()), 0); },
         "refused: ELOOP"},
        {"link to nothing",
         [&](const std::string& p) { ASSERT_EQ(symlink(prefix.outside("none").c_str(), p.c_str()), 0); },
         "refused: ELOOP"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0666), 0); }, "refused: EEXIST"},
        {"folder", [](const std::string& p) { MakeFolder(p); }, "refused: EISDIR"},
        {"socket",
         [](const std::string& p) {
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(p.size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, p.c_str());
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(s);
         },
         "refused: ENXIO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(lockFile());
        struct stat before {};
        ASSERT_EQ(lstat(lockFile().c_str(), &before), 0);
        const Turn turn = os.LockFolder(game, 0);
        EXPECT_EQ(Told(turn), c.told);
        // The player is told what to look at: the lock file, with the system's reason.
        const std::string named = "'" + lockFile() + "': ";
        EXPECT_EQ(turn.status.reason.rfind(named, 0), 0u) << turn.status.reason;
        EXPECT_GT(turn.status.reason.size(), named.size()) << turn.status.reason;
        struct stat after {};
        ASSERT_EQ(lstat(lockFile().c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        std::filesystem::remove(lockFile());
    }
    EXPECT_EQ(ReadFile(target), "kept");
    EXPECT_FALSE(Exists(prefix.outside("none")));
}

TEST_F(FolderLock, NoLockWithoutAFolderThatTakesIt) {
    EXPECT_EQ(Told(os.LockFolder(prefix / "drive_c/Games/Missing/", 0)), "refused: ENOENT");
    EXPECT_EQ(Told(os.LockFolder("D:\\Games\\Quorvane\\", 0)), "refused: ENOENT") << "a drive the prefix lacks";
    WriteFile(prefix / "drive_c/Games/file", "");
    EXPECT_EQ(Told(os.LockFolder(prefix / "drive_c/Games/file/", 0)), "refused: ENOTDIR");

    // A folder that takes no new file, tried as an ordinary user (root may write anywhere).
    ASSERT_EQ(chmod(prefix.outside("").c_str(), 0755), 0);
    for (const std::string& folder : {prefix.path(), prefix / "drive_c", prefix / "drive_c/Games"})
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(game.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(game.c_str(), 0555), 0);
    EXPECT_EQ(InChild(game, geteuid() == 0 ? kNobody : geteuid()), "refused: EACCES");
    EXPECT_TRUE(FolderNames(game).empty());
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
}

// A file system without record locks (fcntl(2) fails with ENOLCK, as some
// network mounts do, stood in for by a filter): no lock, and the reason, never
// a lock taken for had.
TEST_F(FolderLock, AFileSystemWithoutLocksGivesNoLock) {
    const ChildResult child = InChildAs(geteuid(), [&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return std::string("no filter");
        return Told(os.LockFolder(game, 0));
    });
    ASSERT_TRUE(child.ok) << child.status;
    EXPECT_EQ(child.text, "refused: ENOLCK");
}

// Only those who may switch the folder get its lock: a user who may merely
// read it can't hold the player's launches back, and a lock file another
// user keeps from the player gives the system's reason, never a free pass.
TEST_F(FolderLock, OnlyUsersWhoMaySwitchTheFolderShareIt) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    ASSERT_EQ(chmod(prefix.outside("").c_str(), 0755), 0);
    for (const std::string& folder : {prefix.path(), prefix / "drive_c", prefix / "drive_c/Games"})
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);

    // The player's folder, readable by all: the lock is the player's alone.
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    {
        Turn held = os.LockFolder(game, 0);
        ASSERT_EQ(Told(held), "lock");
        EXPECT_EQ(InChild(game), "refused: EACCES");
    }
    EXPECT_EQ(Told(os.LockFolder(game, 0)), "lock") << "no one else held it";
    struct stat st {};
    ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A folder everyone may switch: everyone meets the lock.
    std::filesystem::remove(lockFile());
    ASSERT_EQ(chmod(game.c_str(), 0777), 0);
    {
        Turn held = os.LockFolder(game, 0);
        ASSERT_EQ(Told(held), "lock");
        EXPECT_EQ(InChild(game), "busy");
    }
    EXPECT_EQ(InChild(game), "lock");

    // Another user's folder, locked first by root (a launcher run after su):
    // the lock file is the folder owner's, who can still take it.
    std::filesystem::remove(lockFile());
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    ASSERT_EQ(chown(game.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(Told(os.LockFolder(game, 0)), "lock");
    ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(InChild(game), "lock");

    // A file another user made once and kept to themselves (root, an older
    // launcher): the folder's owner puts a lock file of its own in its place.
    std::filesystem::remove(lockFile());
    WriteFile(lockFile(), "");
    ASSERT_EQ(chmod(lockFile().c_str(), 0600), 0);
    EXPECT_EQ(InChild(game), "lock");
    ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody) << "the owner's own now";
    EXPECT_EQ(InChild(game), "lock") << "and again";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(game), {}), 1) << "nothing else left behind";

    // In a folder that is not theirs, a user still can't take over another's lock file.
    ASSERT_EQ(chown(game.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(game.c_str(), 0777), 0);
    std::filesystem::remove(lockFile());
    WriteFile(lockFile(), "");
    ASSERT_EQ(chmod(lockFile().c_str(), 0600), 0);
    EXPECT_EQ(InChild(game), "refused: EACCES");
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
}

// A record lock on the lock file's first byte, as Wine's server takes it for
// the Windows exe's LockFileEx: `lock` or `busy`, in a process of its own.
std::string RecordLockInChild(const std::string& file) {
    const ChildResult child = InChildAs(0, [&] {
        const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return std::string("open failed");
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 0;
        range.l_len = 1;
        return std::string(fcntl(fd, F_SETLK, &range) == 0 ? "lock" : "busy");
    });
    return child.ok ? child.text : "child failed";
}

// The Windows exe under Wine and this launcher on one game folder exclude
// each other, both ways, through the lock file's first byte.
TEST_F(FolderLock, MeetsTheRecordLockTheWindowsExeTakesUnderWine) {
    {
        Turn held = os.LockFolder(game, 0);
        ASSERT_EQ(Told(held), "lock");
        EXPECT_EQ(RecordLockInChild(lockFile()), "busy");
    }
    EXPECT_EQ(RecordLockInChild(lockFile()), "lock") << "let go with the launch";

    // The other way: a process holding the record lock keeps launches waiting.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        close(go[1]);
        const int fd = open(lockFile().c_str(), O_RDWR);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_len = 1;
        const char held = fd >= 0 && fcntl(fd, F_SETLK, &range) == 0 ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(3);
        char byte;
        while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    char held = 'n';
    while (read(ready[0], &held, 1) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(Told(os.LockFolder(game, 100)), "busy");
    close(go[1]);
    while (waitpid(holder, nullptr, 0) < 0 && errno == EINTR) {
    }
    EXPECT_EQ(Told(os.LockFolder(game, 0)), "lock") << "the holder ended";

    // A lock file the exe made under Wine, with the umask's rights: no
    // longer readable to those who may not switch the folder once a launch used it.
    std::filesystem::remove(lockFile());
    WriteFile(lockFile(), "");
    ASSERT_EQ(chmod(lockFile().c_str(), 0644), 0);
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    EXPECT_EQ(Told(os.LockFolder(game, 0)), "lock");
    struct stat st {};
    ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The lock needs no runtime folder: unset, unusable or another user's, the
// folder's own lock is met as ever and nothing is made anywhere else.
TEST_F(FolderLock, RuntimeFolderPlaysNoPart) {
    TempFolder runtime;
    const std::optional<std::string> values[] = {std::nullopt, "", "relative", "/proc/none", runtime.path()};
    if (chmod(runtime.path().c_str(), 0500) != 0) FAIL();
    for (const auto& value : values) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv env("XDG_RUNTIME_DIR", value);
        Turn held = os.LockFolder(game, 0);
        ASSERT_EQ(Told(held), "lock");
        EXPECT_EQ(Told(os.LockFolder(game, 0)), "busy");
        EXPECT_EQ(InChild(game, 0), "busy");
    }
    chmod(runtime.path().c_str(), 0700);
    EXPECT_TRUE(FolderNames(runtime.path()).empty());
    EXPECT_EQ(FolderNames(game), std::vector<std::string>{kFolderLockFile});
}

}  // namespace
}  // namespace qs::test
