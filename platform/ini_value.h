#pragma once
#include <string>
#include <string_view>

// A value as GetPrivateProfileStringA gives it into the launcher's 2048-byte
// buffer. The Linux INI engine, the Windows whole-file read and the settings
// snapshot all answer with this one rule, so that they never disagree.
namespace qs::platform {

// Blanks as the profile functions take them: space, tab, LF, VT, FF, CR and Ctrl-Z.
constexpr bool IsIniBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A'; }

std::string_view TrimIniBlanks(std::string_view s);

// A value with its blanks already dropped: one pair of enclosing quotes
// dropped, at most 2047 bytes. A quoted value whose text is exactly 2047
// bytes loses its last byte too, as the system's read does: the closing
// quote is already cut off when the last character is dropped in its place.
// A cut never splits a character: on Linux the 8-bit text is UTF-8; on
// Windows it is the ANSI code page, a byte to a letter.
std::string UnquotedIniValue(std::string_view trimmed);

// The value of a line's "key=<raw>" as a read of the file gives it.
inline std::string IniValueAsRead(std::string_view raw) { return UnquotedIniValue(TrimIniBlanks(raw)); }

}  // namespace qs::platform
