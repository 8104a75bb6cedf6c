#include "posix/config_text.h"

#include <cstdint>

#include "text.h"

namespace qs::platform::posix {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    return text;
}

// A YAML scalar as written after "key:": quoted (its quotes and escapes
// taken off) or plain (a " #" comment cut off).
std::string YamlScalar(std::string_view raw) {
    raw = Trimmed(raw);
    if (raw.empty()) return {};
    const char quote = raw.front();
    if (quote == '\'' || quote == '"') {
        std::string value;
        for (size_t i = 1; i < raw.size(); ++i) {
            const char c = raw[i];
            if (quote == '\'' && c == '\'') {
                if (i + 1 < raw.size() && raw[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                    continue;
                }
                return value;
            }
            if (quote == '"' && c == '"') return value;
            if (quote == '"' && c == '\\' && i + 1 < raw.size()) {
                const char e = raw[++i];
                value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                continue;
            }
            value += c;
        }
        return {};  // never closed: nothing to trust
    }
    if (const size_t comment = raw.find(" #"); comment != std::string_view::npos) raw = raw.substr(0, comment);
    return std::string(Trimmed(raw));
}

struct YamlLine {
    size_t indent;
    std::string key;
    std::string_view rest;  // after the colon
};

// A "key: ..." line; false for blanks, comments, list items and the like.
bool ParseYamlLine(std::string_view line, YamlLine& out) {
    size_t indent = 0;
    while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) ++indent;
    std::string_view body = line.substr(indent);
    if (body.empty() || body.front() == '#' || body.front() == '-' || body.starts_with("...")) return false;
    std::string key;
    size_t colon;
    if (body.front() == '"' || body.front() == '\'') {
        const size_t close = body.find(body.front(), 1);
        if (close == std::string_view::npos || close + 1 >= body.size() || body[close + 1] != ':') return false;
        key = std::string(body.substr(1, close - 1));
        colon = close + 1;
    } else {
        colon = body.find(':');
        if (colon == std::string_view::npos) return false;
        key = std::string(Trimmed(body.substr(0, colon)));
    }
    if (colon + 1 < body.size() && body[colon + 1] != ' ' && body[colon + 1] != '\t' && body[colon + 1] != '\r')
        return false;  // "a:b" is a plain scalar, no key
    out = {indent, std::move(key), body.substr(colon + 1)};
    return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// ---- JSON ----

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : s_(text) {}

    std::optional<Json> Document() {
        Json value;
        if (!Value(value, 0)) return std::nullopt;
        Space();
        if (at_ != s_.size()) return std::nullopt;
        return value;
    }

private:
    static constexpr int kMaxDepth = 64;

    void Space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
    }
    bool Eat(char c) {
        Space();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        if (s_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    bool Hex4(uint32_t& code) {
        if (at_ + 4 > s_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<uint32_t>(c - 'A' + 10);
            else return false;
        }
        return true;
    }
    bool String(std::string& out) {
        Space();
        if (at_ >= s_.size() || s_[at_] != '"') return false;
        ++at_;
        while (at_ < s_.size()) {
            const char c = s_[at_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= s_.size()) return false;
            const char e = s_[at_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00 && Word("\\u")) {
                        uint32_t low = 0;
                        if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xD800 && code < 0xE000) {
                        code = 0xFFFD;
                    }
                    AppendUtf8(out, static_cast<char32_t>(code));
                    break;
                }
                default: return false;
            }
        }
        return false;
    }
    bool Value(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        Space();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') {
            ++at_;
            out.kind = Json::Kind::kObject;
            if (Eat('}')) return true;
            do {
                std::string name;
                if (!String(name) || !Eat(':')) return false;
                Json member;
                if (!Value(member, depth + 1)) return false;
                out.names.push_back(std::move(name));
                out.items.push_back(std::move(member));
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++at_;
            out.kind = Json::Kind::kArray;
            if (Eat(']')) return true;
            do {
                Json item;
                if (!Value(item, depth + 1)) return false;
                out.items.push_back(std::move(item));
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            out.kind = Json::Kind::kString;
            return String(out.text);
        }
        for (const std::string_view word : {std::string_view("true"), std::string_view("false")}) {
            if (!Word(word)) continue;
            out.kind = Json::Kind::kBool;
            out.text = std::string(word);
            return true;
        }
        if (Word("null")) return true;
        const size_t start = at_;
        while (at_ < s_.size() && (std::string_view("+-.0123456789eE").find(s_[at_]) != std::string_view::npos)) ++at_;
        if (at_ == start) return false;
        out.kind = Json::Kind::kNumber;
        out.text = std::string(s_.substr(start, at_ - start));
        return true;
    }

    std::string_view s_;
    size_t at_ = 0;
};

