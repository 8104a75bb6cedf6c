#include "texts.h"

#include <gtest/gtest.h>

namespace qs::text {
namespace {

struct Restore {
    ~Restore() { SetLanguage(platform::Language::kRussian); }
};

// What is put in is never read as a placeholder: a folder may be named "%2".
TEST(TextsTest, FillPutsEachArgumentInOnce) {
    Restore restore;
    EXPECT_EQ(FoldersNotFound("/a/%1/%2/b.ini"),
              "Не удалось найти одну или несколько папок 'Data', игра не запущена\r\n\r\n(см. '/a/%1/%2/b.ini')");
    SetLanguage(platform::Language::kEnglish);
    EXPECT_EQ(FoldersNotFound("/a/%1/b.ini"),
              "Could not find one or more 'Data' folders, the game was not started\r\n\r\n(see '/a/%1/b.ini')");
    EXPECT_EQ(FoldersNotFound("/s.ini", "/g/%2/", {"Data", "Data_%1"}),
              "Not found in the game folder: 'Data', 'Data_%1'; the game was not started:\r\n'/g/%2/'\r\nThe "
              "folders were not touched (see '/s.ini')");
    EXPECT_EQ(Fill(kNeedsCode, {}), "The option %1 needs an edition code: Kel, Dru or Pav.")
        << "a missing argument stays";
    EXPECT_EQ(RenameFailed("/g/Data", true, "Permission denied"),
              "Could not rename a folder, the game was not started:\r\n'/g/Data'\r\nThe folders were left as they "
              "were.\r\nPermission denied");
}

// The Russian texts stay as they always were.
TEST(TextsTest, RussianSessionKeepsItsTexts) {
    EXPECT_EQ(std::string(kGreeting), "Во что будем играть?");
    EXPECT_EQ(GameFolderBusy(), "Папки игры сейчас переключает другой запуск.\r\nПодождите и выберите снова.");
    EXPECT_EQ(RenameFailed("/g/Data", false), "Не удалось переименовать папку, игра не запущена:\r\n'/g/Data'");
}

// What players read when a launch stops: the edition by its name, and why
// the game folder takes no lock when the system refused to write there.
TEST(TextsTest, StoppedLaunchesInPlayersWords) {
    Restore restore;
    const struct {
        platform::Language language;
        std::string running, unwritable, rootRun, refusedWrite, refusedBox, starting, endedAtOnce;
    } cases[] = {
        {platform::Language::kRussian,
         "Игра уже запущена: Druvenna (Dru), 'quorvanedru.exe'.\r\nПапки не тронуты. Закройте игру и выберите снова.",
         "В папку игры нельзя записывать, игра не запущена:\r\n'/g/'\r\nОтказано в доступе",
         "Папка игры принадлежит пользователю ann, игра не запущена:\r\n'/g/'\r\nПапки не тронуты. Запустите "
         "программу от имени ann, не от root (sudo).",
         "Не удалось записать файл, игра не запущена:\r\n'/g/Dru.ini'\r\nОтказано в доступе\r\nПапки и 'Dru.ini' "
         "такие же, как до запуска.",
         "Не удалось записать файл /g/Dru.ini\nОтказано в доступе",
         "Игра запускается.\r\nПапки не тронуты. Дождитесь окна игры, закройте её и выберите снова.",
         "Не удалось запустить игру:\r\n'/g/quorvanepav.exe'\r\nПапки оставлены как были.\r\nПрограмма сразу "
         "завершилась с кодом 1.\r\nВозможно, программа игры повреждена: восстановите или переустановите игру."},
        {platform::Language::kEnglish,
         "The game is already running: Druvenna (Dru), 'quorvanedru.exe'.\r\nThe folders were not touched. Close "
         "the game and choose again.",
         "The game folder can't be written to, the game was not started:\r\n'/g/'\r\nОтказано в доступе",
         "The game folder belongs to the user ann, the game was not started:\r\n'/g/'\r\nThe folders were not "
         "touched. Run the launcher as ann, not as root (sudo).",
         "Could not write a file, the game was not started:\r\n'/g/Dru.ini'\r\nОтказано в доступе\r\nThe folders "
         "and 'Dru.ini' are as they were before the launch.",
         "Unable to write to /g/Dru.ini\nОтказано в доступе",
         "The game is starting.\r\nThe folders were not touched. Wait for its window, close it and choose again.",
         "Could not start the game:\r\n'/g/quorvanepav.exe'\r\nThe folders were left as they were.\r\nThe "
         "program ended at once with exit code 1.\r\nThe game's program may be damaged: repair or reinstall the "
         "game."},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        EXPECT_EQ(GameRunning("Druvenna (Dru)", "quorvanedru.exe"), c.running);
        EXPECT_EQ(GameFolderNotLocked("/g/", "Отказано в доступе", true), c.unwritable);
        EXPECT_EQ(RunAsOwner("/g/", "ann"), c.rootRun);
        EXPECT_EQ(WriteRefused("/g/Dru.ini", "Отказано в доступе"), c.refusedWrite);
        EXPECT_EQ(UnableToWrite("/g/Dru.ini", "Отказано в доступе"), c.refusedBox);
        EXPECT_EQ(GameStarting(), c.starting);
        EXPECT_EQ(StartFailed("/g/quorvanepav.exe", true, EndedAtOnce(1)), c.endedAtOnce);
    }
    EXPECT_EQ(UnableToWrite("/g/Dru.ini"), "Unable to write to /g/Dru.ini") << "no reason, no line for it";
}

// Missing data named as it is: with "Data" there it holds one of the editions
// concerned, so only the others' folders are missing; without it, each one's.
TEST(TextsTest, MissingDataNamesOnlyWhatIsMissing) {
    Restore restore;
    SetLanguage(platform::Language::kEnglish);
    const struct {
        std::vector<std::string> editions, parked;
        bool dataThere;
        std::string expected;
    } cases[] = {
        {{"Kel", "Pav"}, {"Data_Kel", "Data_Pav"}, true,
         "'Data' holds the data of only one of Kel, Pav, the others' folders are missing ('Data_Kel', 'Data_Pav'), "
         "the game was not started:\r\n'/g/'\r\nThe folders were not touched. Restore the folder from "
         "the Trash or a backup (see '/s.ini')."},
        {{"Pav"}, {"Data_Pav"}, false,
         "No data of Pav (neither 'Data' nor 'Data_Pav'), the game was not started:\r\n'/g/'\r\nThe folders were "
         "not touched. Restore the folder from the Trash or a backup (see '/s.ini')."},
    };
    for (const auto& c : cases) EXPECT_EQ(DataMissing("/g/", c.editions, c.parked, c.dataThere, "/s.ini"), c.expected);
}

// Every prefix looked in up to a few, then how many more; and when no game
// manager had one, that too.
TEST(TextsTest, SearchedPrefixesNamesAFewAndCountsTheRest) {
    Restore restore;
    SetLanguage(platform::Language::kEnglish);
    EXPECT_EQ(SearchedPrefixes({"/h/.wine"}, true),
              "The game was looked for in the registries of the Wine prefixes:\r\n'/h/.wine'\r\nLutris, Bottles, "
              "winetricks and PlayOnLinux have no prefixes.");
    EXPECT_EQ(SearchedPrefixes({"/a", "/b", "/c", "/d", "/e", "/f"}, false),
              "The game was looked for in the registries of the Wine prefixes:\r\n'/a', '/b', '/c', '/d' and 2 more");
    SetLanguage(platform::Language::kRussian);
    EXPECT_EQ(SearchedPrefixes({"/a", "/b", "/c", "/d", "/e"}, false),
              "Игра искалась в реестрах префиксов Wine:\r\n'/a', '/b', '/c', '/d' и ещё 1");
}

}  // namespace
}  // namespace qs::text
