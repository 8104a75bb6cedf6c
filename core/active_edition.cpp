#include "active_edition.h"

#include <string>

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
    std::optional<size_t> lacking;
    for (size_t i = 0; i < kEditions.size(); ++i) {
        if (!offered[i]) continue;
        const std::string parked = ReadSetting(os, section::kDataFolders, std::string(kEditions[i].code));
        if (!parked.empty() && os.FolderExists(game + parked)) continue;
        if (lacking) return std::nullopt;
        lacking = i;
    }
    return lacking;
}

}  // namespace qs
