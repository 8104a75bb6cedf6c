#include "data_owner.h"

#include <vector>

namespace qs {

DataOwner OwnerOfData(const std::array<bool, 3>& parked, const Offered& offered, bool dataExists) {
    std::vector<size_t> lacking, offeredLacking;
    for (size_t i = 0; i < parked.size(); ++i) {
        if (parked[i]) continue;
        lacking.push_back(i);
        if (offered[i]) offeredLacking.push_back(i);
    }
    using Kind = DataOwner::Kind;
    if (!dataExists) return offeredLacking.empty() ? DataOwner{Kind::kNone} : DataOwner{Kind::kUnknown};
    // Of the offered editions, the one without parked data owns "Data".
    if (offeredLacking.size() == 1) return {Kind::kEdition, offeredLacking.front()};
    if (!offeredLacking.empty()) return {Kind::kUnknown};
    if (lacking.empty()) return {Kind::kStale};
    // An edition whose executable went while its data was active: its data
    // is parked, never taken for stale.
    if (lacking.size() == 1) return {Kind::kEdition, lacking.front()};
    return {Kind::kUnknown};
}

std::vector<size_t> EditionsWithoutData(const std::array<bool, 3>& parked, const Offered& offered) {
    std::vector<size_t> lacking, offeredLacking;
    for (size_t i = 0; i < parked.size(); ++i) {
        if (parked[i]) continue;
        lacking.push_back(i);
        if (offered[i]) offeredLacking.push_back(i);
    }
    return offeredLacking.empty() ? lacking : offeredLacking;
}

}  // namespace qs
