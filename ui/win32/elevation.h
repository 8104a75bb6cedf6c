#pragma once
#include <windows.h>

#include <string>

#include "os.h"

namespace qs::win32 {

// An administrator's rights, as far as the offer below needs them.
class Rights {
public:
    virtual ~Rights() = default;
    // Whether this process holds an administrator's rights (an elevated
    // token), so that asking for them again would change nothing.
    virtual bool IsElevated() = 0;
    // Starts this program again with the given arguments, asking the system
    // for an administrator's rights (the shell's "runas"); not waiting for it.
    // Fails with the system's reason, also when the player says no.
    virtual platform::Status StartSelfElevated(const std::string& arguments) = 0;
};

// The system's own.
Rights& NativeRights();

enum class Elevation {
    kNotOffered,  // the launcher already runs as administrator: the refusal stands as it is
    kDeclined,    // the player said no, here or at the system's prompt, or the start failed
    kStarted,     // the launcher runs again as administrator: this instance should quit
};

// After a refusal for lack of rights: unless the launcher already runs as
// administrator, asks (Yes/No, below the refusal's text) whether to start it
// again as administrator with `arguments`. No, or a refused prompt, changes
// nothing; another failure of the start is shown in an error box.
Elevation OfferElevation(HWND owner, Rights& rights, const std::wstring& refusal, const std::string& arguments);

}  // namespace qs::win32
