#include "posix/system_error.h"

#include "posix/libc_catalog.h"

#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace qs::platform::posix {
namespace {

// Unset until the program chooses.
std::atomic<int> reasonLanguage{-1};

// A locale of this name that speaks UTF-8, which the window shows; null when
// there is none.
locale_t Utf8Locale(const char* name) {
    if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr)) {
        if (std::string_view(nl_langinfo_l(CODESET, l)) == "UTF-8") return l;
        freelocale(l);
    }
    return nullptr;
}

// Made afresh each time: only failures ask. The C locale's texts are the
// library's own English ones, whatever LANGUAGE says.
locale_t MessageLocale(int language) {
    if (language < 0)
        if (locale_t l = Utf8Locale("")) return l;
    return newlocale(LC_ALL_MASK, "C", nullptr);
}

std::string Text(int error, locale_t locale) {
    if (locale) {
        std::string text = strerror_l(error, locale);
        freelocale(locale);
        return text;
    }
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);  // the GNU form returns the text
}

}  // namespace

void SetReasonLanguage(Language language) { reasonLanguage.store(static_cast<int>(language)); }

Status ErrnoStatus(int error) {
    Status status;
    status.code = error;
    status.accessDenied = error == EACCES || error == EPERM;
    const int language = reasonLanguage.load();
    status.reason = Text(error, MessageLocale(language));
    // Russian from the library's Russian catalog itself: strerror_l in a
    // Russian locale would follow LANGUAGE ("uk:ru" gives Ukrainian) and the
    // window's language is the one to follow. English where it has none.
    if (language == static_cast<int>(Language::kRussian))
        if (std::optional<std::string> russian = LibcTranslation(status.reason, "ru")) status.reason = *russian;
    return status;
}

}  // namespace qs::platform::posix
