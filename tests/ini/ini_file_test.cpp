// INI files on disk: refusals that lose nothing, bad files that read as
// Windows reads them, permissions kept, and writers that neither tear a file
// when killed nor lose each other's keys.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "posix/ini_file.h"
#include "posix/system_error.h"
#include "temp_folder.h"

using qs::platform::posix::FindIniKey;
using qs::platform::posix::ReadIniKey;
using qs::platform::posix::RemoveIniKey;
using qs::platform::posix::WriteIniKey;
using qs::test::Exists;
using qs::test::ReadFile;
using qs::test::TempFolder;
using qs::test::FolderNames;
using qs::test::WriteFile;
using namespace std::string_literals;

namespace {

mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The write must be refused with the system's reason for `error`, and leave
// the file as it was.
void ExpectRefused(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value, int error) {
    const qs::platform::Status written = WriteIniKey(path, section, key, value);
    EXPECT_EQ(written.code, error) << "write to " << path << ": " << written.reason;
    EXPECT_EQ(written.reason, qs::platform::posix::ErrnoStatus(error).reason);
    EXPECT_EQ(written.accessDenied, error == EACCES) << path;
}

// Runs body in a child process; the child's exit code tells how it went.
pid_t Spawn(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 1;
        try {
            code = body();
        } catch (const std::exception&) {  // the child must not return into the test
        }
        _exit(code);
    }
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(IniFile, ReadsWhatIsThereAndNothingElse) {
    TempFolder dir;
    const std::string ini = dir / "settings.ini";
    EXPECT_EQ(ReadIniKey(ini, "S", "a"), "") << "missing file";
    WriteFile(ini, "[Paths]\r\nAppPath = \"/games/q/\" \r\n");
    EXPECT_EQ(ReadIniKey(ini, "paths", "APPPATH"), "/games/q/");
    EXPECT_EQ(ReadIniKey(ini, "Paths", "Other"), "");
    qs::test::MakeFolder(dir / "folder.ini");
    EXPECT_EQ(ReadIniKey(dir / "folder.ini", "S", "a"), "");
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0644), 0);
    EXPECT_EQ(ReadIniKey(dir / "fifo.ini", "S", "a"), "") << "a FIFO must not hang the read";
}

TEST(IniFile, CreatesANewFileWithCrLfAndTheUsualMode) {
    TempFolder dir;
    const mode_t old = umask(027);
    WriteIniKey(dir / "new.ini", "Paths", "AppPath", "");
    WriteIniKey(dir / "new.ini", "Data folders", "Kel", "Data_Kel");
    umask(old);
    EXPECT_EQ(ReadFile(dir / "new.ini"), "[Paths]\r\nAppPath=\r\n[Data folders]\r\nKel=Data_Kel\r\n");
    EXPECT_EQ(Mode(dir / "new.ini"), 0640u);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"new.ini"}) << "no temporary file left";
}

TEST(IniFile, KeepsPermissionsAndEveryOtherByte) {
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    const std::string before = ";; the game's own file\n[Druification]\nAlternate_Script_Location=..\\RUS\\\n"
                               "Unknown = kept \n\n[Other]\r\nx=1";
    WriteFile(ini, before);
    ASSERT_EQ(chmod(ini.c_str(), 0604), 0);
    WriteIniKey(ini, "Druification", "Options_File_Name", "DruSetupEx.dat");
    WriteIniKey(ini, "Druification", "Alternate_Script_Location", "..\\RUS_Pav\\");
    EXPECT_EQ(ReadFile(ini), ";; the game's own file\n[Druification]\nAlternate_Script_Location=..\\RUS_Pav\\\n"
                             "Unknown = kept \nOptions_File_Name=DruSetupEx.dat\r\n\n[Other]\r\nx=1");
    EXPECT_EQ(Mode(ini), 0604u);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Dru.ini"});
}

