// The window's remedies that need no toolkit: the Wine picked by the player,
// taken only when it is a Wine and never starting anything by itself, and
// the game folder that no file manager could show.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "game_fixture.h"
#include "settings.h"
#include "system_folders.h"
#include "texts.h"

namespace qs::test {
namespace {

// The system's dialogs, answered by the test.
class StandInFolders final : public ui::SystemFolders {
public:
    std::optional<std::string> PickFolder(const std::string&) override { return std::nullopt; }
    bool ShowFolder(const std::string& folder) override {
        shown = folder;
        return opens;
    }
    std::optional<std::string> PickWine(const std::string& start) override {
        startedIn = start;
        return wine;
    }
    std::optional<std::string> wine;  // none: cancelled
    std::string startedIn, shown;
    bool opens = true;
};

class WineChoiceTest : public GameFixture {
protected:
    WineChoiceTest() {
        os.fakeStart = true;
        WriteFile(game / "quorvanedru.exe", "");
    }
    StandInFolders folders;
};

TEST_F(WineChoiceTest, AWineIsWrittenAndUsedNextWithoutAStart) {
    os.wineCheck = platform::Status{};
    folders.wine = "/opt/wine-9/bin/wine";
    const std::optional<WineChoice> chosen = ui::PickGameWine(os, folders);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->accepted);
    EXPECT_EQ(chosen->message, text::Fill(text::kWineChosen, {"/opt/wine-9/bin/wine"}));
    EXPECT_EQ(setting("Paths", "Wine"), "/opt/wine-9/bin/wine");
    EXPECT_TRUE(os.starts.empty()) << "no launch is retried";
    EXPECT_FALSE(view.quitRequested);
    // Opened next where the chosen Wine lies, while it is there.
    folders.wine.reset();
    EXPECT_FALSE(ui::PickGameWine(os, folders));
    EXPECT_EQ(folders.startedIn, "") << "/opt/wine-9/bin/ is not on this machine";
    WriteSetting(os, section::kPaths, kWineKey, game / "wine");
    EXPECT_FALSE(ui::PickGameWine(os, folders));
    EXPECT_EQ(folders.startedIn, game.path());
    os.UseWine("");
}

TEST_F(WineChoiceTest, AnythingElseChangesNothingAndSaysWhy) {
    WriteSetting(os, section::kPaths, kWineKey, "/usr/bin/wine");
    const struct {
        const char* what;
        platform::Status check;
        std::string message;
    } cases[] = {
        {"no Wine", {8, ""}, text::WineRefused("/bin/ls", "")},
        {"can't be run", {13, "Permission denied"}, text::WineRefused("/bin/ls", "Permission denied")},
    };
    for (const auto& c : cases) {
        os.wineCheck = c.check;
        folders.wine = "/bin/ls";
        const std::optional<WineChoice> chosen = ui::PickGameWine(os, folders);
        ASSERT_TRUE(chosen) << c.what;
        EXPECT_FALSE(chosen->accepted) << c.what;
        EXPECT_EQ(chosen->message, c.message) << c.what;
        EXPECT_EQ(setting("Paths", "Wine"), "/usr/bin/wine") << c.what;
    }
    // The player's words: the Wine was not changed, the system's reason kept.
    text::SetLanguage(platform::Language::kEnglish);
    EXPECT_EQ(text::WineRefused("/bin/ls", "Permission denied"),
              "Could not take this program for the Wine:\r\n'/bin/ls'\r\nPermission denied\r\nThe Wine was not "
              "changed.");
    EXPECT_EQ(text::WineRefused("/bin/ls", ""),
              "This is no Wine: it does not answer '--version' with 'wine-…':\r\n'/bin/ls'\r\nThe Wine was not "
              "changed.");
    text::SetLanguage(platform::Language::kRussian);
}

TEST_F(WineChoiceTest, CancelledChangesNothing) {
    folders.wine.reset();
    EXPECT_FALSE(ui::PickGameWine(os, folders));
    EXPECT_EQ(setting("Paths", "Wine"), "");
}

#ifndef _WIN32
// Through the platform's own check: a Wine stand-in is taken, a script that
// is no Wine is not.
TEST_F(WineChoiceTest, ThePlatformTellsAWine) {
    WriteFile(game / "wine", "#!/bin/sh\necho wine-9.0\n");
    WriteFile(game / "notwine", "#!/bin/sh\necho 1.0\n");
    for (const char* name : {"wine", "notwine"})
        std::filesystem::permissions(game / name, std::filesystem::perms::owner_all);
    folders.wine = game / "notwine";
    EXPECT_FALSE(ui::PickGameWine(os, folders)->accepted);
    folders.wine = game / "wine";
    EXPECT_TRUE(ui::PickGameWine(os, folders)->accepted);
    os.UseWine("");
}
#endif

// "Open the game folder" with no file manager to answer says so.
TEST_F(WineChoiceTest, AFolderNoFileManagerShowsIsSaid) {
    EXPECT_EQ(ui::ShowGameFolder(os, folders), "");
    EXPECT_EQ(folders.shown, game.path());
    folders.opens = false;
    EXPECT_EQ(ui::ShowGameFolder(os, folders), text::Fill(text::kFolderNotShown, {game.path()}));
}

}  // namespace
}  // namespace qs::test