// The next quoted token of VDF text from `at`, escapes decoded; false at the end.
bool NextVdfString(std::string_view text, size_t& at, std::string& out) {
    for (;;) {
        while (at < text.size() && text[at] != '"' && text[at] != '/') ++at;
        if (at >= text.size()) return false;
        if (text[at] == '/') {  // a "//" comment runs to the line's end
            if (at + 1 < text.size() && text[at + 1] == '/') {
                at = text.find('\n', at);
                if (at == std::string_view::npos) return false;
            } else {
                ++at;
            }
            continue;
        }
        break;
    }
    out.clear();
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '\\' && at + 1 < text.size()) {
            const char e = text[++at];
            out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            continue;
        }
        out += c;
    }
    return false;
}

}  // namespace

std::string YamlValue(std::string_view text, std::initializer_list<std::string_view> keys) {
    if (keys.size() == 0) return {};
    const std::vector<std::string_view> lines = Lines(text);
    auto want = keys.begin();
    // The indent of the mapping the wanted key belongs to; the top level first.
    size_t parentIndent = 0;
    bool top = true;
    size_t childIndent = 0;
    bool childIndentKnown = false;
    for (std::string_view line : lines) {
        if (line.starts_with("---")) {
            if (!top || want != keys.begin()) return {};  // a second document: the first had it not
            continue;
        }
        YamlLine parsed;
        if (!ParseYamlLine(line, parsed)) continue;
        if (!top && parsed.indent <= parentIndent) return {};  // the parent mapping ended without it
        if (!childIndentKnown) {
            childIndent = parsed.indent;
            childIndentKnown = true;
        }
        if (top && parsed.indent != 0) continue;
        if (!top && parsed.indent != childIndent) continue;  // deeper: another key's
        if (parsed.key != *want) continue;
        if (++want == keys.end()) return YamlScalar(parsed.rest);
        top = false;
        parentIndent = parsed.indent;
        childIndentKnown = false;
    }
    return {};
}

const Json* Json::Member(std::string_view name) const {
    if (kind != Kind::kObject) return nullptr;
    for (size_t i = 0; i < names.size() && i < items.size(); ++i)
        if (names[i] == name) return &items[i];
    return nullptr;
}

std::string Json::String(std::initializer_list<std::string_view> path) const {
    const Json* at = this;
    for (std::string_view name : path) {
        at = at->Member(name);
        if (!at) return {};
    }
    return at->kind == Kind::kString ? at->text : std::string();
}

std::optional<Json> ParseJson(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return JsonParser(text).Document();
}

std::vector<std::string> VdfPaths(std::string_view text) {
    std::vector<std::string> paths;
    size_t at = 0;
    std::string token, value;
    while (NextVdfString(text, at, token)) {
        if (AsciiLowered(token) != "path") continue;
        // The value follows the key on its line; a "{" instead opens a block.
        size_t look = at;
        while (look < text.size() && Blank(text[look])) ++look;
        if (look >= text.size() || text[look] != '"') continue;
        if (!NextVdfString(text, at, value)) break;
        paths.push_back(value);
    }
    return paths;
}

std::string LineValue(std::string_view text, std::string_view key) {
    for (std::string_view line : Lines(text)) {
        line = Trimmed(line);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=')
            return std::string(Trimmed(line.substr(key.size() + 1)));
    }
    return {};
}

}  // namespace qs::platform::posix
