#pragma once
#include <string>

#include "os.h"

// Where a launch moved a "Data" of no edition, kept in the settings until the
// window has said it: the launcher quits after a launch, and the player then
// looks for the newest saves.
namespace qs {

inline constexpr char kStaleDataKey[] = "Stale_Data";  // under [Last launch]
// The note's value for the trash; any other is the folder set aside.
inline constexpr char kStaleDataInTrash[] = "Trash";

// Records that the stale "Data" went to the trash (`setAside` empty) or was
// set aside as the folder `setAside`. A settings file that refuses the note
// does not stop the launch: the move itself went well.
void NoteStaleDataMoved(platform::Os& os, const std::string& setAside);

// The note for the message line, once: taken out of the settings as it is
// read. "" when there is none, or the folder set aside is no longer there
// (a failed launch put it back).
std::string TakeStaleDataNote(platform::Os& os);

}  // namespace qs
