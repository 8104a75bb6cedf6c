#pragma once
#include <string>

#include "posix/game_manager_prefixes.h"

// The Wine a game manager runs one of its prefixes with: another Wine would
// upgrade the prefix at its first start, and an older one can break it.
namespace qs::platform::posix {

struct RecordedWine {
    // "Bottles", "Lutris", "PlayOnLinux" or "Heroic"; "" for a prefix no tool
    // records a Wine for (WINEPREFIX, ~/.wine, winetricks), which the
    // system's Wine runs.
    std::string tool;
    std::string name;  // the tool's name for that Wine ("soda-7.0-9"); "" for the system's
    // Where that Wine's program is, whether it is there or not; "" when the
    // tool runs the prefix with the system's Wine.
    std::string wine;
    bool there = false;   // `wine` is a program this user may run
    bool proton = false;  // a Proton of Heroic's, which no Wine but the one chosen may start
};

// What the tools in `places` record for `prefix`:
//   Bottles: "Runner:" in <prefix>/bottle.yml, <runners>/<Runner>/bin/wine
//     in the runners/ beside the bottles/ holding it (else in each Bottles
//     data folder's); "sys-wine-..." is the system's Wine;
//   PlayOnLinux: VERSION and ARCH in <prefix>/playonlinux.cfg,
//     ~/.PlayOnLinux/wine/linux-<ARCH>/<VERSION>/bin/wine; no VERSION: the system's;
//   Lutris: "wine: version:" of the game file whose "game: prefix:" is the
//     prefix, lutris/runners/wine/<version>/bin/wine in its data folders;
//     none: the default runners/wine.yml (or lutris.conf) names, else the
//     system's; "custom" is its custom_wine_path;
//   Heroic: wineVersion.bin of the game whose winePrefix it is.
RecordedWine RecordedWineOf(const std::string& prefix, const ToolPlaces& places);

}  // namespace qs::platform::posix
