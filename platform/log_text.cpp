#include "log_text.h"

#include "text.h"

namespace qs::platform {

std::string WithHomeAsTilde(std::string_view text, std::string_view home, bool anyCase) {
    while (!home.empty() && (home.back() == '/' || home.back() == '\\')) home.remove_suffix(1);
    if (home.empty() || home.find_first_not_of("/\\") == std::string_view::npos) return std::string(text);
    const auto same = [&](std::string_view a) { return anyCase ? EqualsAsciiNoCase(a, home) : a == home; };
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        if (text.size() - at >= home.size() && same(text.substr(at, home.size()))) {
            const size_t end = at + home.size();
            // The folder itself, not "/home/me2" for "/home/me".
            const bool whole = end == text.size() || text[end] == '/' || text[end] == '\\' || text[end] == '\'' ||
                               text[end] == '"' || text[end] == ' ' || text[end] == '\n';
            if (whole) {
                out += '~';
                at = end;
                continue;
            }
        }
        out += text[at++];
    }
    return out;
}

}  // namespace qs::platform
