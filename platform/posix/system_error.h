#pragma once
#include "os.h"

namespace qs::platform::posix {

// The language of the reasons below from now on.
void SetReasonLanguage(Language language);

// A failed call's Status: its errno with the system's text for it in the
// launcher's language: English as the C library has it untranslated, Russian
// from its Russian message catalog (English where that has no such text),
// whatever LANGUAGE asks for. Until a language is set, in the environment's
// locale, as setlocale(LC_ALL, "") would give it.
Status ErrnoStatus(int error);

}  // namespace qs::platform::posix
