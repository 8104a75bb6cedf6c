// The switch on a game folder spelt as the editions' Windows settings spell it:
// folders in another letter case than the settings give, "\" in parked names.
// Windows finds these itself; the Linux program finds them as Wine does.
#include <gtest/gtest.h>

#include "data_switch.h"
#include "game_fixture.h"
#include "launch.h"
#include "path_separator.h"
#include "settings.h"
#include "texts.h"
#ifndef _WIN32
#include "posix/system_error.h"
#endif

namespace qs::test {
namespace {

constexpr Offered kAll{true, true, true};

class GameFolderSpelling : public GameFixture {};

TEST_F(GameFolderSpelling, ActiveDataSpeltInLowerCase) {
    MakeData("data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", kAll)) << view.message();
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    // New names as the settings spell them.
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"Data", "Data_Kel", "Data_Pav"}));
}

TEST_F(GameFolderSpelling, ParkedNameWrittenTheWindowsWay) {
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    MakeFolder(game / "old");
    WriteSetting(os, "Data folders", "Kel", "old\\Data_Kel");

    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Dru", kAll)) << view.message();
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(ReadFile(game / "old" + platform::kSeparator + "Data_Kel" + platform::kSeparator + "owner.txt"), "Kel");
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"Data", "Data_Pav", "old"}));

    // And back: Kel's parked folder is found there again.
    ASSERT_TRUE(SwitchDataFolder(os, view, GameFolder(os), "Kel", kAll)) << view.message();
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(Owner("Data_Dru"), "Dru");
    EXPECT_EQ(FolderNames(game / "old"), std::vector<std::string>{});
}

TEST_F(GameFolderSpelling, ParkedNameInAFolderThatIsNotThere) {
    MakeData("Data", "Kel");
    MakeData("Data_Dru", "Dru");
    MakeData("Data_Pav", "Pav");
    WriteSetting(os, "Data folders", "Kel", "old\\Data_Kel");

    EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Dru", kAll));
    EXPECT_TRUE(view.message().starts_with(text::RenameFailed(game / "Data", true))) << view.message();
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_EQ(FolderNames(game.path()), (std::vector<std::string>{"Data", "Data_Dru", "Data_Pav"}));
}

#ifndef _WIN32  // Wine takes the first of two such folders; the Linux program refuses
// "Data" missing as spelt and two folders in other cases: which one is meant
// can't be told, so nothing is touched.
TEST_F(GameFolderSpelling, TwoActiveFoldersInOtherCasesAreRefused) {
    const struct {
        const char* name;
        std::vector<std::string> parked;  // besides "data" and "DATA"
        bool renameRefused;  // else: folders not found
    } kCases[] = {
        {"KelActive", {"Data_Dru", "Data_Pav"}, false},
        // Every edition parked: "Data" would be made beside the two.
        {"AllParked", {"Data_Kel", "Data_Dru", "Data_Pav"}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder fresh;
        WriteSetting(os, "Paths", "AppPath", fresh.path());
        MakeFolder(fresh / "data");
        MakeFolder(fresh / "DATA");
        for (const std::string& parked : c.parked) MakeFolder(fresh / parked);
        const std::vector<std::string> before = FolderNames(fresh.path());

        EXPECT_FALSE(SwitchDataFolder(os, view, GameFolder(os), "Kel", kAll));
        EXPECT_EQ(view.message(), c.renameRefused ? text::RenameFailed(fresh / "Data_Kel", true,
                                                                        platform::posix::ErrnoStatus(EEXIST).reason)
                                                  : text::DataMissing(fresh.path(), {"Kel"}, {"Data_Kel"}, false, settingsPath()));
        EXPECT_EQ(FolderNames(fresh.path()), before);
        EXPECT_TRUE(os.renames.empty());
    }
}
#endif

}  // namespace
}  // namespace qs::test
