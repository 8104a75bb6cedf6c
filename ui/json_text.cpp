#include "json_text.h"

#include <cstdio>

#include "text.h"

namespace qs::ui {

std::string JsonString(std::string_view utf8) {
    std::string json = "\"";
    size_t at = 0;
    while (at < utf8.size()) {
        const std::optional<char32_t> c = platform::NextUtf8(utf8, at);
        // Lone surrogates are no characters in JSON's UTF-8 either.
        if (!c || (*c >= 0xD800 && *c <= 0xDFFF)) {
            json += "\\ufffd";
            continue;
        }
        switch (*c) {
            case U'"': json += "\\\""; continue;
            case U'\\': json += "\\\\"; continue;
            case U'\n': json += "\\n"; continue;
            case U'\r': json += "\\r"; continue;
            case U'\t': json += "\\t"; continue;
            case U'\b': json += "\\b"; continue;
            case U'\f': json += "\\f"; continue;
            default: break;
        }
        if (*c < 0x20 || *c == 0x7F || *c == 0x2028 || *c == 0x2029) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(*c));
            json += escaped;
            continue;
        }
        platform::AppendUtf8(json, *c);
    }
    return json + "\"";
}

JsonObject& JsonObject::Member(std::string_view key, const std::string& json) {
    if (!members_.empty()) members_ += ", ";
    members_ += JsonString(key) + ": " + json;
    return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view value) { return Member(key, JsonString(value)); }

JsonObject& JsonObject::AddOrNull(std::string_view key, const std::optional<std::string>& value) {
    return Member(key, value ? JsonString(*value) : "null");
}

JsonObject& JsonObject::Add(std::string_view key, const std::vector<std::string>& values) {
    std::string list = "[";
    for (const std::string& v : values) list += (list.size() > 1 ? ", " : "") + JsonString(v);
    return Member(key, list + "]");
}

}  // namespace qs::ui
