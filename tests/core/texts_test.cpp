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
              "Не удалось найти одну или несколько папок 'Data'\r\n\r\n(см. '/a/%1/%2/b.ini')");
    SetLanguage(platform::Language::kEnglish);
    EXPECT_EQ(FoldersNotFound("/a/%1/b.ini"), "Could not find one or more 'Data' folders\r\n\r\n(see '/a/%1/b.ini')");
    EXPECT_EQ(Fill(kNeedsCode, {}), "%1 needs an edition code: Kel, Dru or Pav") << "a missing argument stays";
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

}  // namespace
}  // namespace qs::text
