// A game folder shared by two players, and root with a player's home: the
// player's launch never reads or writes through a link the other player
// planted, a file it replaces gets no wider rights than the player's own,
// and root makes nothing in a home that is not root's. Users are played by
// numbers with no entry in the user database, in forked children.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editions.h"
#include "error.h"
#include "game_fixture.h"
#include "in_child.h"
#include "launch.h"
#include "os.h"
#include "scoped_env.h"
#include "settings.h"
#include "texts.h"

namespace qs::test {
namespace {

constexpr uid_t kPlayer = 4331;
constexpr uid_t kOther = 4332;
constexpr gid_t kGames = 4330;  // the group both players are in

void GiveTo(const std::string& path, uid_t uid) {
    ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        ASSERT_EQ(lchown(entry.path().c_str(), uid, uid), 0) << entry.path();
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t OwnerOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// Two players of a game folder shared through their group: root's, the
// group's, setgid, as an administrator sets one up.
class SharedFolder : public GameFixture {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two players";
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
        for (const Edition& e : kEditions) WriteFile(game / std::string(e.executable), "");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(game.path())) {
            ASSERT_EQ(lchown(entry.path().c_str(), 0, kGames), 0);
            ASSERT_EQ(chmod(entry.path().c_str(), entry.is_directory() ? 02775 : 0664), 0);
        }
        ASSERT_EQ(chown(game.path().c_str(), 0, kGames), 0);
        ASSERT_EQ(chmod(game.path().c_str(), 02775), 0);
        GiveTo(launcher.path(), kPlayer);
        GiveTo(home.path(), kPlayer);
        os.fakeStart = true;
    }
    void TearDown() override {
        if (geteuid() != 0) return;
        GiveTo(launcher.path(), 0);
        GiveTo(home.path(), 0);
    }

    // A launch by the player in a process of theirs: "started" or
    // "stopped", whose data is "Data", and the message line.
    std::string PlayersLaunch(const char* code) {
        const ChildResult player = InChildAs(kPlayer, [&] {
            umask(022);
            RecordingView seen;
            const LaunchOutcome launched = LaunchEdition(os, seen, code, {true, true, true});
            return std::string(launched.started ? "started " : "stopped ") + Owner("Data") + "\n" + seen.message() +
                   (launched.error ? std::string("\n") + launched.error->what() : std::string());
        }, kGames);
        EXPECT_TRUE(player.ok) << player.status;
        return player.text;
    }

