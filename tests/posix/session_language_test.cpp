// The language the Linux launcher speaks, from the session's locale variables
// as the C library's message lookup takes them.
#include <gtest/gtest.h>

#include "language.h"
#include "posix/message_languages.h"

namespace qs::test {
namespace {

using platform::Language;
constexpr auto kRu = Language::kRussian;
constexpr auto kEn = Language::kEnglish;

TEST(SessionLanguage, FollowsTheLocaleVariablesInTheCLibrarysOrder) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        Language expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, kRu},                  // nothing set
        {nullptr, nullptr, nullptr, "C", kRu},                      // no language
        {nullptr, nullptr, nullptr, "POSIX", kRu},
        {nullptr, nullptr, nullptr, "C.UTF-8", kRu},
        {"", "", "", "", kRu},                                      // empty is unset
        {nullptr, nullptr, nullptr, "ru_RU.UTF-8", kRu},
        {nullptr, nullptr, nullptr, "ru_UA.UTF-8", kRu},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", kEn},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", kEn},            // any other language
        {nullptr, nullptr, nullptr, "uk_UA.UTF-8", kEn},
        {nullptr, nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", kEn},      // LC_MESSAGES over LANG
        {nullptr, nullptr, "ru_RU.UTF-8", "de_DE.UTF-8", kRu},
        {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", kEn},  // LC_ALL over both
        {nullptr, "C", "ru_RU.UTF-8", "ru_RU.UTF-8", kRu},          // LC_ALL=C: no language
        {"en", nullptr, nullptr, "ru_RU.UTF-8", kEn},               // LANGUAGE first
        {"de:ru", nullptr, nullptr, "en_US.UTF-8", kRu},            // its first one spoken
        {"fr:de", nullptr, nullptr, "ru_RU.UTF-8", kRu},            // none spoken: the locale's
        {"fr:de", nullptr, nullptr, "it_IT.UTF-8", kEn},
        {"ru", nullptr, nullptr, "C", kRu},                         // ignored under C
        {"en", "C.UTF-8", nullptr, "ru_RU.UTF-8", kRu},
        {"::en::", nullptr, nullptr, "ru_RU.UTF-8", kEn},           // empty entries skipped
        {nullptr, nullptr, nullptr, "ru_RU@latin", kRu},
    };
    for (const Case& c : cases) {
        const auto preferred = platform::posix::MessageLanguages(c.language, c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(ChooseLanguage(preferred), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// Windows gives the user's UI language as a locale name.
TEST(SessionLanguage, WindowsUiLanguageNames) {
    EXPECT_EQ(ChooseLanguage({"ru-RU"}), kRu);
    EXPECT_EQ(ChooseLanguage({"en-US"}), kEn);
    EXPECT_EQ(ChooseLanguage({"de-DE"}), kEn);
    EXPECT_EQ(ChooseLanguage({"RU"}), kRu);
}

}  // namespace
}  // namespace qs::test
