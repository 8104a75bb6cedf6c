// What scripts parse: JSON strings from any path a player can have.
#include <gtest/gtest.h>

#include "json_text.h"

namespace qs::ui {
namespace {

TEST(JsonText, StringsAreEscapedAsJsonAsks) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"/home/me/Games/Quorvane/", R"("/home/me/Games/Quorvane/")"},
        {"C:\\Games\\Quorvane\\", R"("C:\\Games\\Quorvane\\")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"/home/игрок/Игры", "\"/home/игрок/Игры\""},  // UTF-8 as it is
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {std::string("nul\0end", 7), R"("nul\u0000end")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9", R"("line\u2028sep\u2029")"},
        // A Linux file name is bytes: what is no UTF-8 can't be passed on as is.
        {"bad\xff\xfe.", R"("bad\ufffd\ufffd.")"},
        {"cut\xD0", R"("cut\ufffd")"},
        {"surrogate\xED\xA0\x80", R"("surrogate\ufffd")"},
        {"emoji \xF0\x9F\x8E\xAE", "\"emoji \xF0\x9F\x8E\xAE\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

TEST(JsonText, ObjectKeepsItsKeysInOrder) {
    JsonObject json;
    json.Add("game_folder", "/g/")
        .Add("installed", std::vector<std::string>{"Kel", "Pav"})
        .Add("none", std::vector<std::string>{})
        .AddOrNull("active", std::nullopt)
        .AddOrNull("running", std::optional<std::string>("Dru"));
    EXPECT_EQ(json.Text(),
              R"({"game_folder": "/g/", "installed": ["Kel", "Pav"], "none": [], "active": null, "running": "Dru"})");
    EXPECT_EQ(JsonObject().Text(), "{}");
}

}  // namespace
}  // namespace qs::ui