TEST(IniFile, WritesThroughASymbolicLink) {
    TempFolder dir;
    qs::test::MakeFolder(dir / "real");
    WriteFile(dir / "real/x.ini", "[S]\r\na=1\r\n");
    ASSERT_EQ(symlink((dir / "real/x.ini").c_str(), (dir / "link.ini").c_str()), 0);
    WriteIniKey(dir / "link.ini", "S", "a", "2");
    EXPECT_EQ(ReadFile(dir / "real/x.ini"), "[S]\r\na=2\r\n");
    struct stat st {};
    ASSERT_EQ(lstat((dir / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
}

struct Refusal {
    const char* what;
    std::string section, key, value;
};

TEST(IniFile, RefusesLineBreaksAndNulsInNamesAndValues) {
    TempFolder dir;
    const std::string ini = dir / "s.ini";
    const std::string before = "[S]\r\na=1\r\n";
    WriteFile(ini, before);
    for (const Refusal& r : {Refusal{"CR in value", "S", "a", "x\ry"}, Refusal{"LF in value", "S", "a", "x\nb=2"},
                             Refusal{"NUL in value", "S", "a", "x\0y"s}, Refusal{"LF in key", "S", "a\nb", "1"},
                             Refusal{"CR in section", "S\r[T]", "a", "1"}, Refusal{"NUL in section", "S\0"s, "a", "1"},
                             Refusal{"NUL in key", "S", "\0"s, "1"}}) {
        SCOPED_TRACE(r.what);
        ExpectRefused(ini, r.section, r.key, r.value, EINVAL);
        EXPECT_EQ(ReadFile(ini), before);
    }
    ExpectRefused(dir / "new.ini", "S", "a", "x\ny", EINVAL);
    EXPECT_FALSE(qs::test::Exists(dir / "new.ini"));
}

TEST(IniFile, ReadOnlyFileRefusesAndStaysByteIdentical) {
    TempFolder dir;
    const std::string ini = dir / "quorvane-shell.ini";
    const std::string before = "[Paths]\r\nAppPath=/g/\r\n; note\r\n";
    WriteFile(ini, before);
    qs::test::SetReadOnly(ini, true);
    ExpectRefused(ini, "Paths", "AppPath", "/other/", EACCES);
    ExpectRefused(ini, "Paths", "AppPath", "/g/", EACCES);  // even when nothing would change
    ExpectRefused(ini, "New", "k", "v", EACCES);
    EXPECT_EQ(ReadFile(ini), before);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"quorvane-shell.ini"});
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

// A folder that takes no new file, with a writable file in it: the file is
// written where it stands (no temporary file can go beside it), growing and
// shrinking, every other byte kept. What the folder would have to take, a new
// file, is refused, and so is a read-only file.
TEST(IniFile, ReadOnlyFolderTakesAWritableFileInPlace) {
    TempFolder dir;
    qs::test::MakeFolder(dir / "game");
    const std::string ini = dir / "game/Dru.ini";
    WriteFile(ini, "; game\n[Druification]\nOptions_File_Name=a.dat\nAlternate_Script_Location=..\\RUS\\\n[Z]\nz=1");
    ASSERT_EQ(chmod(ini.c_str(), 0604), 0);
    const ino_t inode = Inode(ini);
    qs::test::SetReadOnly(dir / "game", true);

    WriteIniKey(ini, "Druification", "Options_File_Name", "a-much-longer-name.dat");
    EXPECT_EQ(ReadFile(ini), "; game\n[Druification]\nOptions_File_Name=a-much-longer-name.dat\n"
                             "Alternate_Script_Location=..\\RUS\\\n[Z]\nz=1");
    WriteIniKey(ini, "Druification", "Options_File_Name", "b");
    WriteIniKey(ini, "New", "k", "v");
    EXPECT_EQ(ReadFile(ini), "; game\n[Druification]\nOptions_File_Name=b\n"
                             "Alternate_Script_Location=..\\RUS\\\n[Z]\nz=1\r\n[New]\r\nk=v\r\n");
    EXPECT_EQ(Inode(ini), inode) << "written where it stands";
    EXPECT_EQ(Mode(ini), 0604u);

    ExpectRefused(dir / "game/new.ini", "S", "k", "v", EACCES);
    const std::string before = ReadFile(ini);
    qs::test::SetReadOnly(ini, true);
    ExpectRefused(ini, "Druification", "Options_File_Name", "c.dat", EACCES);
    qs::test::SetReadOnly(ini, false);
    qs::test::SetReadOnly(dir / "game", false);
    EXPECT_EQ(ReadFile(ini), before);
    EXPECT_EQ(FolderNames(dir / "game"), std::vector<std::string>{"Dru.ini"}) << "nothing made beside it";
}

// The same refusal from the system itself rather than the folder's read-only
// bit: another user's folder, which only root can make here.
TEST(IniFile, AnotherUsersFolderTakesAWritableFileInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    qs::test::MakeFolder(dir / "game");
    ASSERT_EQ(chmod((dir / "game").c_str(), 0755), 0);
    const std::string ini = dir / "game/quorvane-shell.ini";
    const std::string blocked = dir / "game/blocked.ini";
    WriteFile(ini, "[Paths]\r\nAppPath=/g/\r\n");
    WriteFile(blocked, "[Paths]\r\nAppPath=/g/\r\n");
    ASSERT_EQ(chmod(ini.c_str(), 0666), 0);
    ASSERT_EQ(chmod(blocked.c_str(), 0644), 0);
    const pid_t writer = Spawn([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
        if (!WriteIniKey(ini, "Data folders", "Kel", "Data_Kel")) return 1;
        const qs::platform::Status refused = WriteIniKey(blocked, "Paths", "AppPath", "/h/");
        if (refused) return 1;
        return refused.code == EACCES && refused.accessDenied ? 0 : 2;
    });
    EXPECT_EQ(ExitCode(writer), 0) << "1: a write went wrong, 2: wrong reason, 3: no other user";
    EXPECT_EQ(ReadFile(ini), "[Paths]\r\nAppPath=/g/\r\n[Data folders]\r\nKel=Data_Kel\r\n");
    EXPECT_EQ(ReadFile(blocked), "[Paths]\r\nAppPath=/g/\r\n");
    EXPECT_EQ(FolderNames(dir / "game"), (std::vector<std::string>{"blocked.ini", "quorvane-shell.ini"}));
}

TEST(IniFile, PathsThatAreNoFileRefuse) {
    TempFolder dir;
    qs::test::MakeFolder(dir / "folder.ini");
    ExpectRefused(dir / "folder.ini", "S", "a", "1", EISDIR);
    EXPECT_TRUE(qs::test::IsFolder(dir / "folder.ini"));
    EXPECT_TRUE(FolderNames(dir / "folder.ini").empty());
    ExpectRefused(dir / "missing/x.ini", "S", "a", "1", ENOENT);
    ExpectRefused(dir.path(), "S", "a", "1", EISDIR);
    ExpectRefused("", "S", "a", "1", ENOENT);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"folder.ini"});
}

