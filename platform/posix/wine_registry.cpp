// Reads HKEY_LOCAL_MACHINE values from a Wine prefix's system.reg, the text file
// the wineserver keeps the machine hive in.
#include "posix/wine_registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "error.h"
#include "posix/small_file.h"
#include "text.h"

namespace qs::platform::posix {
namespace {

constexpr std::string_view kFileHeader = "WINE REGISTRY Version 2";
// A damaged file may hold a line of any length; beyond this it is cut. Far
// above any path, and it keeps the reader's memory bounded.
constexpr size_t kMaxLine = size_t{1} << 20;
constexpr size_t kMaxHexData = size_t{1} << 20;

// Registry value types the reader tells apart.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegMultiSz = 7;

// The file one line at a time, read in blocks so a big hive costs little.
class RegFileReader {
public:
    // A FIFO or a device there is no hive: it would block or never end.
    explicit RegFileReader(const std::string& path) : fd_(OpenSmallFile(path, kRegistryFileLimit)) {}
    ~RegFileReader() {
        if (fd_ >= 0) close(fd_);
    }
    RegFileReader(const RegFileReader&) = delete;
    RegFileReader& operator=(const RegFileReader&) = delete;

    bool ok() const { return fd_ >= 0; }

    // The next line without its CR LF, cut at kMaxLine bytes; false at the end.
    bool Next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill()) break;
            any = true;
            const char* start = buffer_.data() + pos_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
            const size_t length = newline ? static_cast<size_t>(newline - start) : end_ - pos_;
            if (line.size() < kMaxLine) line.append(start, std::min(length, kMaxLine - line.size()));
            pos_ += length;
            if (newline) {
                ++pos_;
                break;
            }
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return any;
    }

private:
    bool Fill() {
        if (fd_ < 0) return false;
        ssize_t n;
        do n = read(fd_, buffer_.data(), buffer_.size());
        while (n < 0 && errno == EINTR);
        if (n > 0) read_ += static_cast<size_t>(n);
        // The end, an unreadable file (an I/O error), or one that grows past any hive: stop there.
        if (n <= 0 || read_ > kRegistryFileLimit) {
            close(fd_);
            fd_ = -1;
            return false;
        }
        pos_ = 0;
        end_ = static_cast<size_t>(n);
        return true;
    }

