#include "path_separator.h"
#include "texts.h"
#include "window_logic.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

#include "active_edition.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "temp_folder.h"
#include "test_os.h"

namespace qs::ui {
namespace {

using test::TempFolder;
using test::TestOs;

constexpr auto Kel = Button::Kel;
constexpr auto Dru = Button::Dru;
constexpr auto Pav = Button::Pav;
constexpr std::optional<Button> None;

constexpr Offered kAll{true, true, true};
constexpr Offered kNone{false, false, false};
constexpr Offered kKelPav{true, false, true};
constexpr Offered kKelDru{true, true, false};
constexpr Offered kOnlyDru{false, true, false};
constexpr Offered kOnlyPav{false, false, true};

constexpr Modifiers kPlain{};
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kCtrl{false, true, false};
constexpr Modifiers kAlt{false, false, true};

std::string Name(std::optional<Button> b) {
    if (!b) return "none";
    return std::string(kEditions[static_cast<size_t>(Index(*b))].code);
}

struct KeyCase {
    Key key;
    Modifiers mods;
    Offered visible;
    std::optional<Button> focused;
    std::optional<Button> expected;
};

TEST(WindowLogicTest, KeyPressesButton) {
    const KeyCase cases[] = {
        // Enter: the focused button, else Dru as the default button when shown.
        {Key::Enter, kPlain, kAll, None, Dru},
        {Key::Enter, kPlain, kAll, Kel, Kel},
        {Key::Enter, kPlain, kAll, Pav, Pav},
        {Key::Enter, kPlain, kKelPav, None, None},  // default button hidden
        {Key::Enter, kPlain, kKelPav, Pav, Pav},
        {Key::Enter, kPlain, kNone, None, None},
        {Key::Enter, kPlain, kOnlyDru, None, Dru},
        // A hidden button that still held the focus is not pressed.
        {Key::Enter, kPlain, kKelDru, Pav, Dru},
        {Key::Enter, kPlain, kOnlyPav, Kel, None},
        // Modified Enter and Escape press nothing.
        {Key::Enter, kShift, kAll, None, None},
        {Key::Enter, kCtrl, kAll, Kel, None},
        {Key::Enter, kAlt, kAll, Dru, None},
        {Key::Escape, kPlain, kAll, None, None},
        {Key::Escape, kPlain, kAll, Dru, None},
        // Space: the focused button only.
        {Key::Space, kPlain, kAll, Kel, Kel},
        {Key::Space, kPlain, kAll, None, None},
        {Key::Space, kPlain, kKelDru, Pav, None},
        {Key::Space, kAlt, kAll, Kel, None},  // the system menu's key
        // Navigation keys press nothing.
        {Key::Tab, kPlain, kAll, Kel, None},
        {Key::Right, kPlain, kAll, Kel, None},
        {Key::Other, kPlain, kAll, Kel, None},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " focus " << Name(c.focused));
        EXPECT_EQ(Name(PressedBy(c.key, c.mods, c.visible, c.focused)), Name(c.expected));
    }
}

TEST(WindowLogicTest, FocusMoves) {
    const KeyCase cases[] = {
        {Key::Tab, kPlain, kAll, Kel, Dru},
        {Key::Tab, kPlain, kAll, Dru, Pav},
        {Key::Tab, kPlain, kAll, Pav, Kel},  // wraps
        {Key::Tab, kShift, kAll, Kel, Pav},
        {Key::Tab, kShift, kAll, Pav, Dru},
        {Key::Tab, kPlain, kKelPav, Kel, Pav},  // skips hidden Dru
        {Key::Tab, kShift, kKelPav, Kel, Pav},
        {Key::Tab, kPlain, kAll, None, Kel},
        {Key::Tab, kShift, kAll, None, Pav},
        {Key::Tab, kPlain, kOnlyDru, Dru, Dru},  // a lone button keeps it
        {Key::Tab, kPlain, kNone, None, None},
        {Key::Tab, kCtrl, kAll, Kel, None},
        {Key::Right, kPlain, kAll, Kel, Dru},
        {Key::Down, kPlain, kAll, Pav, Kel},
        {Key::Right, kPlain, kKelPav, Pav, Kel},
        {Key::Left, kPlain, kAll, Kel, Pav},
        {Key::Up, kPlain, kAll, Dru, Kel},
        {Key::Left, kPlain, kKelPav, Pav, Kel},
        {Key::Up, kPlain, kOnlyPav, Pav, Pav},
        // Arrows move only once a button has the focus.
        {Key::Right, kPlain, kAll, None, None},
        {Key::Left, kPlain, kAll, None, None},
        {Key::Down, kPlain, kKelDru, Pav, None},  // hidden focus counts as none
        {Key::Right, kAlt, kAll, Kel, None},
        {Key::Enter, kPlain, kAll, Kel, None},
        {Key::Space, kPlain, kAll, Kel, None},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " focus " << Name(c.focused));
        EXPECT_EQ(Name(FocusAfter(c.key, c.mods, c.visible, c.focused)), Name(c.expected));
    }
}

