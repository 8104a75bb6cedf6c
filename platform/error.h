#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "os.h"

namespace qs {

// The one error type the launcher raises, for the two failures that end an
// event's steps (a refused write, a registry value that can't be read). Its
// text is UTF-8 and is shown to the player as it stands (the window adds the
// closing full stop where due); why it failed is the system's Status.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text, platform::Status why = {.code = 1, .reason = {}},
                   std::optional<std::string> path = std::nullopt)
        : std::runtime_error(text), why_(std::move(why)), path_(std::move(path)) {}
    // The system's refusal: its reason ("" where it gave none) and whether it
    // was for lack of rights (an administrator could have done it).
    const platform::Status& Why() const { return why_; }
    // The file a refused write was for, UTF-8.
    const std::optional<std::string>& Path() const { return path_; }

private:
    platform::Status why_;
    std::optional<std::string> path_;
};

}  // namespace qs
