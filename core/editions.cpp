#include "editions.h"

namespace qs {

std::optional<size_t> EditionIndex(std::string_view code) {
    for (size_t i = 0; i < kEditions.size(); ++i)
        if (kEditions[i].code == code) return i;
    return std::nullopt;
}

}  // namespace qs
