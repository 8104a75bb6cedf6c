#pragma once
#include <optional>

#include "editions.h"
#include "os.h"

namespace qs {

// Whose data the folder "Data" holds, as the folders show it: the one offered
// edition without its parked folder while "Data" exists; none while "Data" is
// missing or no single offered edition lacks its parked folder.
std::optional<size_t> ActiveEdition(platform::Os& os, const Offered& offered);

}  // namespace qs
