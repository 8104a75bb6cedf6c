#include "game_fixture.h"
#include "options_record.h"
#include "path_separator.h"

#include "settings.h"

namespace qs::test {

GameFixture::GameFixture() {
    os.registryValue = game.path();
    SeedSettings(os);
}

std::string GameFixture::record(const std::string& key) { return ReadRecord(os, game.path(), key); }

std::string GameFixture::setting(const std::string& section, const std::string& key) {
    return ReadSetting(os, section, key);
}

void GameFixture::MakeData(const std::string& folder, const std::string& owner) {
    MakeFolder(game / folder);
    WriteFile(game / (folder + platform::kSeparator + "owner.txt"), owner);
}

std::string GameFixture::Owner(const std::string& folder) const {
    const std::string marker = game / (folder + platform::kSeparator + "owner.txt");
    return Exists(marker) ? ReadFile(marker) : (Exists(game / folder) ? "?" : "");
}

void GameFixture::ExpectDruActiveWithDefaultOptions() {
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(Owner("Data_Kel"), "Kel");
    EXPECT_FALSE(Exists(game / "Data_Dru"));
    const std::string dru = game / "Dru.ini";
    EXPECT_EQ(ReadIniValue(os, dru, "Druification", "Alternate_Script_Location"), "..\\RUS\\");
    EXPECT_EQ(ReadIniValue(os, dru, "Druification", "Options_File_Name"), "DruSetupEx.dat");
    EXPECT_EQ(ReadIniValue(os, dru, "Druification", "Options_File_Path"), ".\\");
}

}  // namespace qs::test