struct BadFile {
    const char* what;
    std::string content, section, key, expected;
};

std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

TEST(IniFile, BadFilesReadWithoutHarmAndAWriteKeepsThem) {
    const std::string bigLine(10 << 20, 'z');
    const std::string garbage = Garbage(1 << 16, 7);
    for (const BadFile& f : {
             BadFile{"binary garbage", garbage, "S", "a", ""},
             BadFile{"garbage around a section", garbage + "\n[S]\na=1\n" + garbage, "S", "a", "1"},
             BadFile{"NUL bytes", "\0\0[S]\r\n[T]\r\na=\0x\r\n\0"s, "T", "a", ""},
             BadFile{"a NUL-only file", std::string(1000, '\0'), "S", "a", ""},
             BadFile{"UTF-8 mark", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "1"},
             BadFile{"UTF-16 mark", "\xFF\xFE[\0S\0]\0\n\0a\0=\0\xE9\0"s, "S", "a", "\xC3\xA9"},
             BadFile{"a 10 MB line", "[S]\r\na=1\r\n" + bigLine + "\r\nb=2", "S", "b", "2"},
             BadFile{"a 10 MB value", "[S]\r\na=" + bigLine, "S", "a", std::string(2047, 'z')},
         }) {
        SCOPED_TRACE(f.what);
        TempFolder dir;
        const std::string ini = dir / "bad.ini";
        WriteFile(ini, f.content);
        EXPECT_EQ(ReadIniKey(ini, f.section, f.key), f.expected);
        WriteIniKey(ini, "Added", "k", "v");
        const std::string after = ReadFile(ini);
        EXPECT_EQ(after.substr(0, f.content.size()), f.content) << "the file's bytes are kept";
        EXPECT_EQ(ReadIniKey(ini, "Added", "k"), "v");
        EXPECT_EQ(ReadIniKey(ini, f.section, f.key), f.expected);
    }
}

