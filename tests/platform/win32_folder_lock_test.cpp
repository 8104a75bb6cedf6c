// The exe's game folder lock: one for every spelling of the folder, and one
// that the Linux launcher on the same folder meets, both ways.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "os.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

platform::Os& os = platform::NativeOs();
using Turn = platform::Os::FolderTurn;

std::string Told(const Turn& turn) {
    if (turn.lock) return "lock";
    if (turn.busy) return "busy";
    return "refused: " + turn.status.reason;
}

// A Windows path as Wine's Unix side names it; "" outside Wine.
std::string UnixPath(const std::string& path) {
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    const std::wstring wide(path.begin(), path.end());
    char* unix = toUnix(wide.c_str());
    if (!unix) return {};
    std::string result = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Another launcher: this test program again, running only the test below,
// which tries the folder's lock as QS_TRY_FOLDER spells it. "lock" or "busy".
std::string TriedInAnotherProcess(const std::string& spelling) {
    SetEnvironmentVariableA("QS_TRY_FOLDER", spelling.c_str());
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = "\"" + std::string(self) +
                       "\" --gtest_also_run_disabled_tests --gtest_filter=WindowsFolderLock.DISABLED_TryFromEnvironment";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
    SetEnvironmentVariableA("QS_TRY_FOLDER", nullptr);
    if (!started) return "not started";
    DWORD code = 2;
    WaitForSingleObject(info.hProcess, 60000);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code == 0 ? "lock" : code == 1 ? "busy" : "failed";
}

TEST(WindowsFolderLock, DISABLED_TryFromEnvironment) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("QS_TRY_FOLDER", folder, MAX_PATH)) return;
    std::fflush(stdout);
    ExitProcess(os.LockFolder(folder, 0).lock ? 0 : 1);
}

std::string CaseFlipped(std::string path) {
    for (char& c : path) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return path;
}

// Launchers whose settings reach one folder through different drive letters
// (C: and Wine's Z:) or another letter case take turns all the same.
TEST(WindowsFolderLock, EverySpellingOfTheFolderMeetsOne) {
    TempFolder game;
    std::string folder = game.path();
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    std::vector<std::string> spellings = {folder + "\\", CaseFlipped(folder)};
    if (const std::string unix = UnixPath(folder); !unix.empty()) {
        std::string z = "Z:" + unix;
        for (char& c : z)
            if (c == '/') c = '\\';
        spellings.push_back(z + "\\");
    }
    for (const std::string& holding : spellings) {
        Turn held = os.LockFolder(holding, 0);
        ASSERT_EQ(Told(held), "lock") << holding;
        for (const std::string& other : spellings)
            if (other != holding) {
                EXPECT_EQ(TriedInAnotherProcess(other), "busy") << other << " while " << holding << " holds it";
            }
    }
    EXPECT_EQ(TriedInAnotherProcess(folder), "lock") << "let go";
}

// Whatever else sits at the lock file's name is left alone, and the refusal
// names it with the system's reason, never as a lack of rights.
TEST(WindowsFolderLock, AnythingButAPlainFileAtItsNameIsRefusedNamingIt) {
    TempFolder game;
    const std::string lockFile = game / ".quorvane-shell.lock";
    ASSERT_TRUE(CreateDirectoryA(lockFile.c_str(), nullptr));
    const Turn turn = os.LockFolder(game.path(), 0);
    EXPECT_FALSE(turn.lock);
    EXPECT_FALSE(turn.busy);
    EXPECT_FALSE(turn.status.accessDenied);
    EXPECT_EQ(turn.status.reason.rfind("'" + lockFile + "': ", 0), 0u) << turn.status.reason;
    EXPECT_NE(GetFileAttributesA(lockFile.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << "left as it was";
    RemoveDirectoryA(lockFile.c_str());
}

#ifdef QS_LINUX_LOCK_HOLDER
// The Linux launcher's lock, started from here as Wine starts a Unix program.
class LinuxHolder {
public:
    LinuxHolder(const std::string& unixFolder, const std::string& said) : said_(said) {
        std::string line = "\"" + std::string(QS_LINUX_LOCK_HOLDER) + "\" \"" + unixFolder + "\" \"" + said + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        started_ = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
    }
    // What it said once it had tried; "" when it never did.
    std::string Said(const std::string& windowsSaid) const {
        for (int waited = 0; started_ && waited < 20000; waited += 20) {
            const HANDLE file = CreateFileA(windowsSaid.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                char text[16] = {};
                DWORD n = 0;
                ::ReadFile(file, text, sizeof text - 1, &n, nullptr);
                CloseHandle(file);
                return std::string(text, n);
            }
            Sleep(20);
        }
        return {};
    }

private:
    std::string said_;
    bool started_ = false;
};

TEST(WindowsFolderLock, LinuxLauncherAndExeExcludeEachOther) {
    if (GetFileAttributesA(("Z:" + std::string(QS_LINUX_LOCK_HOLDER)).c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the Linux build's folder_lock_holder is not built";
    TempFolder game;
    const std::string unixGame = UnixPath(game.path());
    ASSERT_FALSE(unixGame.empty()) << "runs under Wine only";
    const std::string said = game / "said";

    // The Linux launcher holds it: the exe waits, then gives up.
    {
        LinuxHolder holder(unixGame, unixGame + "/said");
        ASSERT_EQ(holder.Said(said), "lock");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Told(os.LockFolder(game.path(), 300)), "busy");
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "waited for it";
        ASSERT_TRUE(DeleteFileA(said.c_str()));
        EXPECT_EQ(Told(os.LockFolder(game.path(), 10000)), "lock") << "handed over once the Linux launcher let go";
    }

    // The exe holds it: the Linux launcher finds it busy.
    {
        Turn held = os.LockFolder(game.path(), 0);
        ASSERT_EQ(Told(held), "lock");
        LinuxHolder holder(unixGame, unixGame + "/said");
        EXPECT_EQ(holder.Said(said), "busy");
        DeleteFileA(said.c_str());
    }
    LinuxHolder holder(unixGame, unixGame + "/said");
    EXPECT_EQ(holder.Said(said), "lock") << "the exe let go";
    DeleteFileA(said.c_str());
}
#endif

}  // namespace
}  // namespace qs::test
