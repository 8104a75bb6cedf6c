#include "data_owner.h"

#include <utility>
#include <vector>

namespace qs {
namespace {

// The editions without parked data: all of them, and the offered ones.
struct Lacking {
    std::vector<size_t> all, offered;
};

Lacking LackingData(const std::array<bool, 3>& parked, const Offered& offered) {
    Lacking lacking;
    for (size_t i = 0; i < parked.size(); ++i) {
        if (parked[i]) continue;
        lacking.all.push_back(i);
        if (offered[i]) lacking.offered.push_back(i);
    }
    return lacking;
}

}  // namespace

DataOwner OwnerOfData(const std::array<bool, 3>& parked, const Offered& offered, bool dataExists) {
    const Lacking lacking = LackingData(parked, offered);
    const std::vector<size_t>& offeredLacking = lacking.offered;
    using Kind = DataOwner::Kind;
    if (!dataExists) return offeredLacking.empty() ? DataOwner{Kind::kNone} : DataOwner{Kind::kUnknown};
    // Of the offered editions, the one without parked data owns "Data".
    if (offeredLacking.size() == 1) return {Kind::kEdition, offeredLacking.front()};
    if (!offeredLacking.empty()) return {Kind::kUnknown};
    if (lacking.all.empty()) return {Kind::kStale};
    // An edition whose executable went while its data was active: its data
    // is parked, never taken for stale.
    if (lacking.all.size() == 1) return {Kind::kEdition, lacking.all.front()};
    return {Kind::kUnknown};
}

std::vector<size_t> EditionsWithoutData(const std::array<bool, 3>& parked, const Offered& offered) {
    Lacking lacking = LackingData(parked, offered);
    return lacking.offered.empty() ? std::move(lacking.all) : std::move(lacking.offered);
}

}  // namespace qs
