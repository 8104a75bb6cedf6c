#pragma once
#include <string>

// The player-facing texts of the launcher's logic, in UTF-8. Where the system
// refused something, its own words for why (`reason`) end the text.
namespace qs::text {

inline constexpr char kGreeting[] = "Во что будем играть?";

// The data folders are not in a state the launcher understands.
std::string FoldersNotFound(const std::string& settingsPath);
// A rename failed; `restored` when the folders are back as they were.
std::string RenameFailed(const std::string& folder, bool restored, const std::string& reason = {});
// A stale "Data" could be neither trashed nor set aside.
std::string StaleDataNotRemoved(const std::string& folder, const std::string& reason = {});
// The edition's program did not start; `restored` when the folders and
// "Dru.ini" are back as they were.
std::string StartFailed(const std::string& program, bool restored, const std::string& reason = {});
// An edition of this game folder still runs: switching its data away now
// would hand it another edition's data.
std::string GameRunning(const std::string& executable);
// The game folder's path is too long for the game's working folder.
std::string GameFolderTooLong(const std::string& folder);
// No lock on the game folder could be had, for the system's reason, and the
// launch would move folders in it.
std::string GameFolderNotLocked(const std::string& folder, const std::string& reason);
// What a Windows edition needs to start (Wine, on Linux) is not to be found.
std::string RunnerMissing(const std::string& runner);
// Another launcher is switching this game folder's data and has not finished.
std::string GameFolderBusy();

// A start straight to an edition whose program is not in the game folder.
std::string EditionMissing(const std::string& program);
// Asked after a refusal for lack of rights, below the refusal's own text.
inline constexpr char kAskElevation[] =
    "Недостаточно прав.\r\nЗапустить программу снова от имени администратора?";
// The start as administrator failed, for the system's reason.
std::string ElevationFailed(const std::string& reason);

}  // namespace qs::text
