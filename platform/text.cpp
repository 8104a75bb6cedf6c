#include "text.h"

#include <cstdint>

namespace qs::platform {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<char32_t> NextUtf8(std::string_view text, size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t cp = 0, least = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2, cp = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, cp = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, cp = c & 0x07, least = 0x10000;
    }
    if (length == 0 || i + length > text.size()) {
        ++i;
        return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto d = static_cast<unsigned char>(text[i + k]);
        if (!IsUtf8Continuation(d)) {
            ++i;
            return std::nullopt;
        }
        cp = cp << 6 | (d & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF) {
        ++i;
        return std::nullopt;
    }
    i += length;
    return cp;
}

namespace {

constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void Utf8FromUtf16::Unit(char32_t unit) {
    if (high_) {
        if (IsLowSurrogate(unit)) {
            AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
            high_ = 0;
            return;
        }
        FlushHigh();
    }
    if (IsHighSurrogate(unit))
        high_ = unit;
    else if (IsLowSurrogate(unit))
        Lone(unit);
    else
        AppendUtf8(out_, unit);
}

void Utf8FromUtf16::Byte(char byte) {
    FlushHigh();
    out_ += byte;
}

std::string Utf8FromUtf16::Take() {
    FlushHigh();
    return std::move(out_);
}

void Utf8FromUtf16::Lone(char32_t unit) { AppendUtf8(out_, lone_ == kKeep ? unit : char32_t{0xFFFD}); }

void Utf8FromUtf16::FlushHigh() {
    if (high_) Lone(high_);
    high_ = 0;
}

std::string Utf8FromUtf16Bytes(std::string_view bytes, bool bigEndian, Utf8FromUtf16::LoneSurrogate lone) {
    const size_t units = bytes.size() / 2;
    Utf8FromUtf16 out(lone);
    out.Reserve(units + units / 2);
    for (size_t i = 0; i < units; ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        out.Unit(bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a));
    }
    return out.Take();
}

std::string Utf16BytesFromUtf8(std::string_view utf8, bool bigEndian) {
    std::string out;
    out.reserve(utf8.size() * 2);
    auto put = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextUtf8(utf8, i).value_or(0xFFFD);
        if (cp < 0x10000) {
            put(cp);
        } else {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) units += NextUtf8(utf8, i).value_or(0xFFFD) < 0x10000 ? 1 : 2;
    return units;
}

}  // namespace qs::platform