TEST(IniFile, AnIoErrorRefusesAndLeavesNoTrace) {
    TempFolder dir;
    const std::string ini = dir / "big.ini";
    const std::string before = "[S]\r\npad=" + std::string(64 << 10, 'p') + "\r\nk=1\r\n";
    WriteFile(ini, before);
    // A file-size limit below the file's size makes the temporary file's write fail.
    const pid_t writer = Spawn([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        const qs::platform::Status written = WriteIniKey(ini, "S", "k", "2");
        if (written) return 1;
        return written.code == EFBIG ? 0 : 2;
    });
    EXPECT_EQ(ExitCode(writer), 0) << "1: not refused, 2: not the system's reason";
    EXPECT_EQ(ReadFile(ini), before);
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"big.ini"}) << "the temporary file is removed";
}

// A writer that holds the folder's lock past the wait (hung, or at work for
// good): the write is refused, never done without its turn, and the file
// keeps every byte.
TEST(IniFile, AWriteWhoseTurnNeverComesIsRefused) {
    TempFolder dir;
    const std::string ini = dir / "held.ini";
    WriteFile(ini, "[S]\r\nk=1\r\n");
    // Another open of the folder: flock(2) locks of two opens exclude each other.
    const int holder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const qs::platform::Status written = WriteIniKey(ini, "S", "k", "2");
    close(holder);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.code, EWOULDBLOCK);
    EXPECT_EQ(ReadFile(ini), "[S]\r\nk=1\r\n");
}

// Two launchers at once, each writing 500 keys of its own into one file.
TEST(IniFile, TwoProcessesWritingAtOnceLoseNoKey) {
    TempFolder dir;
    const std::string ini = dir / "shared.ini";
    WriteFile(ini, "; shared\r\n[Both]\r\n");
    constexpr int kKeys = 500;
    // Both start on one signal, the end of the gate pipe, so their writes overlap.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> writers;
    for (const char* who : {"a", "b"}) {
        writers.push_back(Spawn([&, who] {
            close(gate[1]);
            char go;
            if (read(gate[0], &go, 1) != 0) return 4;
            for (int i = 0; i < kKeys; ++i)
                WriteIniKey(ini, i % 2 ? "Both" : who, who + std::to_string(i), std::to_string(i));
            return 0;
        }));
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : writers) EXPECT_EQ(ExitCode(pid), 0);
    int missing = 0;
    for (const char* who : {"a", "b"})
        for (int i = 0; i < kKeys; ++i)
            missing += ReadIniKey(ini, i % 2 ? "Both" : who, who + std::to_string(i)) != std::to_string(i);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ReadFile(ini).substr(0, 18), "; shared\r\n[Both]\r\n");
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"shared.ini"});
}

