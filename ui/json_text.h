#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// JSON for scripts that read what the launcher prints: strings and objects
// of strings, lists of strings and nulls, which is all it prints.
namespace qs::ui {

// A JSON string, quotes included. Quotes, backslashes and control
// characters are escaped, and so are U+2028 and U+2029, which some readers
// take for line ends; a byte that starts no UTF-8 character (a Linux file
// name may hold any) becomes U+FFFD, as a JSON text must be UTF-8.
std::string JsonString(std::string_view utf8);

// One object, its keys in the order added, on one line.
class JsonObject {
public:
    JsonObject& Add(std::string_view key, std::string_view value);
    // null when there is none.
    JsonObject& AddOrNull(std::string_view key, const std::optional<std::string>& value);
    JsonObject& Add(std::string_view key, const std::vector<std::string>& values);
    // "{...}", no line end.
    std::string Text() const { return "{" + members_ + "}"; }

private:
    JsonObject& Member(std::string_view key, const std::string& json);
    std::string members_;
};

}  // namespace qs::ui
