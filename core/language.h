#pragma once
#include <string>
#include <vector>

#include "os.h"

namespace qs {

// The language to speak to the player, from the languages the session asks
// for, most wanted first (Os::PreferredLanguages): the first of them the
// launcher speaks; Russian where none is asked for (the C or POSIX locale),
// English for any other language.
platform::Language ChooseLanguage(const std::vector<std::string>& preferred);

// Chooses the session's language once at start, for the launcher's texts and
// the system's reasons alike.
void UseSessionLanguage(platform::Os& os);

}  // namespace qs
