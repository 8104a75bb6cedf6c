// The settings file from a player's point of view: first start, hand edits,
// and refused writes that must lose nothing.
#include <gtest/gtest.h>

#include "error.h"
#include "game_fixture.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "shared_folder_lock.h"
#include "text.h"
#include "texts.h"

namespace qs::test {
namespace {

class SeedSettingsTest : public ::testing::Test {
protected:
    std::string path() const { return launcher / "quorvane-shell.ini"; }
    std::string read(const char* section, const char* key) { return ReadSetting(os, section, key); }

    // Declared before os, which takes its path: members are initialised in this order, so swapping
    // the two would hand os the path of a folder not yet constructed.
    TempFolder launcher;
    TestOs os{launcher.path()};
};

struct Default {
    const char* section;
    const char* key;
    const char* value;
};
const Default kDefaults[] = {
    {"Data folders", "Kel", "Data_Kel"},
    {"Data folders", "Dru", "Data_Dru"},
    {"Data folders", "Pav", "Data_Pav"},
    {"Russian", "Alt_Dru", "RUS"},
    {"Russian", "Alt_Pav", "RUS_Pav"},
    {"Last options", "Dru_Options_File_Name", "DruSetupEx.dat"},
    {"Last options", "Dru_Options_File_Path", ".\\"},
    {"Last options", "Pav_Options_File_Name", "Pav_fix.dat"},
    {"Last options", "Pav_Options_File_Path", ".\\Data\\"},
};

TEST_F(SeedSettingsTest, FirstStartWritesRegistryValueAndDefaultsInOrder) {
    os.registryValue = "C:\\Games\\Quorvane\\";
    SeedSettings(os);

    EXPECT_EQ(read("Paths", "AppPath"), "C:\\Games\\Quorvane\\");
    for (const Default& d : kDefaults) EXPECT_EQ(read(d.section, d.key), d.value) << d.key;

    const std::string file = ReadFile(path());
    size_t at = 0;
    for (const char* header : {"[Paths]", "[Data folders]", "[Russian]", "[Last options]"}) {
        // Each search starts at the last header found, so a header that comes too early in the
        // file gives npos. ASSERT then ends the test, since there is no usable place to search on
        // from.
        const size_t found = file.find(header, at);
        ASSERT_NE(found, std::string::npos) << header << " in order in:\n" << file;
        at = found;
    }
    size_t keyAt = file.find("[Data folders]");
    for (const Default& d : kDefaults) {
        // The '=' keeps a name from matching inside a value: 'Dru' also occurs in 'Data_Dru',
        // 'Dru=' does not.
        const size_t found = file.find(std::string(d.key) + "=", keyAt);
        ASSERT_NE(found, std::string::npos) << d.key;
        keyAt = found;
    }
}

TEST_F(SeedSettingsTest, WithoutRegistryValueTheKeyIsThereEmptyAndAskedAgainNextStart) {
    SeedSettings(os);
    EXPECT_EQ(read("Paths", "AppPath"), "");
    // An empty reading alone would not prove that the key was written, so the text of the file is
    // searched.
    EXPECT_NE(ReadFile(path()).find("AppPath="), std::string::npos);

    // An empty AppPath counts as unset, so the second seeding takes the registry value that has
    // turned up since.
    os.registryValue = "D:\\Q\\";
    SeedSettings(os);
    EXPECT_EQ(read("Paths", "AppPath"), "D:\\Q\\");
}

TEST_F(SeedSettingsTest, BlankAndQuotedValuesAreResetOthersKept) {
    WriteFile(path(),
              "[paths]\r\nappPATH = C:\\Mine\\\r\n"
              "[Data folders]\r\nKel=\r\nDru=   \r\nPav=\"\"\r\n"
              "[RUSSIAN]\r\nalt_dru=''\r\nAlt_Pav=Mine\r\n"
              "[Last options]\r\nDru_Options_File_Name=\" x \"\r\n");
    os.registryValue = "C:\\FromRegistry\\";
    SeedSettings(os);

    EXPECT_EQ(read("Paths", "AppPath"), "C:\\Mine\\");
    EXPECT_EQ(read("Data folders", "Kel"), "Data_Kel");
    EXPECT_EQ(read("Data folders", "Dru"), "Data_Dru");
    EXPECT_EQ(read("Data folders", "Pav"), "Data_Pav");
    EXPECT_EQ(read("Russian", "Alt_Dru"), "RUS");
    EXPECT_EQ(read("Russian", "Alt_Pav"), "Mine");
    // The outer quotes go and the spaces inside them stay.
    EXPECT_EQ(read("Last options", "Dru_Options_File_Name"), " x ");
    // Hand-typed names keep their case: the key was found, not added again.
    const std::string file = ReadFile(path());
    EXPECT_NE(file.find("appPATH"), std::string::npos);
    EXPECT_EQ(file.find("AppPath"), std::string::npos);
}

TEST_F(SeedSettingsTest, LongValueIsReadBackCut) {
    const std::string longValue(3000, 'x');
    WriteFile(path(), "[Paths]\r\nAppPath=" + longValue + "\r\n");
    // 3000 characters in the file come back as 2047, without an error.
    EXPECT_EQ(read("Paths", "AppPath"), std::string(2047, 'x'));
}

// A value just written reads back from the snapshot as a later read of the
// file gives it: long quoted values ending in a two-byte letter, where the
// cut at 2047 bytes falls on the letter or on the closing quote.
TEST_F(SeedSettingsTest, LongQuotedValueReadsBackFromSnapshotAsFromFile) {
    const std::string kLetter = "\xD0\xAF";  // "Я" in UTF-8
    const std::string kValues[] = {
        "\"" + std::string(2046, 'a') + kLetter + "\"",  // 2048 bytes between the quotes
        "\"" + std::string(2045, 'a') + kLetter + "\"",  // 2047
        "'" + std::string(2044, 'a') + kLetter + "'",    // 2046
        std::string(2046, 'a') + kLetter,                // unquoted, 2048
        "  \"" + std::string(2040, 'a') + kLetter + "\" \t",
    };
    for (const std::string& value : kValues) {
        SettingsSnapshot snapshot(os);
        ASSERT_TRUE(snapshot.WriteIni(path(), "Paths", "AppPath", value)) << value.size();
        const std::string fromSnapshot = snapshot.ReadIni(path(), "Paths", "AppPath");
        const std::string fromFile = os.ReadIni(path(), "Paths", "AppPath");
        EXPECT_TRUE(fromSnapshot == fromFile) << fromSnapshot.size() << " bytes, " << fromFile.size() << " from the file";
        const platform::Os::IniContent whole = os.ReadIniFile(path());
        ASSERT_EQ(whole.sections.size(), 1u);
        ASSERT_EQ(whole.sections[0].keys.size(), 1u);
        const std::string& fromWhole = whole.sections[0].keys[0].second;
        EXPECT_TRUE(fromWhole == fromFile) << fromWhole.size() << " bytes, " << fromFile.size() << " by the key";
        EXPECT_LE(fromSnapshot.size(), 2047u);
#ifndef _WIN32
        // Linux text is UTF-8: a cut never leaves half a letter.
        size_t at = 0;
        while (at < fromSnapshot.size()) ASSERT_TRUE(platform::NextUtf8(fromSnapshot, at)) << value.size();
#endif
    }
}

TEST_F(SeedSettingsTest, RefusedWriteRaisesAndKeepsFile) {
    // AppPath is empty and the registry has a value, so seeding has something to write and must
    // meet the refusal. The last line stands for a player's own text that must survive.
    const std::string content = "[Paths]\r\nAppPath=\r\n; mine\r\n";
    WriteFile(path(), content);
    os.registryValue = "C:\\Q\\";
    {
        WriteBlocker blocked(path());
        try {
            SeedSettings(os);
            FAIL() << "no error";
        } catch (const Error& e) {
            const std::string said = e.what();
            EXPECT_EQ(said.substr(0, said.find('\n')), text::UnableToWrite(path()));
            // The message is the first line, a '\n' and the reason; the 1 counts the line break,
            // so at least one more character must follow it.
            EXPECT_GT(said.size(), text::UnableToWrite(path()).size() + 1) << "the system's reason follows";
        }
    }
    EXPECT_EQ(ReadFile(path()), content);
}

#ifndef _WIN32
// On Windows a folder's read-only attribute does not stop new files.
TEST_F(SeedSettingsTest, ReadOnlyFolderRaisesAndCreatesNothing) {
    SetReadOnly(launcher.path(), true);
    EXPECT_THROW(SeedSettings(os), Error);
    // EXPECT_THROW lets the test go on after a failure, so the folder becomes writable again
    // either way.
    SetReadOnly(launcher.path(), false);
    EXPECT_FALSE(Exists(path()));
}
#endif

TEST(WriteIniValueTest, LineBreaksAndNulAreRefusedAndNothingChanges) {
    TempFolder folder;
    TestOs os(folder.path());
    const std::string file = folder / "x.ini";
    const std::string content = "[S]\r\nK=v\r\n";
    WriteFile(file, content);
    // Each text is tried as value, key and section. Written as it stands, the first would end its
    // line early and add a line Evil=1. The NUL text needs its length of 3, as a string built from
    // the literal alone would stop at "a".
    for (const std::string& bad : {std::string("a\r\nEvil=1"), std::string("a\nb"), std::string("a\0b", 3)}) {
        EXPECT_THROW(WriteIniValue(os, file, "S", "K", bad), Error);
        EXPECT_THROW(WriteIniValue(os, file, "S", bad, "v"), Error);
        EXPECT_THROW(WriteIniValue(os, file, bad, "K", "v"), Error);
    }
    EXPECT_EQ(ReadFile(file), content);
}

// Core refuses such text itself: a system that would take any text (as the
// Windows profile functions take a line break) is never asked.
TEST(WriteIniValueTest, LineBreaksAndNulNeverReachTheSystem) {
    // Takes any text and reports success, so an Error in this test has to come from WriteIniValue
    // before it asks the system.
    class AnyTextOs : public TestOs {
    public:
        using TestOs::TestOs;
        int writes = 0;
        platform::Status WriteIni(const std::string&, const std::string&, const std::string&,
                                  const std::string&) override {
            ++writes;
            return {};
        }
    };
    TempFolder folder;
    AnyTextOs os(folder.path());
    for (const std::string& bad : {std::string("a\r\nEvil=1"), std::string("a\rb"), std::string("a\0b", 3)}) {
        EXPECT_THROW(WriteIniValue(os, folder / "x.ini", "S", "K", bad), Error);
        EXPECT_THROW(WriteIniValue(os, folder / "x.ini", "S", bad, "v"), Error);
        EXPECT_THROW(WriteIniValue(os, folder / "x.ini", bad, "K", "v"), Error);
    }
    EXPECT_EQ(os.writes, 0);
    // A plain value does reach the override, which shows that the 0 above is not just a counter
    // that nothing calls.
    WriteIniValue(os, folder / "x.ini", "S", "K", "fine");
    EXPECT_EQ(os.writes, 1);
}

TEST(WriteIniValueTest, EmptyValueKeepsTheKeyAndMissingFileIsCreated) {
    TempFolder folder;
    TestOs os(folder.path());
    const std::string file = folder / "new.ini";
    WriteIniValue(os, file, "S", "K", "v");
    WriteIniValue(os, file, "S", "K", "");
    EXPECT_EQ(ReadIniValue(os, file, "S", "K"), "");
    EXPECT_NE(ReadFile(file).find("K="), std::string::npos);
    // A missing file reads as an empty value, the same as the emptied key above, and raises
    // nothing.
    EXPECT_EQ(ReadIniValue(os, folder / "missing.ini", "S", "K"), "");
}

// A reading of the settings, handed to core as the system's INI files, goes
// on reading what was done through it: up to the file's removal, as a
// launch takes back the file one of its steps made.
TEST(SettingsSnapshotTest, ReadsWhatIsDoneThroughIt) {
    using IniKey = platform::IniFiles::IniKey;
    TempFolder launcher;
    TestOs system(launcher.path());
    SettingsSnapshot reading(system);
    ForwardingOs os(system, reading);
    const std::string settings = SettingsPath(os);
    EXPECT_EQ(os.FindIniKey(settings, "Paths", "AppPath"), IniKey::kNoFile);

    ASSERT_TRUE(os.WriteIni(settings, "Paths", "AppPath", "C:\\Games\\"));
    ASSERT_TRUE(os.WriteIni(settings, "Paths", "Wine", "wine"));
    EXPECT_EQ(os.ReadIni(settings, "Paths", "AppPath"), "C:\\Games\\");
    ASSERT_TRUE(os.RemoveIniKey(settings, "Paths", "AppPath"));
    EXPECT_EQ(os.FindIniKey(settings, "Paths", "AppPath"), IniKey::kNoKey);
    EXPECT_EQ(os.ReadIni(settings, "Paths", "Wine"), "wine");

    ASSERT_TRUE(os.RemoveIniFile(settings));
    EXPECT_FALSE(Exists(settings));
    EXPECT_EQ(os.FindIniKey(settings, "Paths", "Wine"), IniKey::kNoFile);
    EXPECT_EQ(os.ReadIni(settings, "Paths", "Wine"), "");
    EXPECT_TRUE(os.ReadIniFile(settings).missing);
}

}  // namespace
}  // namespace qs::test

