#include "lock_wait.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace qs::platform {

LockTry WaitForLock(int budgetMs, const std::function<LockTry(int blockMs)>& attempt,
                    const std::function<void()>& whileWaiting) {
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const Clock::time_point until = Clock::now() + milliseconds(std::max(budgetMs, 0));
    for (;;) {
        const Clock::time_point began = Clock::now();
        const auto left = std::chrono::duration_cast<milliseconds>(until - began).count();
        const LockTry tried = attempt(static_cast<int>(std::clamp<long long>(left, 0, kLockStepMs)));
        if (tried != LockTry::kHeld) return tried;
        if (Clock::now() >= until) return LockTry::kHeld;
        if (whileWaiting) whileWaiting();
        std::this_thread::sleep_until(std::min(until, began + milliseconds(kLockStepMs)));
    }
}

}  // namespace qs::platform
