// The launcher run by root (sudo) with settings naming a player's game
// folder: it refuses before anything moves, leaves nothing of root's there,
// and the player's own launch afterwards goes as ever.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editions.h"
#include "game_fixture.h"
#include "in_child.h"
#include "launch.h"
#include "texts.h"

namespace qs::test {
namespace {

// A player with no entry in the user database: named by number.
constexpr uid_t kPlayer = 4321;

void GiveTo(const std::string& folder, uid_t uid) {
    namespace fs = std::filesystem;
    ASSERT_EQ(lchown(folder.c_str(), uid, uid), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(lchown(entry.path().c_str(), uid, uid), 0) << entry.path();
}

// Whatever in the folder does not belong to `uid`, by name; "" when all does.
std::string NotOwnedBy(const std::string& folder, uid_t uid) {
    std::string found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) == 0 && st.st_uid != uid) found += entry.path().string() + " ";
    }
    return found;
}

class RootLaunch : public GameFixture {};

TEST_F(RootLaunch, RefusedOnAPlayersFolderWhoseNextLaunchStarts) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as root and as a player";
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=mine.dat\r\n");
    for (const Edition& e : kEditions) WriteFile(game / std::string(e.executable), "");
    GiveTo(game.path(), kPlayer);
    GiveTo(launcher.path(), kPlayer);
    ASSERT_EQ(chmod(game.path().c_str(), 0755), 0);
    os.fakeStart = true;

    for (const char* code : {"Kel", "Dru", "Pav"}) {
        SCOPED_TRACE(code);
        view = RecordingView();
        const LaunchOutcome launched = LaunchEdition(os, view, code, {true, true, true});
        EXPECT_FALSE(launched.started);
        EXPECT_FALSE(launched.error);
        EXPECT_EQ(view.message(), text::RunAsOwner(game.path(), std::to_string(kPlayer)));
        EXPECT_TRUE(os.starts.empty());
        EXPECT_TRUE(os.renames.empty());
        EXPECT_EQ(Owner("Data"), "Kel");
        EXPECT_EQ(NotOwnedBy(game.path(), kPlayer), "") << "root's files in the player's folder";
    }
    EXPECT_EQ(ReadFile(game / "Dru.ini"), "[Druification]\r\nOptions_File_Name=mine.dat\r\n");

    // The player's own launch, in a process of theirs.
    const ChildResult player = InChildAs(kPlayer, [&] {
        RecordingView seen;
        const LaunchOutcome launched = LaunchEdition(os, seen, "Dru", {true, true, true});
        return std::string(launched.started ? "started " : "stopped ") + Owner("Data") + " " +
               (os.starts.empty() ? "" : os.starts.back().program) + " " + seen.message();
    });
    ASSERT_TRUE(player.ok) << player.status;
    EXPECT_EQ(player.text, "started Dru " + game / "quorvanedru.exe" + " " + std::string(text::kGreeting));
    EXPECT_EQ(NotOwnedBy(game.path(), kPlayer), "");
    GiveTo(game.path(), 0);
    GiveTo(launcher.path(), 0);
}

// Root's own game folder, and the player's launch on their own folder, are not refused.
TEST_F(RootLaunch, OwnFolderIsNoOnesElse) {
    EXPECT_EQ(platform::NativeOs().Wine()->ForeignOwner(game.path()), "") << "the folder of whoever runs the tests";
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a player";
    GiveTo(game.path(), kPlayer);
    const ChildResult player = InChildAs(kPlayer, [&] { return platform::NativeOs().Wine()->ForeignOwner(game.path()); });
    ASSERT_TRUE(player.ok);
    EXPECT_EQ(player.text, "");
    EXPECT_EQ(platform::NativeOs().Wine()->ForeignOwner(game.path()), std::to_string(kPlayer));
    EXPECT_EQ(platform::NativeOs().Wine()->ForeignOwner(game / "missing/"), "") << "nothing there to keep anyone out of";
    GiveTo(game.path(), 0);
}

}  // namespace
}  // namespace qs::test
