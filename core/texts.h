#pragma once
#include <string>

// The player-facing texts of the launcher's logic, in UTF-8.
namespace qs::text {

inline constexpr char kGreeting[] = "Во что будем играть?";

// The data folders are not in a state the launcher understands.
std::string FoldersNotFound(const std::string& settingsPath);
// A rename failed; `restored` when the folders are back as they were.
std::string RenameFailed(const std::string& folder, bool restored);
// A stale "Data" could not be removed whole.
std::string StaleDataNotRemoved(const std::string& folder);
// The edition's program did not start.
std::string StartFailed(const std::string& program);

// A start straight to an edition whose program is not in the game folder.
std::string EditionMissing(const std::string& program);
// Asked after a refusal for lack of rights, below the refusal's own text.
inline constexpr char kAskElevation[] =
    "Недостаточно прав.\r\nЗапустить программу снова от имени администратора?";
// The start as administrator failed, for the system's reason.
std::string ElevationFailed(const std::string& reason);

}  // namespace qs::text
