#include "message_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "settings.h"
#include "text.h"
#include "texts.h"
#include "window_logic.h"

namespace qs::ui {
namespace {

// A proportional bold font: Latin 7 units, Cyrillic 8, a space 3, at `scale`.
TextWidth FontAt(double scale) {
    return [scale](std::string_view s) {
        double width = 0;
        size_t at = 0;
        while (at < s.size()) {
            const char32_t c = platform::NextUtf8(s, at).value_or(U'?');
            width += c == U' ' ? 3 : c >= 0x400 ? 8 : 7;
        }
        return static_cast<int>(std::lround(width * scale));
    };
}

bool IsPath(const std::string& word) { return word.find_first_of("/\\") != std::string::npos; }

std::vector<std::string> WordsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        for (std::string word; in >> word;) words.push_back(word);
    }
    return words;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "|";
    return all;
}

TEST(LayOutMessage, DrawsEveryWordWholeAndGrowsTheAreaForMoreLines) {
    const std::string home = "/home/quorvaneplayer";
    const std::string proton = home + "/.local/share/Steam/steamapps/compatdata/2364120/pfx";
    const std::string game = home + "/.local/share/Steam/steamapps/compatdata/2364120/pfx/drive_c/Games/Quorvane/";
    const std::string settings = home + "/.config/quorvane-shell/quorvane-shell.ini";
    struct Case {
        const char* name;
        std::function<std::string()> text;
        // More than the designed four lines, whatever the language; none: as the language has it.
        std::optional<bool> grows;
    };
    const Case cases[] = {
        {"greeting", [] { return text::kGreeting.str(); }, false},
        {"Proton refusal", [&] { return text::GameInProton(proton, settings, true); }, std::nullopt},
        {"root on another's folder",
         [&] { return text::Fill(text::kRunAsOwner, {game, "quorvaneplayer"}); }, std::nullopt},
        {"not in the prefix's registry",
         [&] { return text::Fill(text::kGameNotInWinePrefix, {settings, {}, proton, kRegistryKey}); }, std::nullopt},
        {"not found, every prefix searched named",
         [&] {
             return text::kGameNotSet.str() + "\r\n" +
                    text::SearchedPrefixes({home + "/.wine", proton, home + "/Games/quorvane-gog", home + "/Games/other",
                                            home + "/.local/share/wineprefixes/a"},
                                           false);
         },
         true},
        {"Wine missing", [] { return text::Fill(text::kRunnerMissing, {"wine"}); }, false},
        {"folders missing",
         [&] { return text::Fill(text::kFolderMissing, {game, "'Data_Kel', 'Data_Pav'", settings}); },
         std::nullopt},
    };
    for (const platform::Language language : {platform::Language::kRussian, platform::Language::kEnglish}) {
        text::SetLanguage(language);
        for (const double scale : {1.0, 1.5, 2.0}) {
            for (const Case& c : cases) {
                const std::string message = c.text();
                const int width = static_cast<int>(std::lround(kMessageRect.width * scale));
                const int lineHeight = static_cast<int>(std::lround(13 * scale));
                const int designed = static_cast<int>(std::lround(kMessageRect.height * scale));
                const TextWidth measure = FontAt(scale);
                const MessageLayout layout = LayOutMessage(message, width, measure, lineHeight, designed, 100000);
                SCOPED_TRACE(std::string(c.name) + (language == platform::Language::kRussian ? " ru " : " en ") +
                             std::to_string(scale) + "x: " + Joined(layout.lines));

                for (const std::string& line : layout.lines) EXPECT_LE(measure(line), width) << line;
                // Every word as written, in its order; a path at most shortened, with its last name.
                const std::vector<std::string> written = WordsOf(MessageLines(message)),
                                               drawn = WordsOf(layout.lines);
                ASSERT_EQ(drawn.size(), written.size());
                for (size_t i = 0; i < written.size(); ++i) {
                    if (drawn[i] == written[i]) continue;
                    ASSERT_TRUE(IsPath(written[i])) << "cut: " << written[i] << " drawn as " << drawn[i];
                    const std::string last = written[i].substr(written[i].find_last_of("/\\", written[i].size() - 3));
                    EXPECT_NE(drawn[i].find("…"), std::string::npos);
                    EXPECT_TRUE(drawn[i].ends_with(last)) << drawn[i] << " lost " << last;
                }
                // The area: as designed for up to four lines, a line's height more for each further one.
                const int lines = static_cast<int>(layout.lines.size());
                EXPECT_EQ(layout.height, std::max(designed, lines * lineHeight));
                if (c.grows) {
                    EXPECT_EQ(layout.height > designed, *c.grows) << lines;
                }
            }
        }
    }
    text::SetLanguage(platform::Language::kRussian);
}

