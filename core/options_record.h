#pragma once
#include <string>

#include "os.h"

// What belongs to a game folder rather than to one launcher: whose options
// "Dru.ini" holds and the options of each parked edition. Kept in a file of
// the launcher's own in the game folder, so that every launcher of that
// folder (a second copy, the other program, another player) reads and writes
// one copy. Written under the folder's lock, as lasting as the launch's
// other writes. A game folder that can't hold the file (read-only) keeps
// the record in the launcher's settings, as before the file existed.
namespace qs {

// Hidden, beside the folder's lock file; INI text.
inline constexpr char kRecordFileName[] = ".quorvane-shell-state.ini";
// Its one section, with the key names of the settings' [Last options].
inline constexpr char kRecordSection[] = "Last options";
// The settings' section of the [Last options] values as this launcher last
// wrote them: a [Last options] value that differs was edited by hand.
inline constexpr char kKeptOptionsSection[] = "Last options kept";

// The file the record is in for this game folder (ending with its
// separator): the game folder's own once it is there, else the settings.
std::string RecordPath(platform::Os& os, const std::string& game);

// At the start of a launch, in the folder's turn: makes the game folder's
// record where there is none, seeded from the settings (whose record a
// launcher kept before), and takes into it any [Last options] value edited
// by hand since this launcher last wrote it. A folder that refuses the file
// for want of rights, or being read-only, keeps the record in the settings.
// Throws WriteRefusal for any other refusal. A record
// that is there and can't be read is no empty one: why it can't, with
// nothing written; done otherwise.
platform::Status OpenRecord(platform::Os& os, const std::string& game);

// Seeding: the [Last options] values as now, where this launcher has not
// written them yet, so that a later hand edit can be told.
void SeedKeptOptions(platform::Os& os);

// One [Last options] key as the record has it; a key the record lacks is the
// settings' value, the default for a folder that never held it.
std::string ReadRecord(platform::Os& os, const std::string& game, const std::string& key);

// A parked edition's option into the record and, as the default for game
// folders without one, into the settings. Throws Error when refused.
void KeepOption(platform::Os& os, const std::string& game, const std::string& key, const std::string& value);

}  // namespace qs
