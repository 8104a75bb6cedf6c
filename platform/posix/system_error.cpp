#include "posix/system_error.h"

#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <atomic>
#include <cerrno>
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
locale_t MessageLocale() {
    const int language = reasonLanguage.load();
    if (language != static_cast<int>(Language::kEnglish)) {
        if (language == static_cast<int>(Language::kRussian))
            if (locale_t l = Utf8Locale("ru_RU.UTF-8")) return l;
        if (locale_t l = Utf8Locale("")) return l;
    }
    return newlocale(LC_ALL_MASK, "C", nullptr);
}

}  // namespace

void SetReasonLanguage(Language language) { reasonLanguage.store(static_cast<int>(language)); }

Status ErrnoStatus(int error) {
    Status status;
    status.code = error;
    status.accessDenied = error == EACCES || error == EPERM;
    const locale_t locale = MessageLocale();
    if (locale) {
        status.reason = strerror_l(error, locale);
        freelocale(locale);
    } else {
        char buffer[256];
        status.reason = strerror_r(error, buffer, sizeof buffer);  // the GNU form returns the text
    }
    return status;
}

}  // namespace qs::platform::posix
