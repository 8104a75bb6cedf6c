#pragma once
#include <memory>
#include <string>

#include "editions.h"
#include "os.h"
#include <vector>

#include "launch_steps.h"

// Dru and Pav keep their options in the game's shared "Dru.ini" while their
// data is active, and in the launcher's settings while it is parked.
namespace qs {

inline constexpr char kSharedConfigFile[] = "Dru.ini";
inline constexpr char kSharedConfigSection[] = "Druification";
// The record's key (options_record.h) telling whose options "Dru.ini" holds:
// an edition's code, or kNobodysOptions while a launch is changing it. A
// record from before the key trusts "Dru.ini" to hold the active edition's.
inline constexpr char kOptionsHolderKey[] = "Options_In_Dru_Ini";
inline constexpr char kNobodysOptions[] = "None";

// Parking the edition's data: its options in "Dru.ini" go back to the
// game folder's record (and the settings' defaults), unless the record says
// the file holds someone else's.
void KeepOptionsOf(platform::Os& os, const Edition& edition, const std::string& game);

// The step that sets the record to kNobodysOptions: from there until the
// record is set again, "Dru.ini" is not taken for anyone's. First of the
// launch's steps, so its take-back, which puts the record back as it was,
// comes only once every later step is back. A record that refuses it
// refuses the launch, before anything moves ("Unable to write to" its
// file, with the system's reason): the record must never name an
// edition while "Dru.ini" may hold another's.
std::unique_ptr<LaunchStep> ForgetOptionsHolder(platform::Os& os, const std::string& game);

// The steps that hand the edition its options through "Dru.ini", one a key,
// then the record naming the edition; none for an edition without them. The
// launch puts ForgetOptionsHolder before them (and before any folder moves).
// A refused key is a refused write ("Unable to write to <path>"). Each step
// puts its key back as it was, a key or a file that was not there removed.
Steps HandOverOptions(platform::Os& os, const Edition& edition, const std::string& game);

}  // namespace qs
