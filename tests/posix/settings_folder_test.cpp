// Where the Linux launcher keeps its settings: beside itself when it may, in
// the user's config folder when it is installed where the user cannot write.
// Root may write anywhere, so every case runs in a child process that drops
// to the unprivileged "nobody" first when the tests run as root.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "in_child.h"
#include "os.h"
#include "posix/settings_folder.h"
#include "temp_folder.h"

namespace qs::test {
namespace {

using platform::posix::ChooseSettingsFolder;
using platform::posix::MakeFolderChain;

// What `work` returns, computed in a child as an ordinary user. "" with a
// test failure when the child could not report.
std::string AsOrdinaryUser(const std::function<std::string()>& work) {
    const ChildResult child = InChildAs(kNobody, work);
    EXPECT_TRUE(child.ok) << "child status " << child.status;
    return child.text;
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

// A temporary folder the ordinary user can look into.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override { chmod(temp.path().c_str(), 0755); }
    // "@" stands for the temporary folder.
    std::string Expand(const std::string& text) const {
        const size_t at = text.find('@');
        return at == std::string::npos ? text : text.substr(0, at) + temp.path() + text.substr(at + 1);
    }
    TempFolder temp;
};

enum class Own { kWritable, kReadOnly, kReadOnlyWithIni, kUnknown };
// Whose the launcher's folder is: the player's, another user's (root's), or
// the player's but where an install puts the launcher.
enum class Owner { kPlayer, kOther, kInstall };

struct Case {
    const char* name;
    Owner owner;
    Own own;
    std::optional<std::string> xdgConfigHome, home;
    std::string expected;  // "@own/" for the launcher's folder; "~" for the user's home in the password file
};

class SettingsFolder : public Fixture, public ::testing::WithParamInterface<Case> {};

TEST_P(SettingsFolder, IsDecidedByTheOwnFolderAndTheUsersConfigHome) {
    const Case& c = GetParam();
    const std::string own = temp / "own/";
    MakeFolder(own);
    if (c.own == Own::kReadOnlyWithIni) WriteFile(own + "quorvane-shell.ini", "[Paths]\n");
    chmod(own.c_str(), c.own == Own::kWritable ? 0777 : 0555);
    if (c.owner != Owner::kOther && geteuid() == 0) {
        ASSERT_EQ(chown(own.c_str(), kNobody, kNobody), 0);
    }
    if (c.owner == Owner::kOther && geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
    const std::vector<std::string> installFolders{
        "/usr/bin", c.owner == Owner::kInstall ? temp / "own" : temp / "elsewhere"};

    const std::string chosen = AsOrdinaryUser([&] {
        SetEnv("XDG_CONFIG_HOME", c.xdgConfigHome ? std::optional(Expand(*c.xdgConfigHome)) : std::nullopt);
        SetEnv("HOME", c.home ? std::optional(Expand(*c.home)) : std::nullopt);
        return ChooseSettingsFolder(c.own == Own::kUnknown ? "" : own, "quorvane-shell.ini", installFolders);
    });

    std::string expected = Expand(c.expected);
    if (expected.starts_with("~")) {
        const passwd* user = getpwuid(geteuid() == 0 ? kNobody : geteuid());
        ASSERT_NE(user, nullptr);
        expected = user->pw_dir + expected.substr(1);
    }
    EXPECT_EQ(chosen, expected);
    // Deciding makes nothing.
    EXPECT_FALSE(Exists(temp / "config")) << "made at once";
    EXPECT_FALSE(Exists(temp / "home/.config")) << "made at once";
    chmod(own.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFolder,
    ::testing::Values(
        Case{"WritableOwnFolder", Owner::kPlayer, Own::kWritable, "@config", "@home", "@own/"},
        Case{"ReadOnlyOwnFolderWithTheFileThere", Owner::kPlayer, Own::kReadOnlyWithIni, "@config", "@home",
             "@own/"},
        Case{"ReadOnlyOwnFolderAbsoluteXdg", Owner::kPlayer, Own::kReadOnly, "@config", "@home",
             "@config/quorvane-shell/"},
        Case{"ReadOnlyOwnFolderXdgWithTrailingSlash", Owner::kPlayer, Own::kReadOnly, "@config/", "@home",
             "@config/quorvane-shell/"},
        Case{"ReadOnlyOwnFolderXdgUnset", Owner::kPlayer, Own::kReadOnly, std::nullopt, "@home",
             "@home/.config/quorvane-shell/"},
        Case{"ReadOnlyOwnFolderXdgEmpty", Owner::kPlayer, Own::kReadOnly, "", "@home",
             "@home/.config/quorvane-shell/"},
        Case{"ReadOnlyOwnFolderXdgRelative", Owner::kPlayer, Own::kReadOnly, "relative/config", "@home",
             "@home/.config/quorvane-shell/"},
        Case{"ReadOnlyOwnFolderNoHomeVariable", Owner::kPlayer, Own::kReadOnly, std::nullopt, std::nullopt,
             "~/.config/quorvane-shell/"},
        Case{"OwnFolderUnknown", Owner::kPlayer, Own::kUnknown, "@config", "@home", "@config/quorvane-shell/"},
        // Another user's folder, even one anybody may write to or one whose
        // settings file someone left there, is an installed launcher's.
        Case{"OthersWritableFolder", Owner::kOther, Own::kWritable, "@config", "@home", "@config/quorvane-shell/"},
        Case{"OthersFolderWithTheFileThere", Owner::kOther, Own::kReadOnlyWithIni, "@config", "@home",
             "@config/quorvane-shell/"},
        // The player's own folder where an install put the launcher: installed.
        Case{"InstallFolderOfThePlayers", Owner::kInstall, Own::kWritable, "@config", "@home",
             "@config/quorvane-shell/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Root owns the system's bin folders as a player owns their home: run as
// root, a launcher in an install folder keeps root's settings in root's
// config folder, even where an earlier run left a settings file beside it;
// a copy in another folder of root's is portable.
TEST_F(Fixture, RootsInstalledLauncherUsesRootsConfigFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    const std::string bin = temp / "usr/bin/", games = temp / "games/";
    MakeFolder(temp / "usr");
    MakeFolder(bin);
    MakeFolder(games);
    WriteFile(bin + "quorvane-shell.ini", "[Paths]\n");
    const std::vector<std::string> installFolders{temp / "usr/bin", "/usr/bin"};
    setenv("XDG_CONFIG_HOME", (temp / "root-config").c_str(), 1);
    EXPECT_EQ(ChooseSettingsFolder(bin, "quorvane-shell.ini", installFolders), temp / "root-config/quorvane-shell/");
    // Spelt otherwise, the same folder.
    EXPECT_EQ(ChooseSettingsFolder(temp / "usr/./bin//", "quorvane-shell.ini", installFolders),
              temp / "root-config/quorvane-shell/");
    EXPECT_EQ(ChooseSettingsFolder(games, "quorvane-shell.ini", installFolders), games);
    unsetenv("XDG_CONFIG_HOME");
    // The real list holds the system's bin folder.
    const std::vector<std::string> real = platform::posix::InstallFolders();
    EXPECT_NE(std::find(real.begin(), real.end(), "/usr/bin"), real.end());
}

TEST_F(Fixture, FolderChainIsMadePrivateLeavingExistingFoldersAlone) {
    MakeFolder(temp / "home");
    chmod((temp / "home").c_str(), 0751);
    ASSERT_TRUE(MakeFolderChain(temp / "home/.config/quorvane-shell/"));

    struct stat st {};
    ASSERT_EQ(stat((temp / "home").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
    for (const char* made : {"home/.config", "home/.config/quorvane-shell"}) {
        ASSERT_EQ(stat((temp / made).c_str(), &st), 0) << made;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    EXPECT_TRUE(MakeFolderChain(temp / "home/.config/quorvane-shell/")) << "already there";

    WriteFile(temp / "a-file", "");
    EXPECT_FALSE(MakeFolderChain(temp / "a-file/quorvane-shell/"));
    EXPECT_FALSE(MakeFolderChain(temp / "a-file"));
}

// The installed case end to end: the launcher's folder belongs to root, so an
// ordinary user's settings go to the config folder, made by the first write.
TEST_F(Fixture, NativeSettingsGoToTheConfigFolderMadeByTheFirstWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as an ordinary user beside a root-owned binary";
    // The user's home, where the config home is still to be made.
    MakeFolder(temp / "home");
    ASSERT_EQ(chown((temp / "home").c_str(), kNobody, kNobody), 0);
    const std::string report = AsOrdinaryUser([&] {
        setenv("XDG_CONFIG_HOME", (temp / "home/config").c_str(), 1);
        platform::Os& os = platform::NativeOs();
        std::ostringstream out;
        const std::string folder = os.SettingsFolder();
        out << folder << "\n";
        const std::string file = folder + "quorvane-shell.ini";
        out << "read:" << os.ReadIni(file, "Paths", "AppPath") << ":" << Exists(folder) << "\n";
        if (const platform::Status written = os.WriteIni(file, "Paths", "AppPath", "/games/q/"))
            out << "written:" << os.ReadIni(file, "Paths", "AppPath") << "\n";
        else
            out << "refused:" << written.reason << "\n";
        // Still the same folder, though the config folder now exists.
        out << os.SettingsFolder() << "\n";
        return out.str();
    });
    const std::string folder = temp / "home/config/quorvane-shell/";
    EXPECT_EQ(report, folder + "\nread::0\nwritten:/games/q/\n" + folder + "\n");
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(Exists((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quorvane-shell.ini").string()));
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// A launcher in a folder whose name holds "\" (a Linux name like any other)
// finds its own settings there: this test program, copied into such a
// folder, reads the file beside it.
TEST(OwnSettings, FoundInAFolderWhoseNameHoldsABackslash) {
    if (const char* expected = std::getenv("QS_OWN_SETTINGS_VALUE")) {
        platform::Os& os = platform::NativeOs();
        const std::string path = os.SettingsFolder() + platform::kSettingsFileName;
        EXPECT_EQ(os.ReadIni(path, "Paths", "AppPath"), expected);
        EXPECT_TRUE(os.WriteIni(path, "Paths", "Wine", "mine"));
        EXPECT_EQ(os.FindIniKey(path, "Paths", "Wine"), platform::Os::IniKey::kThere);
        return;
    }
    TempFolder root;
    const std::string folder = root / "games\\launcher";
    MakeFolder(folder);
    const std::string copy = folder + "/posix_settings_folder_tests";
    std::filesystem::copy_file("/proc/self/exe", copy);
    WriteFile(folder + "/quorvane-shell.ini", "[Paths]\nAppPath=/games/quorvane/\n");
    const std::string command = "QS_OWN_SETTINGS_VALUE=/games/quorvane/ '" + copy +
                                "' --gtest_filter=OwnSettings.* >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the copy did not find its settings";
    EXPECT_NE(ReadFile(folder + "/quorvane-shell.ini").find("Wine=mine"), std::string::npos);
    EXPECT_FALSE(Exists(root / "games/launcher")) << "written where the \\ was taken for a separator";
}

}  // namespace
}  // namespace qs::test
