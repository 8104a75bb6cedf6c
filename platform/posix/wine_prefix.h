#pragma once
#include <sys/types.h>

#include <string>

// Which Wine prefix a Windows program runs in, and where its drives lead.
namespace qs::platform::posix {

// The prefix the launcher looks in: $WINEPREFIX, else ~/.wine.
std::string DefaultWinePrefix();

// The prefix Wine uses for a process with these values of WINEPREFIX and HOME
// (null when unset), run by `user`: WINEPREFIX, else HOME's .wine, else the
// user's home folder's.
std::string WinePrefixOf(const char* winePrefix, const char* home, uid_t user);

// The Wine prefix holding a Linux path (a folder with dosdevices/ and drive_c/ above it), or "".
std::string WinePrefixHolding(const std::string& path);

// The Linux folder a drive letter's link in the prefix's dosdevices leads to,
// without a trailing "/" ("/" itself for the root); "" when the drive is not
// there or its link leads nowhere.
std::string DriveRoot(const std::string& prefix, char letter);

}  // namespace qs::platform::posix