TEST(WindowLogicTest, FocusOnActivation) {
    const struct {
        Offered visible;
        std::optional<Button> focused, remembered, expected;
    } cases[] = {
        {kNone, None, None, None},  // ordinary start: activated before the first tick
        {kNone, None, Pav, None},   // every button gone while inactive
        {kAll, None, None, Kel},    // never had a focused button
        {kOnlyDru, None, None, Dru},
        {kOnlyPav, None, None, Pav},
        // The button that had the focus gets it back, not the first shown one.
        {kAll, None, Pav, Pav},
        {kAll, None, Dru, Dru},
        {kKelPav, None, Kel, Kel},
        // The remembered button went hidden: the first shown one.
        {kKelDru, None, Pav, Kel},
        {kOnlyPav, None, Dru, Pav},
        // A focused, shown button keeps it, whatever was remembered.
        {kAll, Pav, None, Pav},
        {kAll, Dru, Kel, Dru},
        // A hidden focused button counts as none.
        {kKelDru, Pav, Dru, Dru},
        {kKelDru, Pav, None, Kel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "focused " << Name(c.focused) << " remembered " << Name(c.remembered)
                                        << " shown " << c.visible[0] << c.visible[1] << c.visible[2]);
        EXPECT_EQ(Name(FocusOnActivation(c.visible, c.focused, c.remembered)), Name(c.expected));
    }
}

TEST(WindowLogicTest, ApplicationTitle) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        // A title starts with a capital, every letter after it in lower case.
        {"quorvane-shell.exe", "Quorvane-shell"},
        {"QUORVANE-SHELL.EXE", "Quorvane-shell"},
        {"Quorvane-Shell", "Quorvane-shell"},
        {"/opt/Games/quorvane-shell", "Quorvane-shell"},
        {"/opt/My.Games/Shell.v1.1.exe", "Shell"},  // cut at the first "."
        {"/usr/bin/XShell", "Xshell"},
        {"/tmp/ёЛКА.exe", "Ёлка"},
        {"/tmp/щит", "Щит"},
        {"/tmp/été", "Été"},
        {"/tmp/ÉTÉ", "Été"},
        {"/tmp/.hidden", ""},
        {"", ""},
#ifdef _WIN32
        {"C:\\Games\\Quorvane\\QUORVANE-SHELL.EXE", "Quorvane-shell"},
        {"C:Quorvane.exe", "Quorvane"},
        {"C:/Games/Shell.exe", "Shell"},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.path;
}

TEST(WindowLogicTest, ErrorBoxFullStop) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Unable to write to /games/Quorvane/quorvane-shell.ini", "Unable to write to /games/Quorvane/quorvane-shell.ini."},
        {"Invalid data type for 'AppPath'", "Invalid data type for 'AppPath'"},  // "'" comes before "."
        {"Failed to get data for 'AppPath'", "Failed to get data for 'AppPath'"},
        {"Done.", "Done."},
        {"Path /", "Path /."},              // "/" is just past "."
        {"Path -", "Path -"},
        {"Ошибка", "Ошибка."},              // non-ASCII letters come after "."
        {"Unable to write to C:\\Games\\", "Unable to write to C:\\Games\\."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.text), c.shown) << c.text;
}

