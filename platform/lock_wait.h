#pragma once
#include <functional>

// How every lock of the launcher is waited for: tried; while another holder
// has it, tried again a step later, up to one budget; anything else that
// keeps it from being had ends the wait at once. Never done without it: what
// the caller does with no lock (refuse, or go on where the system offers no
// such lock at all) is the caller's to say.
namespace qs::platform {

// How long any of the launcher's locks (an INI file's, the game folder's) is
// waited for. A holder past that is at work for good or hung: what needs the
// lock is refused, never done without it. Only where the system offers no
// such lock at all does an INI write go on without one (it is crash-safe by
// itself); the folder's switch then refuses.
inline constexpr int kLockWaitMs = 5000;

// Between two tries: short against a switch or a write, which takes a few ms
// to a few hundred, and long enough that the window can be painted between.
inline constexpr int kLockStepMs = 20;

// What a try came to, and so the wait.
enum class LockTry {
    kHad,     // the lock is the caller's
    kHeld,    // another holder has it (for the whole budget, as a wait's answer)
    kFailed,  // the system gives no such lock here, or refused it: not waited for
};

// Tries `attempt` until it has the lock or fails, or until `budgetMs` is
// spent with the lock held by another; at least one try. A try may block up
// to the `blockMs` it is given, where the system queues waiters itself (a
// mutex: it is handed on in turn, at once); others try and return. Between
// tries, `whileWaiting`, when given (the window kept painted), and the rest
// of the step.
LockTry WaitForLock(int budgetMs, const std::function<LockTry(int blockMs)>& attempt,
                    const std::function<void()>& whileWaiting = {});

}  // namespace qs::platform
