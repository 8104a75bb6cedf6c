#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text rules every layer shares: ASCII case and blanks, which never depend on
// the locale, and UTF-8/UTF-16 coding. Names say which encoding they take.
namespace qs::platform {

// ---- ASCII ----

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLowered(std::string_view s) {
    std::string lowered(s);
    for (char& c : lowered) c = AsciiLower(c);
    return lowered;
}

// Names as Windows matches INI sections, registry keys and command options:
// ASCII letters without regard to case, every other byte as it is.
constexpr bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

constexpr bool StartsWithAsciiNoCase(std::string_view s, std::string_view head) {
    return s.size() >= head.size() && EqualsAsciiNoCase(s.substr(0, head.size()), head);
}

// White space as the C locale has it: space, tab, LF, VT, FF and CR.
constexpr bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ---- UTF-8 ----

constexpr bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Appends one code point as UTF-8; a surrogate gets its own three-byte form.
void AppendUtf8(std::string& out, char32_t c);

// The character of UTF-8 text that starts at `i`, with `i` moved past it; a
// byte that starts no valid character gives nothing and `i` moves one byte.
// Surrogates are taken as characters: text decoded from a damaged UTF-16 file
// holds them (see Utf8FromUtf16::kKeep).
std::optional<char32_t> NextUtf8(std::string_view text, size_t& i);

// ---- UTF-16 ----

// Builds UTF-8 from UTF-16 code units, pairing surrogates. A surrogate
// without its partner becomes U+FFFD, or with kKeep its own three-byte form,
// so that encoding the text again gives the same units.
class Utf8FromUtf16 {
public:
    enum LoneSurrogate { kReplace, kKeep };
    explicit Utf8FromUtf16(LoneSurrogate lone) : lone_(lone) {}

    void Unit(char32_t unit);
    // A byte that stands for itself, outside the UTF-16 text.
    void Byte(char byte);
    std::string Take();
    void Reserve(size_t bytes) { out_.reserve(bytes); }

private:
    void Lone(char32_t unit);
    void FlushHigh();

    LoneSurrogate lone_;
    std::string out_;
    char32_t high_ = 0;
};

// UTF-16 bytes in either order as UTF-8; a last odd byte is no character and
// is left out.
std::string Utf8FromUtf16Bytes(std::string_view bytes, bool bigEndian, Utf8FromUtf16::LoneSurrogate lone);

// UTF-8 as UTF-16 bytes in either order, without a byte-order mark; a byte
// that starts no valid character becomes U+FFFD.
std::string Utf16BytesFromUtf8(std::string_view utf8, bool bigEndian);

// How many UTF-16 units that conversion gives: a character beyond the first
// plane takes two.
size_t Utf16Length(std::string_view utf8);

}  // namespace qs::platform