TEST(IniFile, ReadersSeeTheOldOrTheNewValueNeverAHalfWrittenFile) {
    TempFolder dir;
    const std::string ini = dir / "s.ini";
    const std::string padding(256 << 10, 'p');
    WriteFile(ini, "[S]\r\npad=" + padding + "\r\nk=A\r\n");
    const pid_t writer = Spawn([&] {
        for (int i = 0; i < 100; ++i) WriteIniKey(ini, "S", "k", i % 2 ? "A" : "B");
        return 0;
    });
    int torn = 0, reads = 0;
    for (int status = 0; waitpid(writer, &status, WNOHANG) == 0; ++reads) {
        const std::string v = ReadIniKey(ini, "S", "k");
        torn += v != "A" && v != "B";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

TEST(IniFile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    TempFolder dir;
    const std::string ini = dir / "s.ini";
    const std::string head = "[S]\r\npad=" + std::string(1 << 20, 'p') + "\r\nk=";
    const std::string oldFile = head + "old\r\n", newFile = head + "new\r\n";
    // Kills land anywhere in the time a whole write (in a fresh process) takes.
    WriteFile(ini, oldFile);
    const auto start = std::chrono::steady_clock::now();
    ExitCode(Spawn([&] {
        WriteIniKey(ini, "S", "k", "new");
        return 0;
    }));
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(42);
    for (int round = 0; round < 40; ++round) {
        WriteFile(ini, oldFile);
        const pid_t writer = Spawn([&] {
            WriteIniKey(ini, "S", "k", "new");
            return 0;
        });
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
        kill(writer, SIGKILL);
        ExitCode(writer);
        const std::string now = ReadFile(ini);
        EXPECT_TRUE(now == oldFile || now == newFile) << "round " << round << ": " << now.size() << " bytes";
        // The next write (in this process) still works and cleans up after itself.
        WriteIniKey(ini, "S", "k", "next");
        EXPECT_EQ(ReadIniKey(ini, "S", "k"), "next");
    }
}

// What a writer killed between making its temporary file and renaming it
// left goes at the next write of that file, and nothing else does.
TEST(IniFile, NextWriteRemovesKilledWritersTemporaryFilesOnly) {
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    WriteFile(ini, "[S]\r\nk=old\r\n");
    const std::vector<std::string> leftovers = {".Dru.ini.Ab3xY9", ".Dru.ini.000000", ".Dru.ini.zzzzzz"};
    std::vector<std::string> kept = {
        ".Dru.ini.Ab3xY",       // too short
        ".Dru.ini.Ab3xY9z",     // too long
        ".Dru.ini.Ab3x-9",      // no name mkostemp gives
        ".Dru.ini.Ab3x.9",
        ".dru.ini.Ab3xY9",      // another file's
        ".Other.ini.Ab3xY9",
        "Dru.ini.Ab3xY9",
        ".Dru.ini.Folder",      // a folder
        ".Dru.ini.Link01",      // a link, whatever it points to
        "Dru.ini",
    };
    for (const std::string& name : leftovers) WriteFile(dir / name, "[S]\r\nk=half");
    for (const std::string& name : kept) {
        if (name == ".Dru.ini.Folder") qs::test::MakeFolder(dir / name);
        else if (name == ".Dru.ini.Link01") ASSERT_EQ(symlink((dir / ".Dru.ini.zzzzzz").c_str(), (dir / name).c_str()), 0);
        else if (name != "Dru.ini") WriteFile(dir / name, "x");
    }
    WriteIniKey(ini, "S", "k", "new");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FolderNames(dir.path()), kept);
    EXPECT_EQ(ReadFile(ini), "[S]\r\nk=new\r\n");
}

// The Windows exe's copies ("Dru.ini.qs-<id>-<n>.tmp"), whose Wine process
// ids tell nothing here: an old one is a killed writer's and goes, a fresh
// one may be a live writer's and stays.
TEST(IniFile, NextWriteRemovesTheExesOldCopiesOnly) {
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    WriteFile(ini, "[S]\r\nk=old\r\n");
    for (const char* name : {"Dru.ini.qs-296-1.tmp", "Dru.ini.qs-300-2.tmp", "Dru.ini.qs-x-1.tmp"})
        WriteFile(dir / name, "[S]\r\nk=half");
    const struct timespec old[2] = {{.tv_sec = time(nullptr) - 3600, .tv_nsec = 0}, {.tv_sec = time(nullptr) - 3600, .tv_nsec = 0}};
    for (const char* name : {"Dru.ini.qs-296-1.tmp", "Dru.ini.qs-x-1.tmp"})
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), old, 0), 0);
    ASSERT_TRUE(WriteIniKey(ini, "S", "k", "new"));
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"Dru.ini", "Dru.ini.qs-300-2.tmp", "Dru.ini.qs-x-1.tmp"}));
}

// A writer at work holds the folder's lock from before it makes its
// temporary file until after the rename: the next writer waits, and its
// cleanup comes only once that file is renamed and gone.
TEST(IniFile, ALiveWritersTemporaryFileIsNeverTouched) {
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    WriteFile(ini, "[S]\r\nk=old\r\n");
    const std::string live = dir / ".Dru.ini.Live01";
    const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    WriteFile(live, "[S]\r\nk=live\r\n");

    const pid_t writer = Spawn([&] {
        close(folder);  // the lock stays the parent's alone
        WriteIniKey(ini, "T", "other", "1");
        return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadFile(live), "[S]\r\nk=live\r\n") << "touched while its writer held the folder";
    EXPECT_EQ(ReadFile(ini), "[S]\r\nk=old\r\n");
    ASSERT_EQ(rename(live.c_str(), ini.c_str()), 0);
    close(folder);
    EXPECT_EQ(ExitCode(writer), 0);
    EXPECT_EQ(ReadFile(ini), "[S]\r\nk=live\r\n[T]\r\nother=1\r\n");
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Dru.ini"});
}

// Where the file system takes no flock, no writer can tell a live writer's
// file from a dead one's: nothing is removed. Stood in for by a filter that
// fails flock(2) with ENOLCK, as such file systems do.
TEST(IniFile, NoCleanupWithoutAFolderLock) {
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    WriteFile(ini, "[S]\r\nk=old\r\n");
    WriteFile(dir / ".Dru.ini.Ab3xY9", "[S]\r\nk=other writer\r\n");
    const pid_t writer = Spawn([&] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return 3;
        WriteIniKey(ini, "S", "k", "new");
        return 0;
    });
    ASSERT_EQ(ExitCode(writer), 0) << "3: no filter";
    EXPECT_EQ(ReadFile(ini), "[S]\r\nk=new\r\n") << "written all the same";
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{".Dru.ini.Ab3xY9", "Dru.ini"}));
}

