#include "game_fixture.h"

#include "settings.h"

namespace qs::test {

GameFixture::GameFixture() {
    os.registryValue = game.path();
    SeedSettings(os);
}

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

}  // namespace qs::test
