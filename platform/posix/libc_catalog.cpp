#include "posix/libc_catalog.h"

#include <libintl.h>

#include "posix/small_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace qs::platform::posix {
namespace {

constexpr uint32_t kMagic = 0x950412de, kSwappedMagic = 0xde120495;

uint32_t Swapped(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

std::string ReadWhole(const std::string& path) {
    return ReadSmallFile(path, kConfigFileLimit).value_or(std::string());
}

}  // namespace

// The GNU .mo layout: a header of 32-bit words (magic, revision, count,
// offsets of the originals' and the translations' tables), each table a
// (length, offset) pair a string.
std::optional<std::string> CatalogTranslation(std::string_view catalog, std::string_view english) {
    const auto word = [&](uint64_t at, bool swap) -> std::optional<uint32_t> {
        if (at + 4 > catalog.size()) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(catalog[at + i])) << (8 * i);
        return swap ? Swapped(v) : v;
    };
    const auto magic = word(0, false);
    if (!magic || (*magic != kMagic && *magic != kSwappedMagic)) return std::nullopt;
    const bool swap = *magic == kSwappedMagic;
    const auto count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    if (!count || !originals || !translations) return std::nullopt;
    const auto text = [&](uint64_t table, uint32_t i) -> std::optional<std::string_view> {
        const auto length = word(table + 8ull * i, swap), offset = word(table + 8ull * i + 4, swap);
        if (!length || !offset || uint64_t(*offset) + *length > catalog.size()) return std::nullopt;
        return catalog.substr(*offset, *length);
    };
    for (uint32_t i = 0; i < *count; ++i) {
        const auto original = text(*originals, i);
        if (!original) return std::nullopt;
        if (*original != english) continue;
        const auto translated = text(*translations, i);
        if (!translated || translated->empty()) return std::nullopt;
        return std::string(*translated);
    }
    return std::nullopt;
}

std::optional<std::string> LibcTranslation(std::string_view english, std::string_view language) {
    // Read once a language: only failures ask, but some ask often.
    static std::mutex guard;
    static std::map<std::string, std::string, std::less<>> catalogs;
    const std::lock_guard lock(guard);
    auto found = catalogs.find(language);
    if (found == catalogs.end()) {
        // Where the library itself looks: bindtextdomain with no folder only asks.
        const char* folder = bindtextdomain("libc", nullptr);
        const std::string base = std::string(folder ? folder : "/usr/share/locale") + "/";
        std::string catalog = ReadWhole(base + std::string(language) + "/LC_MESSAGES/libc.mo");
        found = catalogs.emplace(std::string(language), std::move(catalog)).first;
    }
    return CatalogTranslation(found->second, english);
}

}  // namespace qs::platform::posix
