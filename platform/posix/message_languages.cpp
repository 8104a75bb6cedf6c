/*
 * Works out which languages to ask for messages in from four environment values. A set locale that
 * names a language is required before the LANGUAGE list is read at all, and that locale closes the
 * result.
 */
#include "posix/message_languages.h"

#include <cstdlib>
#include <string_view>

namespace qs::platform::posix {
namespace {

bool Set(const char* value) { return value && *value; }

// "C", "POSIX" and their codeset forms ("C.UTF-8") name no language.
bool NamesNoLanguage(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

}  // namespace

std::vector<std::string> MessageLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang) {
    const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : nullptr;
    if (!locale || NamesNoLanguage(locale)) return {};
    std::vector<std::string> languages;
    if (Set(language)) {
        const std::string_view list = language;
        // Empty entries are skipped, and a missing ":" ends the entry at the text's end. "de::fr"
        // gives "de", nothing at 3, then "fr" from 4 to 6; at 7 the loop stops.
        for (size_t at = 0; at <= list.size();) {
            const size_t end = std::min(list.find(':', at), list.size());
            if (end > at) languages.emplace_back(list.substr(at, end - at));
            at = end + 1;
        }
    }
    languages.emplace_back(locale);
    return languages;
}

std::vector<std::string> SessionMessageLanguages() {
    return MessageLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                            std::getenv("LANG"));
}

}  // namespace qs::platform::posix
