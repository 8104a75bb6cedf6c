#include "posix/ini_text.h"
#include "ini_value.h"
#include "text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace qs::platform::posix::ini {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kNewLine = "\r\n";

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// ------------------------------------------------------------------ encodings

Encoding Detect(std::string_view content) {
    if (content.substr(0, 3) == kUtf8Mark) return Encoding::Utf8;
    if (content.substr(0, 2) == "\xFF\xFE") return Encoding::Utf16Le;
    if (content.substr(0, 2) == "\xFE\xFF") return Encoding::Utf16Be;
    return Encoding::Ansi;
}

size_t MarkSize(Encoding encoding) {
    switch (encoding) {
        case Encoding::Ansi: return 0;
        case Encoding::Utf8: return 3;
        default: return 2;
    }
}

// The file's text with its mark dropped and UTF-16 decoded: a view of the
// content itself where no decoding is needed.
class Text {
public:
    explicit Text(std::string_view content) : encoding_(Detect(content)) {
        const std::string_view body = content.substr(MarkSize(encoding_));
        if (encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be) {
            // A lone surrogate is kept as it stands, so that a write gives its unit back.
            decoded_ = Utf8FromUtf16Bytes(body, encoding_ == Encoding::Utf16Be, Utf8FromUtf16::kKeep);
            view_ = decoded_;
            if (body.size() % 2) oddByte_ = body.substr(body.size() - 1);
        } else {
            view_ = body;
        }
    }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    std::string_view view() const { return view_; }

    // The file's content for new text, in the file's own encoding.
    std::string Encode(std::string_view text) const {
        switch (encoding_) {
            case Encoding::Ansi: return std::string(text);
            case Encoding::Utf8: return std::string(kUtf8Mark) + std::string(text);
            case Encoding::Utf16Le: return "\xFF\xFE" + Utf16BytesFromUtf8(text, false) + std::string(oddByte_);
            case Encoding::Utf16Be: return "\xFE\xFF" + Utf16BytesFromUtf8(text, true) + std::string(oddByte_);
        }
        return std::string(text);
    }

private:
    Encoding encoding_;
    std::string decoded_;
    std::string_view view_;
    std::string_view oddByte_;
};

// ---------------------------------------------------------------------- lines

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

std::string_view CutAtNul(std::string_view s) { return s.substr(0, s.find('\0')); }

// A section or key name as the caller passes it: a C string, blanks around dropped.
std::string_view QueryName(std::string_view name) { return TrimIniBlanks(CutAtNul(name)); }

constexpr size_t kNone = std::string_view::npos;

struct Line {
    enum Kind { Blank, Section, Key } kind = Blank;
    size_t begin = 0;       // first byte
    size_t end = 0;         // end of the text: the line break or the end of the file
    size_t next = 0;        // after one CR, LF or CR LF
    size_t textBegin = 0;   // the text without the blanks around it
    size_t textEnd = 0;
    std::string_view name;  // a section's name, ended by a NUL if it holds one
};

struct KeyLine {
    std::string_view name;      // ended by a NUL if it holds one
    size_t equals = kNone;      // the first "="; kNone without one
    size_t valueBegin = kNone;  // after "=" and blanks; kNone without "="
};

// Splits text into lines and tells headers from keys. Only headers are
// parsed as they come: keys are looked at only in the wanted section.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text), nextCr_(Find('\r')), nextLf_(Find('\n')) {}

    bool Next(Line& line) {
        if (pos_ >= text_.size()) return false;
        line = Line{};
        line.begin = pos_;
        // memchr finds the breaks fast; each search starts where the last
        // one ended, so the whole text is scanned once.
        if (nextCr_ < pos_) nextCr_ = Find('\r');
        if (nextLf_ < pos_) nextLf_ = Find('\n');
        line.end = std::min(nextCr_, nextLf_);
        line.next = line.end;
        if (line.next < text_.size()) {
            if (text_[line.next] == '\r' && line.next + 1 < text_.size() && text_[line.next + 1] == '\n')
                line.next += 2;
            else
                line.next += 1;
        }
        pos_ = line.next;
        Classify(line);
        return true;
    }

    KeyLine ParseKey(const Line& line) const {
        KeyLine key;
        const size_t s = line.textBegin, t = line.textEnd;
        const void* found = std::memchr(text_.data() + s, '=', t - s);
        if (!found) {
            key.name = CutAtNul(text_.substr(s, t - s));
            return key;
        }
        const size_t equals = static_cast<size_t>(static_cast<const char*>(found) - text_.data());
        size_t nameEnd = equals;
        while (nameEnd > s && IsIniBlank(text_[nameEnd - 1])) --nameEnd;
        key.name = CutAtNul(text_.substr(s, nameEnd - s));
        size_t value = equals + 1;
        while (value < t && IsIniBlank(text_[value])) ++value;
        key.equals = equals;
        key.valueBegin = value;
        return key;
    }

