#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace qs {

// The one error type the launcher raises. Its text is UTF-8 and is shown to the
// player as it stands (the window adds the closing full stop where due).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text, bool accessDenied = false, std::optional<std::string> path = std::nullopt,
                   std::string reason = {})
        : std::runtime_error(text), accessDenied_(accessDenied), path_(std::move(path)), reason_(std::move(reason)) {}
    // Refused for lack of rights: an administrator could have done it.
    bool AccessDenied() const { return accessDenied_; }
    // The file a refused write was for, UTF-8.
    const std::optional<std::string>& Path() const { return path_; }
    // The system's own words for a refusal, where it gave them ("" otherwise).
    const std::string& Reason() const { return reason_; }

private:
    bool accessDenied_;
    std::optional<std::string> path_;
    std::string reason_;
};

}  // namespace qs