    int fd_;
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t read_ = 0;
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

uint32_t HexValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    return static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

void SkipBlanks(std::string_view s, size_t& pos) {
    while (pos < s.size() && IsAsciiSpace(s[pos])) ++pos;
}

// Decodes Wine's escaped text from pos up to the unescaped `end` character and
// leaves pos after it: \\ \" \[ \] stand for themselves, \a \b \e \f \n \r \t \v
// are C escapes, \x takes up to four hex digits (one UTF-16 unit), \0 to \777
// up to three octal digits. False when `end` never comes (a damaged line).
bool DecodeEscaped(std::string_view s, size_t& pos, char end, Utf8FromUtf16& out) {
    while (pos < s.size()) {
        char c = s[pos++];
        if (c == end) return true;
        if (c != '\\') {
            if (static_cast<unsigned char>(c) < 0x80) out.Unit(static_cast<unsigned char>(c));
            else out.Byte(c);
            continue;
        }
        if (pos >= s.size()) return false;
        c = s[pos++];
        switch (c) {
        case 'a': out.Unit('\a'); break;
        case 'b': out.Unit('\b'); break;
        case 'e': out.Unit(0x1B); break;
        case 'f': out.Unit('\f'); break;
        case 'n': out.Unit('\n'); break;
        case 'r': out.Unit('\r'); break;
        case 't': out.Unit('\t'); break;
        case 'v': out.Unit('\v'); break;
        case 'x':
            if (pos < s.size() && IsHex(s[pos])) {
                uint32_t unit = 0;
                for (int digits = 0; digits < 4 && pos < s.size() && IsHex(s[pos]); ++digits)
                    unit = unit * 16 + HexValue(s[pos++]);
                out.Unit(unit);
            } else {
                out.Unit('x');
            }
            break;
        default:
            if (IsOctal(c)) {
                uint32_t unit = static_cast<uint32_t>(c - '0');
                for (int digits = 1; digits < 3 && pos < s.size() && IsOctal(s[pos]); ++digits)
                    unit = unit * 8 + static_cast<uint32_t>(s[pos++] - '0');
                out.Unit(unit);
            } else if (static_cast<unsigned char>(c) < 0x80) {
                out.Unit(static_cast<unsigned char>(c));
            } else {
                out.Byte(c);
            }
        }
    }
    return false;
}

// A string value ends at its first NUL, as the registry API hands it out.
std::string UpToNul(std::string text) {
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

bool EndsWithBackslash(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return !s.empty() && s.back() == '\\';
}

// "hex:01,02,\" with continuation lines, as Wine wraps long binary data.
bool ParseHexData(std::string_view s, size_t pos, RegFileReader& reader, std::vector<uint8_t>& bytes) {
    std::string continuation;
    for (;;) {
        SkipBlanks(s, pos);
        while (pos < s.size() && IsHex(s[pos])) {
            uint32_t byte = HexValue(s[pos++]);
            if (pos < s.size() && IsHex(s[pos])) byte = byte * 16 + HexValue(s[pos++]);
            if (pos < s.size() && IsHex(s[pos])) return false;  // not a byte
            if (bytes.size() >= kMaxHexData) return false;
            bytes.push_back(static_cast<uint8_t>(byte));
            SkipBlanks(s, pos);
            if (pos < s.size() && s[pos] == ',') ++pos;
            SkipBlanks(s, pos);
        }
        if (pos >= s.size() || s[pos] != '\\') return true;
        if (!reader.Next(continuation)) return false;  // cut off mid-value
        s = continuation;
        pos = 0;
    }
}

// Steps over the continuation lines of another value's hex data, which Wine
// reads as part of that value whatever they hold.
void SkipContinuationLines(std::string_view s, RegFileReader& reader) {
    if (s.find("=hex") == std::string_view::npos) return;
    std::string next;
    while (EndsWithBackslash(s)) {
        if (!reader.Next(next)) return;
        s = next;
    }
}

// What the file says about the value asked for.
struct Found {
    bool isString = false;
    bool empty = false;  // zero bytes of data: reads as "" whatever the type
    std::string text;
};

// The text of a string Wine saved as hex(1) or hex(2), UTF-16LE bytes, because
// it was stored without its terminating NUL.
std::string TextFromUtf16(const std::vector<uint8_t>& bytes) {
    Utf8FromUtf16 out(Utf8FromUtf16::kReplace);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) out.Unit(bytes[i] | (bytes[i + 1] << 8));
    return UpToNul(out.Take());
}

// The data after "name"=. nullopt for data Wine itself would refuse to load.
std::optional<Found> ParseData(std::string_view s, size_t pos, RegFileReader& reader) {
    const std::string_view rest = s.substr(pos);
    uint32_t type = 0;
    size_t dataStart = 0;
    bool quoted = false;
    if (rest.starts_with("\"")) {
        type = kRegSz, dataStart = 1, quoted = true;
    } else if (rest.starts_with("str:\"")) {
        type = kRegSz, dataStart = 5, quoted = true;
    } else if (rest.starts_with("str(2):\"")) {
        type = kRegExpandSz, dataStart = 8, quoted = true;
    } else if (rest.starts_with("str(7):\"")) {
        type = kRegMultiSz, dataStart = 8, quoted = true;
    } else if (rest.starts_with("dword:")) {
        if (rest.size() <= 6 || !IsHex(rest[6])) return std::nullopt;
        return Found{};  // four bytes of number: never a string
    } else if (rest.starts_with("hex:")) {
        type = kRegBinary, dataStart = 4;
    } else if (rest.starts_with("hex(")) {
        size_t p = 4;
        if (p >= rest.size() || !IsHex(rest[p])) return std::nullopt;
        uint64_t number = 0;
        while (p < rest.size() && IsHex(rest[p])) {
            number = number * 16 + HexValue(rest[p++]);
            if (number > 0xFFFFFFFFu) return std::nullopt;
        }
        if (rest.substr(p, 2) != "):") return std::nullopt;
        type = static_cast<uint32_t>(number), dataStart = p + 2;
    } else {
        return std::nullopt;
    }

    Found found;
    found.isString = type == kRegSz || type == kRegExpandSz;
    if (quoted) {
        Utf8FromUtf16 out(Utf8FromUtf16::kReplace);
        size_t p = pos + dataStart;
        if (!DecodeEscaped(s, p, '"', out)) return std::nullopt;
        if (found.isString) found.text = UpToNul(out.Take());
        return found;  // stored with its terminator, so never zero bytes
    }
    std::vector<uint8_t> bytes;
    if (!ParseHexData(s, pos + dataStart, reader, bytes)) return std::nullopt;
    found.empty = bytes.empty();
    if (found.isString) found.text = TextFromUtf16(bytes);
    return found;
}

// `"name"=data` or `@=data` for the default value. nullopt when the line names
// another value or is damaged.
std::optional<Found> ParseValueLine(std::string_view s, size_t pos, std::string_view wanted,
                                    RegFileReader& reader) {
    std::string name;
    if (s[pos] == '@') {
        ++pos;
    } else {
        Utf8FromUtf16 out(Utf8FromUtf16::kReplace);
        ++pos;
        if (!DecodeEscaped(s, pos, '"', out)) return std::nullopt;
        name = out.Take();  // "" names the default value, as @ does
    }
    // ASCII case only: Wine folds all of Unicode, but every name this launcher asks for is ASCII.
    if (!EqualsAsciiNoCase(name, wanted)) {
        SkipContinuationLines(s, reader);
        return std::nullopt;
    }
    SkipBlanks(s, pos);
    if (pos >= s.size() || s[pos] != '=') return std::nullopt;
    ++pos;
    SkipBlanks(s, pos);
    return ParseData(s, pos, reader);
}

// "[Software\\Tessandrel\\Quorvane\\1.0] 1700000000" -> "Software\Tessandrel\Quorvane\1.0".
std::optional<std::string> ParseKeyLine(std::string_view s, size_t pos) {
    Utf8FromUtf16 out(Utf8FromUtf16::kReplace);
    ++pos;
    if (!DecodeEscaped(s, pos, ']', out)) return std::nullopt;
    return out.Take();
}

std::string TrimBackslashes(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

// Where a 32-bit program's view of HKLM\Software\... lives in a 64-bit prefix.
std::string Wow64Key(const std::string& key) {
    constexpr std::string_view kSoftware = "software";
    if (!StartsWithAsciiNoCase(key, kSoftware)) return {};
    const std::string_view rest = std::string_view(key).substr(kSoftware.size());
    if (!rest.empty() && rest.front() != '\\') return {};
    if (StartsWithAsciiNoCase(rest, "\\wow6432node")) return {};
    return "Software\\Wow6432Node" + std::string(rest);
}

}  // namespace

std::string ReadWineRegistryText(const std::string& prefix, const std::string& key,
                                 const std::string& value) {
    if (prefix.empty()) return {};
    RegFileReader reader(prefix + "/system.reg");
    std::string line;
    // Wine itself refuses a file without this first line.
    if (!reader.ok() || !reader.Next(line) || line != kFileHeader) return {};

    const std::string plainKey = TrimBackslashes(key);
    const std::string wowKey = Wow64Key(plainKey);
    enum class Section { Other, Wow64, Plain } section = Section::Other;
    std::optional<Found> wow64, plain;

    // One pass: the plain key sorts before Wow6432Node, so its value is kept
    // until the 32-bit view has been seen or the file ends.
    while (!wow64 && reader.Next(line)) {
        size_t pos = 0;
        SkipBlanks(line, pos);
        if (pos >= line.size()) continue;
        const char lead = line[pos];
        if (lead == '[') {
            const auto name = ParseKeyLine(line, pos);
            if (!name) section = Section::Other;  // Wine drops the values of a damaged key line
            else if (!wowKey.empty() && EqualsAsciiNoCase(*name, wowKey)) section = Section::Wow64;
            else if (EqualsAsciiNoCase(*name, plainKey)) section = Section::Plain;
            else section = Section::Other;
            continue;
        }
        // Comments (;), options (#time=, #link) and junk.
        if (lead != '"' && lead != '@') continue;
        // Another key's value, or one repeated in a hand-edited file (the first counts).
        if (section == Section::Other || (section == Section::Plain && plain)) {
            SkipContinuationLines(line, reader);
            continue;
        }
        if (auto found = ParseValueLine(line, pos, value, reader))
            (section == Section::Wow64 ? wow64 : plain) = std::move(found);
    }

    const std::optional<Found>& winner = wow64 ? wow64 : plain;
    if (!winner || winner->empty) return {};
    if (!winner->isString) throw Error("Invalid data type for '" + value + "'");
    return winner->text;
}

}  // namespace qs::platform::posix
