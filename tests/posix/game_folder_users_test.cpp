// An edition whose stub starts the real game under another name and ends:
// the real process is known by what it holds open in "Data" and by the
// folder it works in. Stand-ins are copies of sleep(1) under other names.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editions.h"
#include "game_fixture.h"
#include "launch.h"
#include "os.h"
#include "posix/game_folder_users.h"
#include "texts.h"

namespace qs::test {
namespace {

// A process of `program` (a copy of sleep) working in `cwd`, holding `held` open when given.
class StandIn {
public:
    StandIn(const std::string& program, const std::string& cwd, const std::string& held = {}) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(cwd.c_str()) != 0) _exit(126);
            if (!held.empty() && open(held.c_str(), O_RDONLY) < 0) _exit(125);
            execl(program.c_str(), program.c_str(), "600", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Until it runs the program: before, it is this test's own fork.
        const std::string name = std::filesystem::path(program).filename().string().substr(0, 15);
        for (int i = 0; i < 400 && Comm() != name; ++i) usleep(5000);
    }
    ~StandIn() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    int pid() const { return pid_; }

private:
    std::string Comm() const {
        std::string comm;
        if (FILE* f = fopen(("/proc/" + std::to_string(pid_) + "/comm").c_str(), "r")) {
            char buffer[64] = {};
            if (fgets(buffer, sizeof buffer, f)) comm = buffer;
            fclose(f);
        }
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        return comm;
    }
    pid_t pid_ = -1;
};

class GameFolderUsers : public GameFixture {
protected:
    GameFolderUsers() {
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
        MakeFolder(game / "Data/saves");
        WriteFile(game / "Data/saves/slot1", "save");
        WriteFile(game / "readme.txt", "");
        MakeFolder(game / "bin");
        for (const Edition& e : kEditions) WriteFile(game / std::string(e.executable), "");
        for (const char* name : {"realgame", "services.exe"})
            std::filesystem::copy_file("/bin/sleep", programs / name);
        os.fakeStart = true;
    }
    platform::posix::FolderUser Find() {
        return platform::posix::FindGameFolderUser(game.path(), game / "Data");
    }
    TempFolder programs;  // outside the game folder, as Wine's loader is
};

TEST_F(GameFolderUsers, AProcessHoldingAFileInDataOrWorkingInTheFolderCounts) {
    {
        StandIn held(programs / "realgame", "/", game / "Data/saves/slot1");
        const auto user = Find();
        EXPECT_EQ(user.process, held.pid());
        EXPECT_EQ(user.name, "realgame");
    }
    {
        StandIn working(programs / "realgame", game / "bin");
        EXPECT_EQ(Find().process, working.pid());
    }
    EXPECT_EQ(Find().process, 0);
}

TEST_F(GameFolderUsers, OthersDoNotCount) {
    // A file of the game folder outside "Data" (the editions' programs, read by Wine's loader).
    StandIn outside(programs / "realgame", "/", game / "readme.txt");
    // Wine's services, which the first Wine program starts in its own folder.
    StandIn service(programs / "services.exe", game.path());
    // The launcher itself, started from a shell in the game folder.
    const std::string before = std::filesystem::current_path();
    ASSERT_EQ(chdir(game.path().c_str()), 0);
    EXPECT_EQ(Find().process, 0);
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST_F(GameFolderUsers, TheLaunchStopsBeforeAnythingMoves) {
    StandIn held(programs / "realgame", "/", game / "Data/saves/slot1");
    const LaunchOutcome launched = LaunchEdition(os, view, "Dru", {true, true, true});
    EXPECT_FALSE(launched.started);
    EXPECT_EQ(view.message(), text::FolderInUse("realgame", std::to_string(held.pid())));
    EXPECT_TRUE(os.renames.empty());
    EXPECT_TRUE(os.starts.empty());
    EXPECT_EQ(Owner("Data"), "Kel");
}

}  // namespace
}  // namespace qs::test
