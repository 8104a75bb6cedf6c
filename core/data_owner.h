#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "editions.h"

namespace qs {

// Whose data the active "Data" folder is, as told by which editions have
// their data parked.
struct DataOwner {
    enum class Kind {
        kNone,     // no "Data", and every offered edition has its data parked
        kEdition,  // the data of `edition`
        kStale,    // every edition's data is parked: "Data" belongs to none
        kUnknown,  // the folders are in a state that tells no owner
    };
    Kind kind = Kind::kUnknown;
    size_t edition = 0;  // with kEdition, its index in the edition table

    bool operator==(const DataOwner&) const = default;
};

// `parked`: one flag per edition, in table order, true when its parked folder exists.
DataOwner OwnerOfData(const std::array<bool, 3>& parked, const Offered& offered, bool dataExists);

// Where no owner is told, the editions whose data is to be looked for: the
// offered ones without parked data, else every one without.
std::vector<size_t> EditionsWithoutData(const std::array<bool, 3>& parked, const Offered& offered);

}  // namespace qs
