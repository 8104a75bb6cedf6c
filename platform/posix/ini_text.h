#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "os.h"

// The INI format on bytes, as the Windows profile functions see it.
//
// A file is ANSI text (UTF-8 on Linux), UTF-8 after a byte-order mark, or
// UTF-16 (either byte order) after its mark, which is decoded to UTF-8 for
// reading and encoded back on writing. Lines end at CR, LF or CR LF. A line
// whose text (without blanks at its ends) starts with "[" and holds a "]" is a
// section header, named by what lies between the "[" and the last "]"; any
// other non-blank line is a key, named by what precedes its first "=" (the
// whole line when it has none, and then its value is empty). Blanks are
// space, tab, LF, VT, FF, CR and Ctrl-Z. A NUL byte ends a name or a value.
// Keys before the first header belong to the section named "". Only the first
// section of a name counts, and in it only the first key of a name; names
// match without regard to ASCII case.
namespace qs::platform::posix::ini {

// The value GetPrivateProfileStringA gives with "" as default and a 2048-byte buffer.
std::string ReadValue(std::string_view content, std::string_view section, std::string_view key);

// Every section and key as ReadValue reads them, in the file's order: the
// keys before the first header under the name "".
std::vector<Os::IniSection> ReadAll(std::string_view content);

// The file's content with one key set; every other line kept byte for byte.
std::string WriteValue(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value);

// Whether the section is there, and the key in it with a line of its own,
// with or without a value.
enum class Found { kNoSection, kNoKey, kKey };
Found FindKey(std::string_view content, std::string_view section, std::string_view key);

// The file's content without the key's line, as WritePrivateProfileStringA
// with no value leaves it, or with an empty key without the section (its
// header and every line up to the next); unchanged when it is not there.
std::string RemoveKey(std::string_view content, std::string_view section, std::string_view key);

}  // namespace qs::platform::posix::ini
