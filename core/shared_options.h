#pragma once
#include <string>

#include "editions.h"
#include "os.h"
#include "undo.h"

// Dru and Pav keep their options in the game's shared "Dru.ini" while their
// data is active, and in the launcher's settings while it is parked.
namespace qs {

inline constexpr char kSharedConfigFile[] = "Dru.ini";
inline constexpr char kSharedConfigSection[] = "Druification";
// [Last options] key recording whose options "Dru.ini" holds: an edition's
// code, or kNobodysOptions while a launch is changing it. A settings file
// from before the record trusts "Dru.ini" to hold the active edition's.
inline constexpr char kOptionsHolderKey[] = "Options_In_Dru_Ini";
inline constexpr char kNobodysOptions[] = "None";

// Parking the edition's data: its options in "Dru.ini" go back to the
// launcher's settings, unless the record says the file holds someone else's.
void KeepOptionsOf(platform::Os& os, const Edition& edition, const std::string& game);

// From here until the record is set again, "Dru.ini" is not taken for
// anyone's: set before the first folder moves. Its undo, which only runs once
// every later step was taken back, restores the record as it was. A settings
// file that refuses the record is left without it.
void ForgetOptionsHolder(platform::Os& os, UndoList& undo);

// Hands the edition its options through "Dru.ini", then records the file as
// holding them. Each key written is added to `undo`; a refused write throws
// Error "Unable to write to <path>" with the keys before it still written.
void HandOverOptions(platform::Os& os, const Edition& edition, const std::string& game, UndoList& undo);

}  // namespace qs
