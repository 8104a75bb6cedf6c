#pragma once
#include "os.h"

namespace qs::platform::posix {

// A failed call's Status: its errno with the system's text for it in the
// player's language (the locale the environment names, as the C library
// would use after setlocale(LC_ALL, "")).
Status ErrnoStatus(int error);

}  // namespace qs::platform::posix
