#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qs::platform::posix {

// The C library's own translation of one of its English texts (a strerror
// text) into a language ("ru"), read from its message catalog (libc.mo)
// where the library looks for it; nullopt where there is none. Unlike
// strerror_l, whatever LANGUAGE says plays no part.
std::optional<std::string> LibcTranslation(std::string_view english, std::string_view language);

// The same, looked up in a catalog's bytes.
std::optional<std::string> CatalogTranslation(std::string_view catalog, std::string_view english);

}  // namespace qs::platform::posix