private:
    size_t Find(char c) const {
        if (pos_ >= text_.size()) return text_.size();
        const void* found = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
        return found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
    }

    void Classify(Line& line) const {
        size_t s = line.begin, t = line.end;
        while (s < t && IsIniBlank(text_[s])) ++s;
        while (t > s && IsIniBlank(text_[t - 1])) --t;
        line.textBegin = s;
        line.textEnd = t;
        if (s == t) return;
        line.kind = Line::Key;
        if (text_[s] != '[') return;
        size_t close = t;
        while (close > s && text_[close - 1] != ']') --close;
        if (close == s) return;
        line.kind = Line::Section;
        line.name = CutAtNul(TrimIniBlanks(text_.substr(s + 1, close - 1 - (s + 1))));
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t nextCr_, nextLf_;
};

// The names read so far, ASCII case folded: a settings file's handful
// compared one by one (the window reads the file ten times a second), a long
// file's many through a set, so that it still reads in one pass.
class NamesHad {
public:
    // Whether `name` is new; it is had from now on. A view into the text read.
    bool Add(std::string_view name) {
        if (folded_.empty()) {
            for (std::string_view had : few_)
                if (EqualsAsciiNoCase(had, name)) return false;
            if (few_.size() < kFew) {
                if (few_.empty()) few_.reserve(kFew);
                few_.push_back(name);
                return true;
            }
            for (std::string_view had : few_) folded_.insert(AsciiLowered(had));
        }
        return folded_.insert(AsciiLowered(name)).second;
    }
    void Clear() {
        few_.clear();
        folded_.clear();
    }

private:
    static constexpr size_t kFew = 16;
    std::vector<std::string_view> few_;
    std::unordered_set<std::string> folded_;
};

}  // namespace

namespace {

// The key's line in the first section of its name, as the read finds it, or
// with an empty key the section's lines, header and all.
struct Place {
    Found found = Found::kNoSection;
    size_t begin = 0, end = 0;  // the lines to remove
};

Place Locate(std::string_view all, std::string_view section, std::string_view key) {
    const std::string_view wantSection = QueryName(section), wantKey = QueryName(key);
    Place place;
    bool inSection = wantSection.empty();
    if (inSection) place.found = Found::kNoKey;
    LineReader lines(all);
    Line line;
    while (lines.Next(line)) {
        if (line.kind == Line::Section) {
            if (inSection) break;
            inSection = EqualsAsciiNoCase(line.name, wantSection);
            if (inSection) {
                place = {Found::kNoKey, line.begin, line.next};
                if (wantKey.empty()) place.found = Found::kKey;
            }
        } else if (inSection) {
            if (wantKey.empty()) {
                place.end = line.next;
            } else if (line.kind == Line::Key && EqualsAsciiNoCase(lines.ParseKey(line).name, wantKey)) {
                return {Found::kKey, line.begin, line.next};
            }
        }
    }
    if (place.found == Found::kKey && wantKey.empty() && !wantSection.empty()) return place;
    return {place.found, 0, 0};
}

}  // namespace

Found FindKey(std::string_view content, std::string_view section, std::string_view key) {
    const Text text(content);
    return Locate(text.view(), section, key).found;
}

std::string RemoveKey(std::string_view content, std::string_view section, std::string_view key) {
    const Text text(content);
    const Place place = Locate(text.view(), section, key);
    if (place.found != Found::kKey || place.begin == place.end) return std::string(content);
    std::string edited(text.view().substr(0, place.begin));
    edited.append(text.view().substr(place.end));
    return text.Encode(edited);
}

