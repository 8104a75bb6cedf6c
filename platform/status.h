#pragma once
#include <string>

namespace qs::platform {

// How an operation that can fail went: done, or the system's error in its own words.
struct Status {
    int code = 0;               // errno on Linux, GetLastError() on Windows; 0 when done
    std::string reason;         // the system's text for the error, UTF-8, in the player's language
    bool accessDenied = false;  // refused for lack of rights
    // A program started that ended at once with an error: its exit code,
    // `code` holding it too; `reason` is then empty (the launcher words it).
    int exitCode = 0;
    // With `exitCode`, on Linux: the end of what it (Wine) printed on its
    // standard error, as it came; "" when nothing.
    std::string printed = {};
    explicit operator bool() const { return code == 0; }
};

}  // namespace qs::platform
