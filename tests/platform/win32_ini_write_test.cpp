// The Windows INI write, which edits a copy and moves it over the file: the
// file comes out as the profile function writes it in place, a refused file
// is left alone, and copies of ended writers go at the next write.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os.h"
#include "temp_folder.h"
#include "win32/ini_copy.h"
#include "win32/lock_name.h"

namespace qs::test {
namespace {

platform::Os& os = platform::NativeOs();

struct Edit {
    const char* what;
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;  // nullptr: the key removed
};

TEST(Win32IniWriteTest, FileComesOutAsTheProfileFunctionWritesItInPlace) {
    const std::vector<Edit> edits{
        {"a new file", nullptr, "Paths", "AppPath", "C:\\Game\\"},
        {"a key changed", "[Graphics]\r\nWidth=1024\r\n[Druification]\r\nOptions_File_Name=A.dat\r\n", "Druification",
         "Options_File_Name", "B.dat"},
        {"a section added", "[Graphics]\r\nWidth=1024\r\n", "Last options", "Dru_Options_File_Name", "DruOwn.dat"},
        {"a key removed", "[Graphics]\r\nWidth=1024\r\n[Druification]\r\nOptions_File_Name=A.dat\r\n", "Druification",
         "Options_File_Name", nullptr},
        {"line feeds, comments, no last line break", "; game\n[Graphics]\nWidth=1024\n\n[X]\nk = v", "Graphics",
         "Height", "768"},
        {"an empty file", "", "Paths", "AppPath", "C:\\"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        TempFolder folder;
        const std::string ours = folder / "ours.ini", theirs = folder / "theirs.ini";
        if (e.before) {
            WriteFile(ours, e.before);
            WriteFile(theirs, e.before);
        }
        const platform::Status status = e.value ? os.WriteIni(ours, e.section, e.key, e.value)
                                                : os.RemoveIniKey(ours, e.section, e.key);
        ASSERT_TRUE(status) << status.reason;
        WritePrivateProfileStringA(e.section, e.key, e.value, theirs.c_str());
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());
        EXPECT_EQ(ReadFile(ours), ReadFile(theirs));
        EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"ours.ini", "theirs.ini"}))
            << "no copy is left";
    }
}

TEST(Win32IniWriteTest, FileThatRefusesWritesIsRefusedWithTheSystemsReasonAndLeftAlone) {
    TempFolder folder;
    const std::string file = folder / "Dru.ini";
    const std::string before = "[Graphics]\r\nWidth=1024\r\n";
    WriteFile(file, before);
    {
        WriteBlocker blocker(file);
        for (const bool remove : {false, true}) {
            const platform::Status status = remove ? os.RemoveIniKey(file, "Graphics", "Width")
                                                   : os.WriteIni(file, "Graphics", "Width", "800");
            EXPECT_FALSE(status);
            EXPECT_NE(status.reason, "");
            EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"Dru.ini"}) << "no copy is left";
        }
    }
    EXPECT_EQ(ReadFile(file), before);
}

// The id of a process that has ended.
DWORD EndedProcessId() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    char command[] = "cmd.exe /c exit";
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

TEST(Win32IniWriteTest, CopiesOfEndedWritersGoAtTheNextWriteAndNothingElse) {
    TempFolder folder;
    const std::string file = folder / "quorvane-shell.ini";
    WriteFile(file, "[Paths]\r\nAppPath=C:\\Game\\\r\n");
    const DWORD ended = EndedProcessId();
    ASSERT_NE(ended, 0u);
    const std::string dead = "quorvane-shell.ini.qs-" + std::to_string(ended) + "-3.tmp";
    // A live writer's copy (this process's), and names of the game's or another file's.
    const std::string live = "quorvane-shell.ini.qs-" + std::to_string(GetCurrentProcessId()) + "-1.tmp";
    const std::vector<std::string> kept{live, "quorvane-shell.ini.qs-backup.tmp", "quorvane-shell.ini.qs-12.tmp",
                                        "other.ini.qs-" + std::to_string(ended) + "-1.tmp"};
    WriteFile(folder / dead, "[Paths]\r\nAppPath=");
    for (const std::string& name : kept) WriteFile(folder / name, "x");

    ASSERT_TRUE(os.WriteIni(file, "Paths", "AppPath", "D:\\Game\\"));
    EXPECT_FALSE(Exists(folder / dead));
    for (const std::string& name : kept) EXPECT_TRUE(Exists(folder / name)) << name;
    EXPECT_EQ(os.ReadIni(file, "Paths", "AppPath"), "D:\\Game\\");
}

