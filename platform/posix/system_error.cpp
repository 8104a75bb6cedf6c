#include "posix/system_error.h"

#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <cerrno>
#include <string_view>

namespace qs::platform::posix {
namespace {

// The environment's locale; C where it is not installed or does not speak
// UTF-8, which the window shows. Made afresh each time: only failures ask.
locale_t MessageLocale() {
    if (locale_t l = newlocale(LC_ALL_MASK, "", nullptr)) {
        if (std::string_view(nl_langinfo_l(CODESET, l)) == "UTF-8") return l;
        freelocale(l);
    }
    return newlocale(LC_ALL_MASK, "C", nullptr);
}

}  // namespace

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
