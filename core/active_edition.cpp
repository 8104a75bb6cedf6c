#include "active_edition.h"

#include <array>
#include <string>

#include "data_owner.h"
#include "data_switch.h"
#include "settings.h"

namespace qs {

// Cheapest look first: with nothing offered, or no "Data", the parked
// folders need no reading.
std::optional<size_t> ActiveEdition(platform::Os& os, const Offered& offered) {
    bool any = false;
    for (bool o : offered) any = any || o;
    if (!any) return std::nullopt;
    const std::string game = GameFolder(os);
    if (game.empty() || !os.FolderExists(game + kActiveDataFolder)) return std::nullopt;
    // The switch's own reading, soundness check included, so the mark shows
    // the edition a click would park.
    const DataOwner owner = ReadDataOwner(os, game, offered).owner;
    if (owner.kind != DataOwner::Kind::kEdition) return std::nullopt;
    return owner.edition;
}

}  // namespace qs
