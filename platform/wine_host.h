#pragma once
#include <string>
#include <vector>

#include "status.h"

namespace qs::platform {

// What only a system that starts the game's Windows programs through Wine
// has (Linux): which Wine starts them and in which prefix, the prefixes the
// game managers keep, and the users the game's files belong to. Windows
// starts its programs itself and settles who may use a file by its ACLs:
// there Os::Wine() gives none.
class WineHost {
public:
    virtual ~WineHost() = default;

    // A registry value found where Os::ReadRegistryString does not look: a game
    // installed through a tool that keeps Wine prefixes of its own.
    struct RegistryFind {
        std::string value;  // as ReadRegistryString would give it; "" when none holds it
        std::string place;  // where it was found, as Os::RegistryPlace names its own
        bool proton = false;  // a prefix of Steam's Proton, which only its own Wine may start
        // Every prefix whose registry was read, in order, for the player to see
        // where the game was looked for; the one it was found in included.
        std::vector<std::string> searched;
    };
    // The first Wine prefix of Lutris, Bottles, winetricks or PlayOnLinux
    // whose system.reg holds the value, in the order the README gives.
    virtual RegistryFind FindRegistryStringElsewhere(const std::string& key, const std::string& value) = 0;

    // The Wine the settings name, taken where the environment's WINE names
    // none; "" for wine from PATH.
    virtual void UseWine(const std::string& wine) = 0;
    // The Steam Proton prefix holding the program at this path while no Wine
    // is chosen (WINE, or the one UseWine names): the system's Wine would
    // upgrade that prefix and break it. "" otherwise.
    virtual std::string ProtonPrefixWithoutWine(const std::string& program) = 0;

    // The Wine that starts a Windows program, and who chose it, first that
    // names one: WINE, then [Paths] Wine (UseWine), then the Wine the tool
    // that made the program's prefix runs it with (Bottles, Lutris,
    // PlayOnLinux, Heroic), then wine from PATH. A WINE or setting that
    // names no program is no reason to take the next: that choice is not there.
    struct WineUse {
        enum class From { kNone, kEnvironment, kSettings, kPrefixTool, kSystem };
        From from = From::kNone;  // kNone: no Wine needed (no Windows program)
        std::string wine;         // the program run as Wine, a full path where known
        bool there = false;       // `wine` is a program this user may run
        std::string named;        // as chosen: WINE's or the setting's value, the tool's name for it, "wine"
        std::string tool;         // kPrefixTool: the tool, as players know it ("Bottles")
        std::string prefix;       // the prefix the program starts in; "" for none of its own
    };
    virtual WineUse WineFor(const std::string& program) = 0;
    // Whether the program at this path (or this name on PATH) is a Wine, so
    // that no other program is started on the game's executable: done, or
    // why not (the system's reason it can't run; code ENOEXEC and no reason
    // for a program that does not answer as Wine does). Asks the program
    // itself, so a launch asks it once.
    virtual Status CheckWine(const std::string& wine) = 0;

    // What the program at this path needs to start and is not to be found,
    // named as the player would look for it: the Wine that runs a Windows
    // program, "wine" or what WINE names; "" when nothing is missing.
    virtual std::string MissingRunner(const std::string& program) = 0;

    // The user a game folder belongs to when the launcher runs as root and
    // the folder is another user's: what root made there would keep that
    // player out of it. "" otherwise.
    virtual std::string ForeignOwner(const std::string& folder) = 0;
    // The launcher runs as root: the player's Wine and game are not root's.
    virtual bool RunsAsRoot() = 0;
};

}  // namespace qs::platform
