// Whose data "Data" is, from which editions have their data parked.
#include <gtest/gtest.h>

#include "data_owner.h"

namespace qs::test {
namespace {

using Kind = DataOwner::Kind;

struct OwnerCase {
    const char* name;
    std::array<bool, 3> parked;
    Offered offered;
    bool dataExists;
    DataOwner owner;
};

const OwnerCase kOwnerCases[] = {
    {"KelLacksItsParkedFolder", {false, true, true}, {true, true, true}, true, {Kind::kEdition, 0}},
    {"PavLacksItsParkedFolder", {true, true, false}, {true, true, true}, true, {Kind::kEdition, 2}},
    {"EveryoneParkedDataIsStale", {true, true, true}, {true, true, true}, true, {Kind::kStale}},
    {"EveryoneParkedNoData", {true, true, true}, {true, true, true}, false, {Kind::kNone}},
    {"TwoOfferedLackTheirs", {false, false, true}, {true, true, true}, true, {Kind::kUnknown}},
    {"OneLacksItsFolderButNoData", {false, true, true}, {true, true, true}, false, {Kind::kUnknown}},
    // An edition not offered never counts as lacking among the offered ones...
    {"OfferedOneLacksTheNotOfferedToo", {false, true, false}, {true, true, false}, true, {Kind::kEdition, 0}},
    // ...but owns "Data" when it is the only one lacking: never taken for stale.
    {"OnlyTheNotOfferedLacksItsFolder", {false, true, true}, {false, true, true}, true, {Kind::kEdition, 0}},
    {"TwoNotOfferedLackTheirs", {true, false, false}, {true, false, false}, true, {Kind::kUnknown}},
    {"NoDataNotOfferedLacksItsFolder", {true, true, false}, {true, true, false}, false, {Kind::kNone}},
    {"NothingOfferedNothingParked", {false, false, false}, {false, false, false}, true, {Kind::kUnknown}},
};

class OwnerTable : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(OwnerTable, TellsWhoseDataIsActive) {
    const OwnerCase& c = GetParam();
    const DataOwner owner = OwnerOfData(c.parked, c.offered, c.dataExists);
    EXPECT_EQ(owner.kind, c.owner.kind);
    if (c.owner.kind == Kind::kEdition) {
        EXPECT_EQ(owner.edition, c.owner.edition);
    }
}

INSTANTIATE_TEST_SUITE_P(States, OwnerTable, ::testing::ValuesIn(kOwnerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qs::test