TEST(LayOutMessage, KeepsAQuotedPathWithSpacesTogetherAndShortensOnlyIt) {
    const TextWidth measure = FontAt(1);
    const std::string path = "'C:\\Program Files\\Tessandrel\\Quorvane Collection\\Games\\Quorvane\\quorvane.exe'";
    const MessageLayout fits = LayOutMessage("Could not start the game: " + path, 600, measure, 13, 57, 1000);
    ASSERT_EQ(fits.lines.size(), 2u);
    EXPECT_EQ(fits.lines[0], "Could not start the game:");
    EXPECT_EQ(fits.lines[1], path);
    EXPECT_FALSE(fits.shortened);

    const MessageLayout narrow = LayOutMessage("Could not start the game: " + path, 300, measure, 13, 57, 1000);
    ASSERT_EQ(narrow.lines.size(), 2u);
    EXPECT_TRUE(narrow.shortened);
    EXPECT_TRUE(narrow.lines[1].starts_with("'C:\\Program Files\\"));
    EXPECT_TRUE(narrow.lines[1].ends_with("\\quorvane.exe'"));
    // 'Data' is a quoted word, not a path: it wraps as any word.
    const MessageLayout quoted = LayOutMessage("one two 'Data' three", 50, measure, 13, 57, 1000);
    EXPECT_EQ(WordsOf(quoted.lines), (std::vector<std::string>{"one", "two", "'Data'", "three"}));
}

TEST(LayOutMessage, KeepsBlankLinesAndStopsGrowingAtWhatTheScreenLeaves) {
    const TextWidth measure = FontAt(1);
    const MessageLayout blank = LayOutMessage("a\r\n\r\nb", 497, measure, 13, 57, 1000);
    EXPECT_EQ(blank.lines, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(blank.height, 57);
    const MessageLayout tall = LayOutMessage("1\n2\n3\n4\n5\n6\n7\n8", 497, measure, 13, 57, 80);
    EXPECT_EQ(tall.lines.size(), 8u);
    EXPECT_EQ(tall.height, 80);
    // A word wider than a whole line, which no text holds, still loses no character.
    const MessageLayout word = LayOutMessage("xxxxxxxxxxxxxxxxxxxx", 30, measure, 13, 57, 1000);
    std::string back;
    for (const std::string& line : word.lines) {
        EXPECT_LE(measure(line), 30);
        back += line;
    }
    EXPECT_EQ(back, "xxxxxxxxxxxxxxxxxxxx");
}

// A font whose characters are each rounded to whole pixels at `scale`, as a
// hinted font's are: twice the density is not quite twice as wide.
TextWidth HintedFontAt(double scale) {
    return [scale](std::string_view s) {
        long width = 0;
        size_t at = 0;
        while (at < s.size()) {
            const char32_t c = platform::NextUtf8(s, at).value_or(U'?');
            width += std::lround((c == U' ' ? 3 : c >= 0x400 ? 8.4 : c == U'\\' || c == U'/' ? 3.4 : 6.6) * scale);
        }
        return static_cast<int>(width);
    };
}

// After a refusal, where the log is takes two lines at every density, its
// label and its path, the path shortened in its middle where it is too
// wide: a path beside the label went on the label's line at one density and
// onto a line of its own at another, and the window laid out at twice the
// density was no longer twice as tall.
TEST(LayOutMessage, TheLogsPlaceTakesALineForItsLabelAndOneForItsPathAtEveryDensity) {
    const std::string logs[] = {
        "/l/q.log",
        "/home/me/.local/state/quorvane-shell/quorvane-shell.log",
        "C:\\Users\\Игорь Петров\\AppData\\Local\\quorvane-shell\\quorvane-shell.log",
        "/home/quorvaneplayer/.var/app/org.example.Launcher/data/state/somewhere/far/deeper/still/"
        "quorvane-shell/quorvane-shell.log",
    };
    for (const platform::Language language : {platform::Language::kRussian, platform::Language::kEnglish}) {
        text::SetLanguage(language);
        const std::string refusal =
            text::Fill(text::kFolderMissing, {"C:\\Games\\Quorvane\\", "'Data_Kel'", "C:\\Games\\quorvane-shell.ini"});
        for (const std::string& log : logs) {
            const std::string place = text::Fill(text::kSeeTheLog, {log});
            for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
                const int width = static_cast<int>(std::lround(kMessageRect.width * scale));
                const TextWidth measure = HintedFontAt(scale);
                SCOPED_TRACE(log + " at " + std::to_string(scale) + "x");
                const MessageLayout alone = LayOutMessage(place, width, measure, 13, 57, 100000);
                ASSERT_EQ(alone.lines.size(), 2u) << Joined(alone.lines);
                EXPECT_EQ(alone.lines[0], MessageLines(place)[0]);
                const std::string quoted = "'" + log + "'";
                EXPECT_EQ(alone.shortened, measure(quoted) > width);
                EXPECT_LE(measure(alone.lines[1]), width);
                EXPECT_TRUE(alone.lines[1].starts_with(quoted.substr(0, 3))) << alone.lines[1];
                EXPECT_TRUE(alone.lines[1].ends_with(log.substr(log.find_last_of("/\\")) + "'")) << alone.lines[1];
                // After the refusal, two lines more, whatever the density.
                EXPECT_EQ(LayOutMessage(refusal + "\r\n" + place, width, measure, 13, 57, 100000).lines.size(),
                          LayOutMessage(refusal, width, measure, 13, 57, 100000).lines.size() + 2);
            }
        }
    }
    text::SetLanguage(platform::Language::kRussian);
}

}  // namespace
}  // namespace qs::ui
