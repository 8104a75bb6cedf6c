/*
 * Converts between UTF-16 and ANSI or UTF-8 text, and gets the executable's path in either width.
 * Each conversion asks for the length first, then fills a string of that size. Empty input and a
 * failed conversion both give an empty string.
 */
#include "win32/wide_text.h"

#include <windows.h>

namespace qs::platform::win32 {
namespace {

std::wstring Widen(std::string_view text, UINT codePage) {
    // Windows treats a length of 0 as an error.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // Given an explicit length, the count includes no closing NUL: the two UTF-8 bytes of "é" give
    // n = 1.
    const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), n);
    return wide;
}

DWORD ModuleFileName(char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); }
DWORD ModuleFileName(wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); }

// GetModuleFileName cuts a path that does not fit: the buffer grows until it does.
template <class Char>
std::basic_string<Char> ModulePath() {
    std::basic_string<Char> path(MAX_PATH, Char{});
    for (;;) {
        const DWORD n = ModuleFileName(path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A cut path returns the full buffer size, so only a smaller count proves it whole: a
        // 300-character path fills 260, then fits in 520.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring WideFromAnsi(std::string_view ansi) { return Widen(ansi, CP_ACP); }
std::wstring WideFromUtf8(std::string_view utf8) { return Widen(utf8, CP_UTF8); }

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
    return text;
}

std::string AnsiModulePath() { return ModulePath<char>(); }
std::wstring WideModulePath() { return ModulePath<wchar_t>(); }

}  // namespace qs::platform::win32
