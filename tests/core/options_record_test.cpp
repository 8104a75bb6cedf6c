// The game folder's record of options, shared by every launcher of it: two
// launchers (two settings files) on one game folder, one launcher on two
// game folders, a hand edit of [Last options], a folder that can't hold it.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "launch.h"
#include "options_record.h"
#include "settings.h"
#include "texts.h"

namespace qs::test {
namespace {

class OptionsRecordTest : public GameFixture {
protected:
    void SetUp() override {
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
        os.fakeStart = true;
        other.fakeStart = true;
        other.registryValue = game.path();
        SeedSettings(other);
    }
    // A launch by the first launcher (A) or the second (B).
    bool ByA(const char* code) { return LaunchEdition(os, view, code, {true, true, true}).started; }
    bool ByB(const char* code) { return LaunchEdition(other, view, code, {true, true, true}).started; }
    std::string shared(const char* key) { return ReadIniValue(os, game / "Dru.ini", "Druification", key); }
    void InGame(const std::string& name) { WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", name); }

    TempFolder otherLauncher;
    TestOs other{otherLauncher.path()};
};

// A launches Dru and the player changes Dru's options in the game; B
// launches Kel; A launches Dru: the change is Dru's, not lost.
TEST_F(OptionsRecordTest, AnotherLaunchersParkingIsSeenByThisOne) {
    ASSERT_TRUE(ByA("Dru")) << view.message();
    InGame("DruMine.dat");
    ASSERT_TRUE(ByB("Kel")) << view.message();
    EXPECT_EQ(record("Dru_Options_File_Name"), "DruMine.dat");
    ASSERT_TRUE(ByA("Dru")) << view.message();
    EXPECT_EQ(shared("Options_File_Name"), "DruMine.dat");
    EXPECT_EQ(Owner("Data"), "Dru");
}

// A launches Dru; B launches Pav; B launches Dru and is cut short after its
// first rename; A launches Kel: A must not take Pav's options for Dru's.
TEST_F(OptionsRecordTest, AnotherLaunchersInterruptedSwitchIsSeenByThisOne) {
    ASSERT_TRUE(ByA("Dru"));
    ASSERT_TRUE(ByB("Pav"));
    WriteIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name", "PavMine.dat");
    // B's Dru: Pav's data parked, then the activation refused and its way back too.
    other.failingRenames = {game / "Data_Dru"};
    other.failingRenameTargets = {game / "Data"};
    EXPECT_FALSE(ByB("Dru"));
    EXPECT_EQ(record("Options_In_Dru_Ini"), "None");
    other.failingRenames.clear();
    other.failingRenameTargets.clear();
    ASSERT_TRUE(ByA("Kel")) << view.message();
    EXPECT_EQ(record("Dru_Options_File_Name"), "DruSetupEx.dat") << "Pav's options taken for Dru's";
    ASSERT_TRUE(ByA("Dru")) << view.message();
    EXPECT_EQ(shared("Options_File_Name"), "DruSetupEx.dat");
    ASSERT_TRUE(ByB("Pav")) << view.message();
    EXPECT_EQ(shared("Options_File_Name"), "PavMine.dat");
}

// One launcher, two copies of the game: "Dru.ini" is each folder's, and so is
// whose options it holds.
TEST_F(OptionsRecordTest, EachGameFolderKeepsItsOwnRecord) {
    TempFolder copy;
    for (const char* code : {"Kel", "Dru", "Pav"}) {
        const std::string folder = copy / (std::string(code) == "Kel" ? "Data" : std::string("Data_") + code);
        MakeFolder(folder);
        WriteFile(folder + "/owner.txt", code);
    }
    ASSERT_TRUE(ByA("Dru"));
    InGame("DruMine.dat");
    WriteSetting(os, "Paths", "AppPath", copy.path());
    ASSERT_TRUE(ByA("Pav")) << view.message();
    WriteSetting(os, "Paths", "AppPath", game.path());
    ASSERT_TRUE(ByA("Pav")) << view.message();
    ASSERT_TRUE(ByA("Dru")) << view.message();
    EXPECT_EQ(shared("Options_File_Name"), "DruMine.dat");
}

// A hand edit of a parked edition's [Last options] value takes effect at the
// next launch, in that launch's game folder; an untouched value never
// overrides what another launcher recorded.
TEST_F(OptionsRecordTest, AHandEditOfTheSettingsTakesEffect) {
    ASSERT_TRUE(ByA("Dru"));
    InGame("DruMine.dat");
    ASSERT_TRUE(ByB("Kel"));
    // A's [Last options] still says DruSetupEx.dat: not an edit, not followed.
    ASSERT_TRUE(ByA("Pav"));
    EXPECT_EQ(record("Dru_Options_File_Name"), "DruMine.dat");
    WriteSetting(os, "Last options", "Dru_Options_File_Name", "Edited.dat");  // by hand
    ASSERT_TRUE(ByA("Dru")) << view.message();
    EXPECT_EQ(shared("Options_File_Name"), "Edited.dat");
    EXPECT_EQ(record("Dru_Options_File_Name"), "Edited.dat");
    // Once taken, B's own unchanged value does not undo it.
    ASSERT_TRUE(ByB("Pav"));
    ASSERT_TRUE(ByB("Dru"));
    EXPECT_EQ(shared("Options_File_Name"), "Edited.dat");
}

// A folder without a record takes the settings' as its defaults: a launcher
// that kept the record in its settings goes on from there.
TEST_F(OptionsRecordTest, AFolderWithoutARecordStartsFromTheSettings) {
    WriteSetting(os, "Last options", "Options_In_Dru_Ini", "Pav");
    WriteSetting(os, "Last options", "Dru_Options_File_Name", "Remembered.dat");
    SeedSettings(os);
    ASSERT_TRUE(ByA("Dru")) << view.message();
    EXPECT_EQ(shared("Options_File_Name"), "Remembered.dat");
    EXPECT_EQ(record("Options_In_Dru_Ini"), "Dru");
    EXPECT_TRUE(Exists(recordPath()));
}

#ifndef _WIN32
// A game folder that takes no new file keeps the record in the settings, as
// before there was a file for it, and the launch says nothing of it.
TEST_F(OptionsRecordTest, AReadOnlyGameFolderKeepsTheRecordInTheSettings) {
    ASSERT_TRUE(ByA("Dru"));
    std::remove(recordPath().c_str());
    SetReadOnly(game.path(), true);
    InGame("DruMine.dat");
    const bool started = ByA("Dru");
    SetReadOnly(game.path(), false);
    ASSERT_TRUE(started) << view.message();
    EXPECT_FALSE(Exists(recordPath()));
    EXPECT_EQ(setting("Last options", "Options_In_Dru_Ini"), "Dru");
    EXPECT_EQ(view.message(), text::kGreeting.str());
}
#endif

// The record's last write, naming the edition, refused (a full disk): the
// launch is refused and everything taken back, never a start that leaves the
// record naming nobody while "Dru.ini" holds Pav's options.
TEST_F(OptionsRecordTest, ARefusedFinalRecordRefusesTheLaunch) {
    class FullDiskOs : public TestOs {
    public:
        using TestOs::TestOs;
        platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                                  const std::string& v) override {
            if (k == "Options_In_Dru_Ini" && v == "Pav") return {28, "No space left on device", false};
            return TestOs::WriteIni(p, s, k, v);
        }
    };
    ASSERT_TRUE(ByA("Dru"));
    InGame("DruMine.dat");
    FullDiskOs full(launcher.path());
    full.fakeStart = true;
    const LaunchOutcome pav = LaunchEdition(full, view, "Pav", {true, true, true});
    EXPECT_FALSE(pav.started);
    ASSERT_TRUE(pav.error);
    EXPECT_NE(std::string(pav.error->what()).find("No space left on device"), std::string::npos);
    EXPECT_EQ(view.message(), text::WriteRefused(recordPath(), "No space left on device"));
    EXPECT_TRUE(full.starts.empty());
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_EQ(shared("Options_File_Name"), "DruMine.dat");
    EXPECT_EQ(record("Options_In_Dru_Ini"), "Dru");
    // The in-game change is still Dru's at the next parking.
    ASSERT_TRUE(ByA("Pav"));
    EXPECT_EQ(record("Dru_Options_File_Name"), "DruMine.dat");
}

// The record refused at its making for a reason other than rights (a full
// disk): the launch stops with the system's reason on the message line, as
// any refused write says it, and nothing moves.
TEST_F(OptionsRecordTest, ARecordRefusedAtItsMakingSaysWhy) {
    class FullDiskOs : public TestOs {
    public:
        using TestOs::TestOs;
        platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                                  const std::string& v) override {
            if (p.ends_with(kRecordFileName)) return {28, "No space left on device", false};
            return TestOs::WriteIni(p, s, k, v);
        }
    };
    FullDiskOs full(launcher.path());
    full.fakeStart = true;
    full.registryValue = game.path();
    SeedSettings(full);
    const LaunchOutcome dru = LaunchEdition(full, view, "Dru", {true, true, true});
    EXPECT_FALSE(dru.started);
    ASSERT_TRUE(dru.error);
    EXPECT_EQ(dru.refusal, Refusal::kNotWritten);
    EXPECT_EQ(view.message(), text::WriteRefused(game / kRecordFileName, "No space left on device"));
    EXPECT_TRUE(full.starts.empty());
    EXPECT_EQ(Owner("Data"), "Kel");
}

// A settings file that is there and can't be read (an I/O error) is no empty
// file: seeding writes nothing and the launch stops, each with the reason.
TEST_F(OptionsRecordTest, AnUnreadableSettingsFileStopsSeedingAndTheLaunch) {
    class UnreadableOs : public TestOs {
    public:
        using TestOs::TestOs;
        std::string settings;
        std::string ReadIni(const std::string& p, const std::string& s, const std::string& k) override {
            return p == settings ? std::string() : TestOs::ReadIni(p, s, k);
        }
        IniContent ReadIniFile(const std::string& p) override {
            if (p != settings) return TestOs::ReadIniFile(p);
            IniContent failed;
            failed.status = {5, "Input/output error", false};
            return failed;
        }
    };
    WriteSetting(os, "Last options", "Dru_Options_File_Name", "DruOpt.dat");
    const std::string before = ReadFile(settingsPath());
    UnreadableOs unreadable(launcher.path());
    unreadable.settings = settingsPath();
    unreadable.fakeStart = true;

    const SeedReport seeded = SeedSettings(unreadable);
    EXPECT_EQ(seeded.unreadable, text::SettingsUnreadable(settingsPath(), "Input/output error"));
    EXPECT_EQ(ReadFile(settingsPath()), before);

    EXPECT_FALSE(LaunchEdition(unreadable, view, "Dru", {true, true, true}).started);
    EXPECT_EQ(view.message(), text::SettingsUnreadable(settingsPath(), "Input/output error"));
    EXPECT_EQ(ReadFile(settingsPath()), before);
    EXPECT_EQ(Owner("Data"), "Kel");
    EXPECT_FALSE(Exists(game / "Dru.ini"));
    EXPECT_TRUE(unreadable.starts.empty());
}

// The game folder's record there and unreadable: no launch goes by the
// settings' defaults instead, nothing moves.
TEST_F(OptionsRecordTest, AnUnreadableRecordStopsTheLaunch) {
    class UnreadableOs : public TestOs {
    public:
        using TestOs::TestOs;
        std::string record;
        IniContent ReadIniFile(const std::string& p) override {
            if (p != record) return TestOs::ReadIniFile(p);
            IniContent failed;
            failed.status = {5, "Input/output error", false};
            return failed;
        }
    };
    ASSERT_TRUE(ByA("Dru"));
    UnreadableOs unreadable(launcher.path());
    unreadable.record = recordPath();
    unreadable.fakeStart = true;
    EXPECT_FALSE(LaunchEdition(unreadable, view, "Pav", {true, true, true}).started);
    EXPECT_EQ(view.message(), text::RecordUnreadable(recordPath(), "Input/output error"));
    EXPECT_EQ(Owner("Data"), "Dru");
    EXPECT_TRUE(unreadable.starts.empty());
}

// A game folder longer than a read gives is cut there: said, not taken for
// another folder.
TEST_F(OptionsRecordTest, AGameFolderTooLongToReadIsSaidSo) {
    WriteSetting(os, "Paths", "AppPath", game.path() + std::string(2100, 'x') + "/");
    EXPECT_FALSE(ByA("Dru"));
    EXPECT_EQ(view.message(), text::ValueTooLong(settingsPath(), "[Paths] AppPath"));
    EXPECT_EQ(Owner("Data"), "Kel");
}

}  // namespace
}  // namespace qs::test