// The Linux launcher's temporary file, left when it was killed and the exe
// writes the file next: an old one goes, a fresh one may be a live writer's.
TEST(Win32IniWriteTest, TheLinuxLaunchersOldTemporaryFilesGoToo) {
    TempFolder folder;
    const std::string file = folder / "Dru.ini";
    WriteFile(file, "[Druification]\r\n");
    for (const char* name : {".Dru.ini.Ab3xY9", ".Dru.ini.000000", ".Dru.ini.Ab3xY"}) WriteFile(folder / name, "x");
    for (const char* name : {".Dru.ini.Ab3xY9", ".Dru.ini.Ab3xY"}) {
        const HANDLE handle = CreateFileA((folder / name).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        FILETIME old;
        GetSystemTimeAsFileTime(&old);
        ULARGE_INTEGER at{{old.dwLowDateTime, old.dwHighDateTime}};
        at.QuadPart -= 3600ull * 10000000ull;
        old = {at.LowPart, at.HighPart};
        ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &old));
        CloseHandle(handle);
    }
    ASSERT_TRUE(os.WriteIni(file, "Druification", "Options_File_Name", "a.dat"));
    EXPECT_FALSE(Exists(folder / ".Dru.ini.Ab3xY9"));
    EXPECT_TRUE(Exists(folder / ".Dru.ini.000000")) << "fresh: a live writer's";
    EXPECT_TRUE(Exists(folder / ".Dru.ini.Ab3xY")) << "no name the Linux launcher gives";
}

// Windows soon gives an ended writer's process id to another process: a copy
// the ended one left under the very name this process's next write takes
// must neither refuse the write nor lend it its text.
TEST(Win32IniWriteTest, ACopyLeftUnderTheNextWritesNameIsNoObstacle) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "the file there" : "no file yet");
        TempFolder folder;
        const std::string file = folder / "quorvane-shell.ini";
        if (fileThere) WriteFile(file, "[Paths]\r\nAppPath=C:\\Game\\\r\n");
        // The name the next write will take: one number on from this one.
        const std::string now = platform::win32::IniCopyName(file);
        const size_t dash = now.rfind('-');
        const std::string next = now.substr(0, dash + 1) + std::to_string(std::stoul(now.substr(dash + 1)) + 1) + ".tmp";
        WriteFile(next, "[Paths]\r\nAppPath=C:\\Old\\\r\n[Stale]\r\nKey=1\r\n");
        SetFileAttributesA(next.c_str(), FILE_ATTRIBUTE_READONLY);

        ASSERT_TRUE(os.WriteIni(file, "Paths", "AppPath", "D:\\Game\\"));
        EXPECT_EQ(os.ReadIni(file, "Paths", "AppPath"), "D:\\Game\\");
        EXPECT_EQ(os.ReadIni(file, "Stale", "Key"), "");
        EXPECT_FALSE(Exists(next));
    }
}

// Another writer holding the file's turn past the wait (hung, or at work for
// good): the write is refused with the wait's own reason, never done without
// its turn, and the file keeps every byte.
TEST(Win32IniWriteTest, AWriteWhoseTurnNeverComesIsRefused) {
    TempFolder folder;
    const std::string path = folder / "held.ini";
    WriteFile(path, "[S]\r\nk=1\r\n");
    struct Holder {
        std::wstring name;
        HANDLE ready, release;
    } holder{platform::win32::LockName(L"ini", path), CreateEventW(nullptr, TRUE, FALSE, nullptr),
             CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // A thread of its own: a mutex is its owning thread's to take again.
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* arg) -> DWORD {
            auto* h = static_cast<Holder*>(arg);
            const HANDLE mutex = CreateMutexW(nullptr, TRUE, h->name.c_str());
            SetEvent(h->ready);
            WaitForSingleObject(h->release, INFINITE);
            ReleaseMutex(mutex);
            CloseHandle(mutex);
            return 0;
        },
        &holder, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(holder.ready, INFINITE);
    const platform::Status written = os.WriteIni(path, "S", "k", "2");
    SetEvent(holder.release);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(holder.ready);
    CloseHandle(holder.release);
    EXPECT_FALSE(written);
    EXPECT_EQ(written.code, static_cast<int>(WAIT_TIMEOUT));
    EXPECT_EQ(ReadFile(path), "[S]\r\nk=1\r\n");
}

}  // namespace
}  // namespace qs::test
