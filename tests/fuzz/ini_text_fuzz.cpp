// Fuzz target: the INI engine on bytes (ReadValue, WriteValue).
//
// Input: section, key and value, each ended by a backslash and one other
// character ("\\" stands for one backslash), then the file's content.
//
// Properties, for any content:
// - a read never gives more than 2047 bytes, nor a NUL or line break;
// - after WriteValue(content, section, key, value), the key reads back as
//   the same value does in a plain "k=value" line (blanks around it and one
//   pair of enclosing quotes dropped, cut at 2047 bytes);
// - every other line of the file is unchanged, byte for byte and in order,
//   with its own line break, in the file's own encoding (mark, UTF-16 byte
//   order, an odd last byte): only the key's line changes, or one key line
//   is added in its section, or a header and a key line at the end, whose
//   unended last line then gains a line break;
// - writing the same again changes nothing.
// The write is generated only with text a profile-string write can keep:
// no CR, LF or NUL (refused by the file layer), no "=" in the key and no "["
// opening it (the line would read as another key or as a header), no
// byte-order mark opening it in an 8-bit file (written first in the file, it
// would make the whole file read as UTF-8 or UTF-16), and for a UTF-16 file
// only valid UTF-8 (what is no character has no UTF-16 form).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "posix/ini_text.h"

namespace ini = qs::platform::posix::ini;

namespace {

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

Encoding Detect(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) return Encoding::Utf8;
    if (content.starts_with("\xFF\xFE")) return Encoding::Utf16Le;
    if (content.starts_with("\xFE\xFF")) return Encoding::Utf16Be;
    return Encoding::Ansi;
}

bool IsUtf16(Encoding e) { return e == Encoding::Utf16Le || e == Encoding::Utf16Be; }

size_t MarkSize(Encoding e) { return e == Encoding::Ansi ? 0 : e == Encoding::Utf8 ? 3 : 2; }

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

bool IsBlank(char c) { return (c >= '\t' && c <= '\r') || c == '\x1A' || c == ' '; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Strict UTF-8 (no surrogates, no overlong forms); any other byte becomes "?".
std::string ValidUtf8(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3
                                                          : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        bool ok = length != 0 && i + length <= s.size();
        for (size_t k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (ok && length == 3) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            ok = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
        }
        if (ok && length == 4) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            ok = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        out.append(s.substr(i, length));
        i += length;
    }
    return out;
}

std::string Writable(std::string text, Encoding encoding) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0') c = '_';
    return IsUtf16(encoding) ? ValidUtf8(text) : text;
}

// A line in the file's own bytes: its text and its break (CR, LF or CR LF).
struct Line {
    std::string text, brk;
    bool operator==(const Line&) const = default;
};

// The file's lines, split on its code units (bytes, or UTF-16 units in
// their byte order), with the odd last byte of a UTF-16 file left over.
struct Lines {
    std::vector<Line> lines;
    std::string oddByte;
};

Lines Split(std::string_view content, Encoding encoding) {
    const std::string_view body = content.substr(MarkSize(encoding));
    const size_t unit = IsUtf16(encoding) ? 2 : 1;
    const size_t units = body.size() / unit;
    auto code = [&](size_t i) -> uint32_t {
        if (unit == 1) return static_cast<unsigned char>(body[i]);
        const auto a = static_cast<unsigned char>(body[2 * i]), b = static_cast<unsigned char>(body[2 * i + 1]);
        return encoding == Encoding::Utf16Be ? (a << 8 | b) : (b << 8 | a);
    };
    Lines out;
    size_t start = 0;
    for (size_t i = 0; i < units;) {
        const uint32_t u = code(i);
        if (u != '\r' && u != '\n') {
            ++i;
            continue;
        }
        const size_t breakUnits = (u == '\r' && i + 1 < units && code(i + 1) == '\n') ? 2 : 1;
        out.lines.push_back({std::string(body.substr(start * unit, (i - start) * unit)),
                             std::string(body.substr(i * unit, breakUnits * unit))});
        i += breakUnits;
        start = i;
    }
    if (start < units) out.lines.push_back({std::string(body.substr(start * unit, (units - start) * unit)), ""});
    out.oddByte = body.substr(units * unit);
    return out;
}

std::string CrLf(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf16Le: return std::string("\r\0\n\0", 4);
        case Encoding::Utf16Be: return std::string("\0\r\0\n", 4);
        default: return "\r\n";
    }
}

// Lines of `after` beyond those of `before`: true when they differ by the
// key's line alone, or one line added, or a header and a key line at the end.
bool OnlyTheKeyChanged(std::vector<Line> a, const std::vector<Line>& b, const std::string& crlf) {
    auto shape = [&](bool atEndOnly) {
        size_t p = 0;
        while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
        size_t s = 0;
        while (s < a.size() - p && s < b.size() - p && a[a.size() - 1 - s] == b[b.size() - 1 - s]) ++s;
        const size_t removed = a.size() - p - s, added = b.size() - p - s;
        if (atEndOnly && (p != a.size() || s != 0)) return false;
        if (removed == 0 && added == 0) return true;
        if (removed == 1 && added == 1) return a[p].brk == b[p].brk;  // the key's line, with its own break
        if (removed != 0) return false;
        for (size_t i = p; i < p + added; ++i)
            if (b[i].brk != crlf) return false;
        if (added == 1) return true;                       // a key line in its section
        return added == 2 && p + s == a.size() && s == 0;  // a header and a key line at the end
    };
    if (shape(false)) return true;
    // An unended last line gains a break when something is added after it.
    if (a.empty() || !a.back().brk.empty()) return false;
    a.back().brk = crlf;
    return shape(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string rawSection = input.ConsumeRandomLengthString();
    const std::string rawKey = input.ConsumeRandomLengthString();
    const std::string rawValue = input.ConsumeRandomLengthString();
    const std::string content = input.ConsumeRemainingBytesAsString();
    const Encoding encoding = Detect(content);

    // Reading anything: what a 2048-byte buffer holds of one line's text.
    const std::string read = ini::ReadValue(content, rawSection, rawKey);
    Check(read.size() <= 2047, "a read gives at most 2047 bytes");
    Check(read.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
          "a read gives no line break and no NUL");

    const std::string section = Writable(rawSection, encoding);
    const std::string value = Writable(rawValue, encoding);
    std::string key = Writable(rawKey, encoding);
    for (char& c : key)
        if (c == '=') c = '_';
    if (const std::string_view name = Trim(key);
        (!name.empty() && name.front() == '[') ||
        (encoding == Encoding::Ansi && Detect(name) != Encoding::Ansi))
        key[static_cast<size_t>(name.data() - key.data())] = '_';

    const std::string after = ini::WriteValue(content, section, key, value);

    Check(ini::ReadValue(after, section, key) == ini::ReadValue("[x]\r\nk=" + value, "x", "k"),
          "the key reads back as written");
    Check(Detect(after) == encoding, "the file keeps its encoding");
    const Lines before = Split(content, encoding), now = Split(after, encoding);
    Check(now.oddByte == before.oddByte, "an odd last byte is kept");
    Check(OnlyTheKeyChanged(before.lines, now.lines, CrLf(encoding)), "every other line is kept");
    Check(ini::WriteValue(after, section, key, value) == after, "writing the same again changes nothing");
    return 0;
}
