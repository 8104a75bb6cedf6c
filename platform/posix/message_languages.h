#pragma once
#include <string>
#include <vector>

namespace qs::platform::posix {

// The languages a session with these environment values (null or "" when
// unset) asks for messages in, as the C library's message lookup takes them:
// the locale is the first set of LC_ALL, LC_MESSAGES and LANG; when it is C
// or POSIX (or none is set) no language is asked for and LANGUAGE is
// ignored; otherwise LANGUAGE's colon-separated list comes first, then the
// locale itself.
std::vector<std::string> MessageLanguages(const char* language, const char* lcAll, const char* lcMessages,
                                          const char* lang);

// The same for this process's environment.
std::vector<std::string> SessionMessageLanguages();

}  // namespace qs::platform::posix