// Runs `body` in a child whose fsync(2) calls, which the writer makes for
// folders alone (files get fdatasync), fail with `error`.
pid_t SpawnWithFolderSyncFailing(int error, const std::function<int()>& body) {
    return Spawn([error, body] {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return 3;
        return body();
    });
}

// A folder the file system can't sync (EINVAL, as some FUSE mounts answer)
// is no refusal; an I/O error is, and the file is written all the same: the
// caller must take the write as done.
TEST(IniFile, AFolderSyncRefusedOnlyForAnIoErrorAndTheFileIsWrittenEitherWay) {
    const struct {
        int error;
        int expected;  // the write's errno; 0 when done
    } cases[] = {{EINVAL, 0}, {EOPNOTSUPP, 0}, {EIO, EIO}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        TempFolder dir;
        const std::string ini = dir / "Dru.ini";
        WriteFile(ini, "[S]\r\nk=old\r\n");
        const pid_t writer = SpawnWithFolderSyncFailing(c.error, [&] {
            const qs::platform::Status written = WriteIniKey(ini, "S", "k", "new");
            return written.code == c.expected ? 0 : 1;
        });
        EXPECT_EQ(ExitCode(writer), 0) << "1: another outcome, 3: no filter";
        EXPECT_EQ(ReadFile(ini), "[S]\r\nk=new\r\n");
        EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"Dru.ini"});
    }
}

// A file of another user, written by root (a launcher run with sudo), stays
// that user's with its mode: the player can go on writing it.
TEST(IniFile, AnotherUsersFileKeepsItsOwnerAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to write another user's file";
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    WriteFile(ini, "[S]\r\nk=old\r\n");
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(chown(ini.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(ini.c_str(), 0640), 0);
    ASSERT_TRUE(WriteIniKey(ini, "S", "k", "new"));
    ASSERT_TRUE(RemoveIniKey(ini, "S", "k"));
    struct stat st {};
    ASSERT_EQ(stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(ini), "[S]\r\n");
}

// A key taken back goes with its line, a section with all its lines; a
// missing key or file is no refusal and makes nothing.
TEST(IniFile, RemovingAKeyOrSectionKeepsEveryOtherByte) {
    using IniKey = qs::platform::Os::IniKey;
    TempFolder dir;
    const std::string ini = dir / "Dru.ini";
    WriteFile(ini, "; mine\n[S]\nA = 1\r\nk=v\r\n\n[T]\nk=t\n[U]\nu=1\n");
    EXPECT_EQ(FindIniKey(ini, "s", "K"), IniKey::kThere);
    ASSERT_TRUE(RemoveIniKey(ini, "s", "K"));
    EXPECT_EQ(ReadFile(ini), "; mine\n[S]\nA = 1\r\n\n[T]\nk=t\n[U]\nu=1\n");
    EXPECT_EQ(FindIniKey(ini, "S", "k"), IniKey::kNoKey);
    EXPECT_EQ(FindIniKey(ini, "T", "k"), IniKey::kThere);
    EXPECT_EQ(FindIniKey(ini, "V", "k"), IniKey::kNoSection);
    ASSERT_TRUE(RemoveIniKey(ini, "S", "k"));
    ASSERT_TRUE(RemoveIniKey(ini, "t", ""));
    EXPECT_EQ(ReadFile(ini), "; mine\n[S]\nA = 1\r\n\n[U]\nu=1\n");
    ASSERT_TRUE(RemoveIniKey(dir / "none.ini", "S", "k"));
    EXPECT_EQ(FindIniKey(dir / "none.ini", "S", "k"), IniKey::kNoFile);
    EXPECT_FALSE(Exists(dir / "none.ini"));
}

}  // namespace
