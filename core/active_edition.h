#pragma once
#include <optional>

#include "editions.h"
#include "os.h"

namespace qs {

// Whose data the folder "Data" holds, as the switch would tell it from the
// folders; none while "Data" is missing, stale or of no edition to be told.
std::optional<size_t> ActiveEdition(platform::Os& os, const Offered& offered);

}  // namespace qs
