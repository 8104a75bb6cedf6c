#include "language.h"

#include "text.h"
#include "texts.h"

namespace qs {

platform::Language ChooseLanguage(const std::vector<std::string>& preferred) {
    if (preferred.empty()) return platform::Language::kRussian;
    for (const std::string& locale : preferred) {
        // "ru", "ru_RU.UTF-8", "ru-RU", "ru@latin": the language comes first.
        const std::string language = platform::AsciiLowered(locale.substr(0, locale.find_first_of("_-.@")));
        if (language == "ru") return platform::Language::kRussian;
        if (language == "en") return platform::Language::kEnglish;
    }
    return platform::Language::kEnglish;
}

void UseSessionLanguage(platform::Os& os) {
    const platform::Language language = ChooseLanguage(os.PreferredLanguages());
    text::SetLanguage(language);
    os.UseLanguage(language);
}

}  // namespace qs