// Whatever a click raised reaches the window as a stopped launch; only a
// write refused for lack of rights offers to start again as administrator.
TEST(WindowLogicTest, AnErrorRaisedIsAStoppedLaunch) {
    const struct {
        const char* what;
        const std::exception& raised;
        bool forRights;
    } cases[] = {
        {"refused for rights", Error("Unable to write to /g/Dru.ini", {.code = 1, .reason = {}, .accessDenied = true}), true},
        {"refused otherwise", Error("Unable to write to /g/Dru.ini"), false},
        {"no error of the launcher's", std::runtime_error("Unable to write to /g/Dru.ini"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LaunchOutcome outcome = OutcomeOf(c.raised);
        EXPECT_FALSE(outcome.started);
        ASSERT_TRUE(outcome.error);
        EXPECT_STREQ(outcome.error->what(), "Unable to write to /g/Dru.ini");
        EXPECT_EQ(outcome.RefusedForRights(), c.forRights);
    }
}

TEST(WindowLogicTest, MessageLines) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(MessageLines("Во что будем играть?"), Lines{"Во что будем играть?"});
    EXPECT_EQ(MessageLines("a\r\n\r\n(b & c)"), (Lines{"a", "", "(b & c)"}));
    EXPECT_EQ(MessageLines("a\nb\rc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(MessageLines("a\r\n"), (Lines{"a", ""}));
    EXPECT_EQ(MessageLines(""), Lines{""});
}

TEST(WindowLogicTest, LayoutKeepsButtonsInsidePicturesAndWindow) {
    for (const Rect& r : kButtonRects) {
        // The picture covers the whole button, edge included.
        EXPECT_GE(kPictureWidth + kPictureOffset, r.width);
        EXPECT_GE(kPictureHeight + kPictureOffset, r.height);
        EXPECT_LE(r.left + r.width, kWindowRect.width);
    }
    // Left to right in table order.
    EXPECT_LT(kButtonRects[0].left + kButtonRects[0].width, kButtonRects[1].left);
    EXPECT_LT(kButtonRects[1].left + kButtonRects[1].width, kButtonRects[2].left);
}

// A game folder on disk with a settings file pointing at it.
class AvailabilityTest : public testing::Test {
protected:
    TempFolder launcher, game;
    TestOs os{launcher.path()};

    void SetGameFolder(const std::string& value) {
        test::WriteFile(launcher / kSettingsFileName, "[Paths]\r\nAppPath=" + value + "\r\n");
    }
    void Install(const char* executable) { test::WriteFile(game / executable, "#!/bin/sh\n"); }
};

TEST_F(AvailabilityTest, OffersEditionsWhoseExecutableIsPresent) {
    SetGameFolder(game.path());
    EXPECT_EQ(OfferedEditions(os), kNone);
    Install("quorvane.exe");
    Install("quorvanepav.exe");
    EXPECT_EQ(OfferedEditions(os), kKelPav);
    Install("quorvanedru.exe");
    EXPECT_EQ(OfferedEditions(os), kAll);
    std::remove((game / "quorvane.exe").c_str());
    EXPECT_EQ(OfferedEditions(os), (Offered{false, true, true}));
}

TEST_F(AvailabilityTest, NothingWhileGameFolderIsEmptyOrMissing) {
    Install("quorvane.exe");
    Install("quorvanedru.exe");
    Install("quorvanepav.exe");
    EXPECT_EQ(OfferedEditions(os), kNone);  // no settings file
    SetGameFolder("");
    EXPECT_EQ(OfferedEditions(os), kNone);
    SetGameFolder("\"\"");  // a pair of quotes reads as empty
    EXPECT_EQ(OfferedEditions(os), kNone);
    SetGameFolder(game.path());
    EXPECT_EQ(OfferedEditions(os), kAll);
}

TEST_F(AvailabilityTest, FoldersAndPre1980FilesDoNotCount) {
    SetGameFolder(game.path());
    test::MakeFolder(game / "quorvane.exe");
    Install("quorvanedru.exe");
    Install("quorvanepav.exe");
    utimbuf old{};
    old.actime = old.modtime = 86400 * 365;  // 1971
    ASSERT_EQ(utime((game / "quorvanepav.exe").c_str(), &old), 0);
    EXPECT_EQ(OfferedEditions(os), kOnlyDru);
}

TEST_F(AvailabilityTest, GameFolderWithoutSeparatorIsLookedIn) {
    // "…/game" without its separator is the folder "…/game/", never a name running on from it.
    std::string noSeparator = game.path();
    noSeparator.pop_back();
    SetGameFolder(noSeparator);
    test::WriteFile(noSeparator + "quorvanedru.exe", "x");
    EXPECT_EQ(OfferedEditions(os), kNone);
    Install("quorvane.exe");
    EXPECT_EQ(OfferedEditions(os), (Offered{true, false, false}));
    std::remove((noSeparator + "quorvanedru.exe").c_str());
}

// Whose data "Data" is: the one offered edition without its parked folder.
TEST_F(AvailabilityTest, ActiveEditionIsTheOneOfferedWithoutItsParkedFolder) {
    test::WriteFile(launcher / kSettingsFileName, "[Paths]\r\nAppPath=" + game.path() +
                                                      "\r\n[Data folders]\r\nKel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n");
    struct Case {
        std::vector<const char*> folders;
        Offered offered;
        std::optional<Button> expected;
        const char* names = "Kel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n";
    };
    const Case cases[] = {
        {{"Data", "Data_Dru", "Data_Pav"}, kAll, Kel},
        // Names the switch refuses tell no owner: an empty one is no parked folder.
        {{"Data", "Data_Dru", "Data_Pav"}, kAll, None, "Kel=\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n"},
        {{"Data", "Data_Kel", "Data_Pav"}, kAll, Dru},
        {{"Data_Kel", "Data_Pav"}, kAll, None},             // no "Data"
        {{"Data", "Data_Pav"}, kAll, None},                 // two lack theirs: can't be told
        {{"Data", "Data_Kel", "Data_Dru", "Data_Pav"}, kAll, None},  // a "Data" of no edition
        {{"Data", "Data_Dru"}, kKelDru, Kel},               // Pav not offered: not counted
        {{"Data", "Data_Dru", "Data_Pav"}, kNone, None},
    };
    for (const Case& c : cases) {
        TempFolder fresh;
        test::WriteFile(launcher / kSettingsFileName,
                        "[Paths]\r\nAppPath=" + fresh.path() + "\r\n[Data folders]\r\n" + c.names);
        for (const char* folder : c.folders) test::MakeFolder(fresh / folder);
        const auto index = ActiveEdition(os, c.offered);
        const std::optional<Button> active = index ? std::optional(static_cast<Button>(*index)) : None;
        EXPECT_EQ(Name(active), Name(c.expected)) << c.folders.size() << " folders";
    }
}

// One tick reads the settings once: another game folder chosen by hand
// between its look at the programs and its look at "Data" waits for the next
// tick, never marking another folder's edition beside this one's buttons.
TEST_F(AvailabilityTest, ATickMarksTheActiveEditionOfTheFolderItOffers) {
    TempFolder other;
    for (const char* folder : {"Data", "Data_Dru", "Data_Pav"}) test::MakeFolder(game / folder);
    for (const char* folder : {"Data", "Data_Kel", "Data_Dru"}) test::MakeFolder(other / folder);
    for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) Install(exe);
    test::WriteFile(launcher / kSettingsFileName, "[Paths]\r\nAppPath=" + game.path() +
                                                      "\r\n[Data folders]\r\nKel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n");
    struct Repointing : TestOs {
        using TestOs::TestOs;
        std::string other;
        bool FileExists(const std::string& p) override {
            const bool there = TestOs::FileExists(p);
            EXPECT_TRUE(TestOs::WriteIni(SettingsFolder() + kSettingsFileName, "Paths", "AppPath", other));
            return there;
        }
    } repointing{launcher.path()};
    repointing.other = other.path();

    SettingsSnapshot reading(repointing);
    ForwardingOs tick(repointing, reading);
    const Offered offered = OfferedEditions(tick);
    EXPECT_EQ(offered, kAll);
    ActiveDataWatch watch;
    EXPECT_TRUE(watch.Tick(tick, offered));
    EXPECT_EQ(Name(watch.Active()), "Kel") << "Pav's is the other folder's";
}

// The watch looks again at once when the offered editions change, otherwise
// only every so many ticks.
TEST_F(AvailabilityTest, ActiveDataWatchLooksAgainOnChangeOrAfterItsTicks) {
    test::WriteFile(launcher / kSettingsFileName, "[Paths]\r\nAppPath=" + game.path() +
                                                      "\r\n[Data folders]\r\nKel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n");
    for (const char* folder : {"Data", "Data_Dru", "Data_Pav"}) test::MakeFolder(game / folder);
    ActiveDataWatch watch;
    EXPECT_TRUE(watch.Tick(os, kAll));
    EXPECT_EQ(Name(watch.Active()), "Kel");
    ASSERT_EQ(std::rename((game / "Data").c_str(), (game / "Data_Kel").c_str()), 0);
    ASSERT_EQ(std::rename((game / "Data_Dru").c_str(), (game / "Data").c_str()), 0);
    int ticks = 1;
    while (!watch.Tick(os, kAll) && ticks < 100) ++ticks;
    EXPECT_EQ(ticks, kActiveRecheckTicks);
    EXPECT_EQ(Name(watch.Active()), "Dru");
    ASSERT_EQ(std::rename((game / "Data").c_str(), (game / "Data_Dru").c_str()), 0);
    ASSERT_EQ(std::rename((game / "Data_Kel").c_str(), (game / "Data").c_str()), 0);
    EXPECT_TRUE(watch.Tick(os, kKelPav)) << "at once when the offer changes";
    EXPECT_EQ(Name(watch.Active()), "Kel");
}

// No game: the line names what the window offers to do about it (the
// picker and its key), not a settings key to type into a file; on Linux also
// the Wine prefix looked in while the game folder is not set.
TEST_F(AvailabilityTest, GameNotFoundNamesTheWindowsRemedy) {
    const std::string settings = launcher / kSettingsFileName;
    const std::string picker = qs::text::kChooseGameFolder.str();
    SetGameFolder("");
    os.registryPlace = "/home/player/.wine";
    std::string text = GameNotFound(os);
    for (const std::string& part : {picker, std::string("Ctrl+O"), std::string("/home/player/.wine")})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_EQ(text.find("[Paths]"), std::string::npos) << text;
    os.registryPlace.clear();  // Windows: the system's own registry
    text = GameNotFound(os);
    EXPECT_NE(text.find(picker), std::string::npos) << text;
    EXPECT_EQ(text.find("HKLM"), std::string::npos);
    SetGameFolder(game / "nowhere");
    text = GameNotFound(os);
    EXPECT_NE(text.find(game / "nowhere"), std::string::npos) << text;
    EXPECT_NE(text.find(picker), std::string::npos) << text;
    EXPECT_EQ(text.find(settings), std::string::npos) << "the settings file is the README's";
}

// A game folder and executables spelt otherwise on disk than in the settings,
// as the editions find them (on Linux through Wine).
TEST_F(AvailabilityTest, GameFolderAndExecutablesInAnotherCase) {
    const std::string folder = game / "Quorvane" + platform::kSeparator;
    test::MakeFolder(folder);
    for (const char* exe : {"QUORVANE.EXE", "QuorvaneDru.exe", "quorvanepav.exe"}) test::WriteFile(folder + exe, "x");
    SetGameFolder(game / "QUORVANE" + platform::kSeparator);
    EXPECT_EQ(OfferedEditions(os), kAll);
}

}  // namespace
}  // namespace qs::ui