namespace qs::test {
namespace {

// The game folder as paths are built from it: the closing separator added
// when left off, in the form the value is written in.
TEST(GameFolderTest, GetsItsClosingSeparator) {
    TempFolder launcher;
    TestOs os(launcher.path());
    struct Case {
        const char *value, *expected;
    };
    const Case cases[] = {
        {"", ""},
        {"C:\\Games\\Quorvane\\", "C:\\Games\\Quorvane\\"},
        {"C:\\Games\\Quorvane", "C:\\Games\\Quorvane\\"},
        {"C:\\Games/Quorvane", "C:\\Games/Quorvane\\"},
        {"/home/me/Games/Quorvane/", "/home/me/Games/Quorvane/"},
#ifdef _WIN32
        {"C:/Games/Quorvane/", "C:/Games/Quorvane/"},
        {"C:/Games/Quorvane", "C:/Games/Quorvane\\"},
#else
        {"/home/me/Games/Quorvane", "/home/me/Games/Quorvane/"},
#endif
    };
    for (const Case& c : cases) {
        WriteFile(launcher / kSettingsFileName, std::string("[Paths]\r\nAppPath=") + c.value + "\r\n");
        EXPECT_EQ(GameFolder(os), c.expected) << c.value;
        EXPECT_EQ(ReadSetting(os, section::kPaths, kAppPathKey), c.value) << "the setting itself stays";
        // A refusal names the lock file inside the folder as the launch spells it.
        EXPECT_EQ(platform::FolderLockFileShown(c.value), std::string(c.expected) + platform::kFolderLockFile)
            << c.value;
    }
}

}  // namespace
}  // namespace qs::test