std::string ReadValue(std::string_view content, std::string_view section, std::string_view key) {
    const Text text(content);
    const std::string_view wantSection = QueryName(section), wantKey = QueryName(key);
    // Keys before the first header form the section "", which comes first.
    bool inSection = wantSection.empty();
    LineReader lines(text.view());
    Line line;
    while (lines.Next(line)) {
        if (line.kind == Line::Section) {
            if (inSection) return {};  // only the first section of the name counts
            inSection = EqualsAsciiNoCase(line.name, wantSection);
        } else if (line.kind == Line::Key && inSection) {
            const KeyLine key = lines.ParseKey(line);
            if (!EqualsAsciiNoCase(key.name, wantKey)) continue;
            if (key.valueBegin == kNone) return {};
            return UnquotedIniValue(CutAtNul(text.view().substr(key.valueBegin, line.textEnd - key.valueBegin)));
        }
    }
    return {};
}

std::vector<Os::IniSection> ReadAll(std::string_view content) {
    const Text text(content);
    std::vector<Os::IniSection> sections(1);  // "" first: the keys before any header
    // A later section of a name already had is skipped whole, as by ReadValue.
    NamesHad sectionsHad, keysHad;
    sectionsHad.Add("");
    Os::IniSection* current = &sections.front();
    LineReader lines(text.view());
    Line line;
    while (lines.Next(line)) {
        if (line.kind == Line::Section) {
            current = nullptr;
            if (sectionsHad.Add(line.name)) {
                current = &sections.emplace_back(Os::IniSection{std::string(line.name), {}});
                keysHad.Clear();
            }
        } else if (line.kind == Line::Key && current) {
            const KeyLine key = lines.ParseKey(line);
            if (!keysHad.Add(key.name)) continue;
            std::string value;
            if (key.valueBegin != kNone)
                value = UnquotedIniValue(CutAtNul(text.view().substr(key.valueBegin, line.textEnd - key.valueBegin)));
            current->keys.emplace_back(std::string(key.name), std::move(value));
        }
    }
    if (sections.front().keys.empty()) sections.erase(sections.begin());
    return sections;
}

std::string WriteValue(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value) {
    const Text text(content);
    const std::string_view all = text.view();
    const std::string_view wantSection = QueryName(section), wantKey = QueryName(key);

    bool inSection = wantSection.empty(), found = inSection;
    // Where a new key goes: after the section's last non-blank line.
    size_t insertAt = 0;
    bool insertNeedsBreak = false;
    LineReader lines(all);
    Line line;
    while (lines.Next(line)) {
        if (line.kind == Line::Section) {
            if (inSection) break;
            if (!found && EqualsAsciiNoCase(line.name, wantSection)) {
                inSection = found = true;
                insertAt = line.next;
                insertNeedsBreak = line.next == line.end;
            }
            continue;
        }
        if (line.kind != Line::Key || !inSection) continue;
        const KeyLine key = lines.ParseKey(line);
        if (EqualsAsciiNoCase(key.name, wantKey)) {
            // Keep the line up to its value (the name as written, "=" and
            // the blanks after it) and its own line break.
            std::string edited(all.substr(0, line.begin));
            if (key.valueBegin == kNone) {
                edited.append(all.substr(line.begin, line.textEnd - line.begin)).append("=");
            } else {
                if (all.substr(key.valueBegin, line.textEnd - key.valueBegin) == value) return std::string(content);
                // A value that starts with blanks brings its own: keeping the
                // old ones too would add more at each write of the same value.
                const size_t keep = !value.empty() && IsIniBlank(value.front()) ? key.equals + 1 : key.valueBegin;
                edited.append(all.substr(line.begin, keep - line.begin));
            }
            edited.append(value).append(all.substr(line.end));
            return text.Encode(edited);
        }
        insertAt = line.next;
        insertNeedsBreak = line.next == line.end;
    }

    std::string edited;
    edited.reserve(all.size() + wantSection.size() + wantKey.size() + value.size() + 10);
    if (found) {
        edited.append(all.substr(0, insertAt));
        if (insertNeedsBreak) edited.append(kNewLine);
        edited.append(wantKey).append("=").append(value).append(kNewLine);
        edited.append(all.substr(insertAt));
    } else {
        edited.append(all);
        if (!all.empty() && !IsBreak(all.back())) edited.append(kNewLine);
        edited.append("[").append(wantSection).append("]").append(kNewLine);
        edited.append(wantKey).append("=").append(value).append(kNewLine);
    }
    return text.Encode(edited);
}

}  // namespace qs::platform::posix::ini
