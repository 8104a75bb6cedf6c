#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tolerant readers for the few values the launcher takes from game
// managers' small configuration files. Each reads what it needs and gives
// "" (or nothing) for whatever it does not understand: a damaged file is
// one that names nothing, never an error.
namespace qs::platform::posix {

// The scalar at a path of block-mapping keys in YAML ({"wine", "version"}
// for "wine:\n  version: x"), the first key at the document's top level;
// quotes and a trailing comment dropped. "" when it is not there.
std::string YamlValue(std::string_view text, std::initializer_list<std::string_view> keys);

// A JSON value, as far as the launcher needs one.
struct Json {
    enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
    Kind kind = Kind::kNull;
    std::string text;  // a string's value (escapes decoded), a number's or bool's spelling
    // An object's member names, in order, their values the items at the same
    // places; an array's items alone.
    std::vector<std::string> names;
    std::vector<Json> items;
    // The first member of that name, or null.
    const Json* Member(std::string_view name) const;
    // The string at a path of member names; "" when it is not there or no string.
    std::string String(std::initializer_list<std::string_view> path) const;
};
// The whole text as one JSON value; nullopt when it is no valid JSON (or
// nests deeper than any config file does).
std::optional<Json> ParseJson(std::string_view text);

// Every value of a "path" key in Valve's key-value text (libraryfolders.vdf),
// in order, escapes decoded.
std::vector<std::string> VdfPaths(std::string_view text);

// The value of the first "KEY=value" line of that key (PlayOnLinux'
// playonlinux.cfg); "" when none.
std::string LineValue(std::string_view text, std::string_view key);

}  // namespace qs::platform::posix
