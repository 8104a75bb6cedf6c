// Where the Windows launcher keeps its settings: beside the exe where it may
// write, else in the user's own folder, and once there, there for good.
#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"
#include "win32/settings_folder.h"

namespace qs::test {
namespace {

using platform::win32::ChooseSettingsFolder;

TEST(Win32SettingsFolder, BesideTheExeOnlyWhereItMayWrite) {
    TempFolder exe, appData;
    const std::string user = appData / "quorvane-shell\\";
    // A folder that takes no file stands for Program Files.
    const std::string locked = exe / "no-such-folder\\";
    bool toMake = false;

    EXPECT_EQ(ChooseSettingsFolder(exe.path(), appData.path(), toMake), exe.path()) << "a copy of the player's own";
    EXPECT_FALSE(toMake);
    EXPECT_EQ(ChooseSettingsFolder(locked, appData.path(), toMake), user) << "Program Files";
    EXPECT_TRUE(toMake);
    EXPECT_EQ(ChooseSettingsFolder(locked, "", toMake), locked) << "no user folder: the write says why";

    // Kept in the user's folder, they stay in use where the exe's folder
    // takes files (the launcher started again as administrator)...
    MakeFolder(user);
    WriteFile(user + "quorvane-shell.ini", "[Paths]\r\n");
    EXPECT_EQ(ChooseSettingsFolder(exe.path(), appData.path(), toMake), user);
    // ...unless settings are beside the exe already.
    WriteFile(exe / "quorvane-shell.ini", "[Paths]\r\n");
    EXPECT_EQ(ChooseSettingsFolder(exe.path(), appData.path(), toMake), exe.path());
    EXPECT_FALSE(toMake);
}

}  // namespace
}  // namespace qs::test