    TempFolder home;  // the player's home, holding a file of theirs only they may read
};

TEST_F(SharedFolder, OthersLinkIsRefusedBeforeAnythingMovesAndNothingIsRead) {
    const std::string secret = home / "private.ini", shared = game / "Dru.ini";
    const std::string secretText = "[Druification]\r\nOptions_File_Name=secret.dat\r\n";
    WriteFile(secret, secretText);
    GiveTo(secret, kPlayer);
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(InChildAs(kOther, [&] { return symlink(secret.c_str(), shared.c_str()) == 0 ? "" : "no link"; }, kGames).ok);
    ASSERT_EQ(OwnerOf(shared), kOther);
    const auto before = FolderNames(game.path());

    for (const char* code : {"Dru", "Pav", "Kel"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(PlayersLaunch(code), "stopped Kel\n" + text::PlantedLink(shared, std::to_string(kOther)));
    }
    EXPECT_EQ(ReadFile(secret), secretText);
    EXPECT_EQ(ModeOf(secret), 0600);
    // Only the launcher's lock file is new, and it is the group's alone.
    std::vector<std::string> now = FolderNames(game.path());
    std::erase(now, ".quorvane-shell.lock");
    EXPECT_EQ(now, before);
    EXPECT_EQ(ModeOf(game / ".quorvane-shell.lock") & 0007, 0);
    EXPECT_EQ(setting("Last options", "Dru_Options_File_Name"), "DruSetupEx.dat") << "the player's file was read";

    // The platform itself neither reads nor writes through it, whoever asks.
    const ChildResult direct = InChildAs(kPlayer, [&] {
        platform::Os& native = platform::NativeOs();
        return native.ReadIni(shared, "Druification", "Options_File_Name") + "|" +
               std::to_string(native.WriteIni(shared, "Druification", "Options_File_Name", "x").code);
    }, kGames);
    ASSERT_TRUE(direct.ok);
    EXPECT_EQ(direct.text, "|" + std::to_string(EPERM));
    EXPECT_EQ(ReadFile(secret), secretText);
}

TEST_F(SharedFolder, PlayersOwnLinkKeepsWorking) {
    const std::string mine = home / "mine.ini", shared = game / "Dru.ini";
    WriteFile(mine, "[Druification]\r\n");
    GiveTo(mine, kPlayer);
    ASSERT_EQ(chmod(mine.c_str(), 0600), 0);
    ASSERT_TRUE(InChildAs(kPlayer, [&] { return symlink(mine.c_str(), shared.c_str()) == 0 ? "" : "no link"; }, kGames).ok);

    EXPECT_EQ(PlayersLaunch("Dru"), "started Dru\n" + std::string(text::kGreeting));
    EXPECT_EQ(OwnerOf(shared), kPlayer);
    EXPECT_TRUE(std::filesystem::is_symlink(shared)) << "the link stays a link";
    EXPECT_NE(ReadFile(mine).find("Options_File_Name=DruSetupEx.dat"), std::string::npos) << ReadFile(mine);
    EXPECT_EQ(ModeOf(mine), 0600);
}

// A lock file the other player made for themselves alone: the refusal names
// it and its owner, whose launcher may be at work, rather than calling the
// folder unwritable.
TEST_F(SharedFolder, OthersLockFileIsNamedWithItsOwner) {
    const std::string lock = game / ".quorvane-shell.lock";
    ASSERT_TRUE(InChildAs(kOther, [&] {
        const int fd = open(lock.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        return fd >= 0 && close(fd) == 0 ? "" : "no lock file";
    }, kGames).ok);
    EXPECT_EQ(PlayersLaunch("Dru"), "stopped Kel\n" + text::LockOfAnother(lock, std::to_string(kOther)));
}

// A file replaced keeps no right wider than it had, nor than the player's
// umask gives their own files: the new file is the player's.
TEST_F(SharedFolder, ReplacedFileIsNoWiderThanTheOldOneOrThePlayersOwn) {
    const std::string shared = game / "Dru.ini";
    struct Case {
        uid_t owner;
        mode_t mode, after;
    };
    for (const Case& c : {Case{kOther, 0666, 0644}, Case{kPlayer, 0600, 0600}, Case{kOther, 0664, 0644}, Case{kPlayer, 0640, 0640}}) {
        SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.mode));
        std::filesystem::remove(shared);
        WriteFile(shared, "[Druification]\r\n");
        ASSERT_EQ(lchown(shared.c_str(), c.owner, kGames), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.mode), 0);
        const std::string launched = PlayersLaunch("Dru");
        EXPECT_EQ(launched.substr(0, launched.find('\n')), "started Dru") << launched;
        EXPECT_EQ(OwnerOf(shared), kPlayer);
        EXPECT_EQ(ModeOf(shared), c.after);
        // Back to Kel's data for the next case.
        ASSERT_EQ(std::filesystem::exists(game / "Data_Kel"), true);
        std::filesystem::rename(game / "Data", game / "Data_Dru");
        std::filesystem::rename(game / "Data_Kel", game / "Data");
    }
}

// Root run with a player's HOME (sudo -E): no settings folder, no Trash, no
// ~/.config made there, and the refusal names the owner.
TEST(RootWithPlayersHome, MakesNothingThere) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    TempFolder home, game;
    GiveTo(home.path(), kPlayer);
    MakeFolder(game / "Data");
    WriteFile(game / "Data/save", "newest");
    const ChildResult root = InChildAs(0, [&] {
        // In a process of its own: the platform decides its folders once.
        setenv("HOME", home.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        platform::Os& native = platform::NativeOs();
        std::string told;
        try {
            WriteIniValue(native, home / ".config/quorvane-shell/quorvane-shell.ini", "Paths", "AppPath", game.path());
            told += "written";
        } catch (const Error& refused) {
            told += refused.what();
        }
        told += "\ntrash:" + std::to_string(native.MoveToTrash(game / "Data").code);
        TestOs seen(home / ".config/quorvane-shell/");
        RecordingView view;
        LaunchEdition(seen, view, "Dru", {true, true, true});
        return told + "\n" + view.message();
    });
    ASSERT_TRUE(root.ok) << root.status;
    const std::string settings = home / ".config/quorvane-shell/";
    const std::string owner = std::to_string(kPlayer);
    EXPECT_EQ(root.text, text::UnableToWrite(settings + "quorvane-shell.ini",
                                                                 text::OthersFolderAsRoot(home.path(), owner)) +
                             "\ntrash:" + std::to_string(EPERM) + "\n" + text::OthersFolderAsRoot(home.path(), owner));
    EXPECT_EQ(FolderNames(home.path()), std::vector<std::string>{}) << "root made something in the player's home";
    EXPECT_EQ(ReadFile(game / "Data/save"), "newest");
    GiveTo(home.path(), 0);
}

}  // namespace
}  // namespace qs::test
