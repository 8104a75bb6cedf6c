#include "ini_value.h"

#include <algorithm>

#include "text.h"

namespace qs::platform {
namespace {

// GetPrivateProfileStringA's buffer as the launcher passes it.
constexpr size_t kBufferSize = 2048;

// Where a cut at n would split a character, the cut before that character.
size_t CutPoint(std::string_view s, size_t n) {
#ifdef _WIN32
    (void)s;
    return n;
#else
    if (n >= s.size() || !IsUtf8Continuation(static_cast<unsigned char>(s[n]))) return n;
    size_t lead = n;
    while (lead > 0 && n - lead < 3 && IsUtf8Continuation(static_cast<unsigned char>(s[lead - 1]))) --lead;
    if (lead == 0) return n;
    --lead;
    size_t i = lead;
    if (!NextUtf8(s, i)) return n;  // no character starts there
    return i > n ? lead : n;
#endif
}

}  // namespace

std::string_view TrimIniBlanks(std::string_view s) {
    while (!s.empty() && IsIniBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsIniBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string UnquotedIniValue(std::string_view value) {
    size_t keep = std::min(value.size(), kBufferSize - 1);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
        value.remove_prefix(1);
        keep = std::min(value.size(), kBufferSize - 1);
        if (value.size() <= kBufferSize) --keep;
    }
    if (keep < value.size()) keep = CutPoint(value, keep);
    return std::string(value.substr(0, keep));
}

}  // namespace qs::platform
