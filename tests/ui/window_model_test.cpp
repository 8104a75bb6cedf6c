// The window's shared logic behind a stand-in shell: how each message is
// said (greeting, note or refusal) and what the shell is asked to do.
#include "window_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "direct_launch.h"
#include "game_fixture.h"
#include "path_separator.h"
#include "settings.h"
#include "stale_data_note.h"
#include "texts.h"

namespace qs::test {
namespace {

class StandInShell : public ui::Shell {
public:
    Offered OfferedNow() const override { return offered; }
    void ShowEdition(ui::Button b, bool shown) override { offered[static_cast<size_t>(ui::Index(b))] = shown; }
    void ShowChooseFolder(bool shown) override { chooseFolderShown = shown; }
    void FocusOn(std::optional<ui::Button> button) override { focus.push_back(button); }
    void EnableOpenFolder(bool) override {}
    void ShowActive(std::optional<ui::Button>) override {}
    void MessageChanged() override { ++changes; }
    void StartBlink() override { ++blinks; }
    void ShowStopped(const LaunchOutcome& outcome, const std::optional<std::string>&) override {
        if (outcome.error) errors.push_back(outcome.error->what());
    }
    void RequestQuit() override { quit = true; }

    Offered offered{};
    bool chooseFolderShown = false, quit = false;
    int changes = 0, blinks = 0;
    std::vector<std::string> errors;
    std::vector<std::optional<ui::Button>> focus;  // where the focus was put, in order
};

class StandInFolders : public ui::SystemFolders {
public:
    std::optional<std::string> PickFolder(const std::string&) override { return picked; }
    bool ShowFolder(const std::string&) override { return true; }
    std::optional<std::string> picked;
};

class WindowModelTest : public GameFixture {
protected:
    WindowModelTest() { model.UseSystemFolders(folders); }
    StandInShell shell;
    StandInFolders folders;
    ui::WindowModel model{os, shell};
};

using ui::MessageLook;

TEST_F(WindowModelTest, EachMessageHasTheLookOfWhatItSays) {
    WriteFile(game / "quorvane.exe", "");
    NoteStaleDataMoved(os, {});  // the start has a note to give
    model.Open();
    EXPECT_EQ(model.Look(), MessageLook::kNote) << model.Message();
    model.Tick();
    EXPECT_EQ(model.Look(), MessageLook::kNote) << "the tick leaves a note be";

    // A refused switch, from the launch logic: no parked folders.
    model.Press(ui::Button::Kel);
    EXPECT_EQ(model.Look(), MessageLook::kRefusal) << model.Message();
    EXPECT_FALSE(shell.quit);
    model.SetMessage(text::kGreeting);
    EXPECT_EQ(model.Look(), MessageLook::kGreeting);

    // The picker: a folder taken is a note, one refused a refusal.
    folders.picked = game.path();
    model.ChooseFolder();
    EXPECT_EQ(model.Look(), MessageLook::kNote) << model.Message();
    folders.picked = launcher.path();
    model.ChooseFolder();
    EXPECT_EQ(model.Look(), MessageLook::kRefusal) << model.Message();
}

// A click's refusal ends with where the log of what the launch did is, once
// there is one on disk; the tick's "not found" is no launch and names none.
TEST_F(WindowModelTest, ALaunchsRefusalSaysWhereTheLogIs) {
    WriteFile(game / "quorvane.exe", "");
    model.Open();
    const std::string logLine = text::Fill(text::kSeeTheLog, {os.LogFile()});
    model.Press(ui::Button::Kel);  // no parked folders: refused
    ASSERT_EQ(model.Look(), MessageLook::kRefusal) << model.Message();
    EXPECT_EQ(model.Message().find(logLine), std::string::npos) << "no log to point to yet";

    WriteFile(os.LogFile(), "");
    model.Press(ui::Button::Kel);
    ASSERT_EQ(model.Look(), MessageLook::kRefusal) << model.Message();
    EXPECT_TRUE(model.Message().ends_with("\r\n" + logLine)) << model.Message();
    // Said once, however often the refusal comes.
    model.Press(ui::Button::Kel);
    EXPECT_EQ(model.Message().find(logLine), model.Message().rfind(logLine)) << model.Message();

    std::filesystem::remove(game / "quorvane.exe");
    model.SetMessage(text::kGreeting);
    model.Tick();
    ASSERT_EQ(model.Look(), MessageLook::kRefusal) << model.Message();
    EXPECT_EQ(model.Message().find(logLine), std::string::npos) << model.Message();
}

// A start straight to an edition that stopped: the window that opens with
// its reason already in place shows no other text after, nor blinks.
TEST_F(WindowModelTest, AStoppedStartsReasonIsSaidOnceBeforeAndAfterTheWindowShows) {
    WriteFile(game / "quorvane.exe", "");
    WriteFile(os.LogFile(), "");
    const ui::DirectLaunch launch = ui::LaunchDirectly(os, "Kel");  // no parked folders
    ASSERT_FALSE(launch.Started());
    ASSERT_TRUE(launch.message);
    model.Open();
    model.SayStoppedLaunch(launch);
    const std::string opened = model.Message();
    const int changes = shell.changes;
    EXPECT_TRUE(opened.starts_with(*launch.message)) << opened;
    EXPECT_TRUE(opened.ends_with(text::Fill(text::kSeeTheLog, {os.LogFile()}))) << opened;

    model.ShowStoppedLaunch(launch);
    EXPECT_EQ(model.Message(), opened);
    EXPECT_EQ(shell.changes, changes);
    EXPECT_EQ(shell.blinks, 0);
}

// Chosen or cancelled, the picker leaves the focus where the rule says,
// once more after the tick that shows a folder's editions.
TEST_F(WindowModelTest, ThePickerLeavesTheFocusOnTheSameButtonEveryTime) {
    WriteSetting(os, "Paths", "AppPath", "");
    model.Open();
    model.Tick();
    folders.picked.reset();  // cancelled
    model.ChooseFolder();
    model.Tick();
    EXPECT_EQ(shell.focus, (std::vector<std::optional<ui::Button>>{std::nullopt, std::nullopt}));

    WriteFile(game / "quorvane.exe", "");
    WriteFile(game / "quorvanedru.exe", "");
    shell.focus.clear();
    folders.picked = game.path();
    model.ChooseFolder();
    model.Tick();
    EXPECT_EQ(shell.focus, (std::vector<std::optional<ui::Button>>{std::nullopt, ui::Button::Dru}));
    shell.focus.clear();
    model.Tick();
    EXPECT_TRUE(shell.focus.empty()) << "only the tick right after the picker";

    // Without Dru, the first shown button.
    std::filesystem::remove(std::filesystem::path(game / "quorvanedru.exe"));
    model.Tick();
    model.ChooseFolder();
    EXPECT_EQ(shell.focus.back(), ui::Button::Kel);
}

TEST_F(WindowModelTest, GameNotFoundIsARefusalAndGivesWayToTheGreeting) {
    WriteSetting(os, "Paths", "AppPath", "");
    model.Open();
    EXPECT_EQ(model.Look(), MessageLook::kGreeting);
    model.Tick();
    EXPECT_TRUE(shell.chooseFolderShown);
    EXPECT_EQ(model.Look(), MessageLook::kRefusal);
    const int changes = shell.changes;
    model.Tick();
    EXPECT_EQ(shell.changes, changes) << "the same text is not said again at every tick";
    EXPECT_EQ(shell.blinks, 0);

    WriteFile(game / "quorvanedru.exe", "");
    WriteSetting(os, "Paths", "AppPath", game.path());
    model.Tick();
    EXPECT_FALSE(shell.chooseFolderShown);
    EXPECT_EQ(model.Look(), MessageLook::kGreeting);
    EXPECT_EQ(model.Message(), text::kGreeting.str());
}

TEST_F(WindowModelTest, TheSameRefusalAgainBlinks) {
    WriteFile(game / "quorvane.exe", "");
    model.Open();
    model.Tick();
    model.Press(ui::Button::Kel);
    const std::string refusal = model.Message();
    const int blinks = shell.blinks;
    model.Press(ui::Button::Kel);  // the greeting set in between was never drawn
    EXPECT_EQ(model.Message(), refusal);
    EXPECT_EQ(shell.blinks, blinks + 1);
    EXPECT_TRUE(model.Blanked());
    model.EndBlink();
    EXPECT_FALSE(model.Blanked());
}

// A rewrite of the settings by another program shows at the next tick, also
// one that keeps the file's size and last-write time, and one that puts
// another file in its place.
TEST_F(WindowModelTest, SettingsRewrittenByAnotherProgramShowAtTheNextTick) {
    namespace fs = std::filesystem;
    // Two game folders of one length: the rewrites keep the file's size.
    const std::string first = game / "a" + platform::kSeparator, second = game / "b" + platform::kSeparator;
    MakeFolder(first);
    MakeFolder(second);
    WriteFile(first + "quorvane.exe", "");
    WriteFile(second + "quorvanepav.exe", "");
    WriteSetting(os, "Paths", "AppPath", first);
    const std::string seeded = ReadFile(settingsPath());
    const auto pointingAt = [&](const std::string& folder) {
        std::string text = seeded;
        return text.replace(text.find(first), first.size(), folder);
    };
    model.Tick();
    model.Tick();
    EXPECT_EQ(shell.offered, (Offered{true, false, false}));

    // In place, its time set back as a copy that keeps times would.
    const fs::file_time_type written = fs::last_write_time(settingsPath());
    WriteFile(settingsPath(), pointingAt(second));
    fs::last_write_time(settingsPath(), written);
    model.Tick();
    EXPECT_EQ(shell.offered, (Offered{false, false, true}));

    model.Tick();
    // Another file renamed over it, written and timed as the one read.
    WriteFile(launcher / "settings.new", seeded);
    fs::last_write_time(launcher / "settings.new", fs::last_write_time(settingsPath()));
    fs::rename(launcher / "settings.new", settingsPath());
    model.Tick();
    EXPECT_EQ(shell.offered, (Offered{true, false, false}));
}

}  // namespace
}  // namespace qs::test
