// The INI engine on bytes: what a read finds in tricky files, and what a write
// changes (the one line or the one insertion) while every other byte stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "posix/ini_text.h"

namespace ini = qs::platform::posix::ini;
using namespace std::string_literals;

namespace {

// Writes the mark first, then each 16-bit unit as two bytes, so a character outside the 16-bit
// range arrives as its two surrogates and a lone surrogate goes through unchecked. The row with
// \xD800 needs that.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        // U+4E2D splits into hi 4E and lo 2D. The little-endian file holds 2D 4E, the big-endian
        // one 4E 2D.
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        // Appending a single char keeps zero bytes: "[" in little endian becomes 5B 00, and the 00
        // counts towards the string's length.
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// One file and one question about it. An expected "" stands for a missing section, a missing key
// and an empty value alike, since a read gives only text.
struct ReadCase {
    const char* what;
    // These are std::string so that a row can hold NUL bytes. Such a row needs the s suffix on its
    // literal, or the text would end at the first NUL.
    std::string content, section, key, expected;
};

// Holds no state. Both TEST_P bodies below hang on this fixture, so every row of the read table
// runs once through ReadValue and once through ReadAll.
class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsWhatTheProfileFunctionsFind) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(ini::ReadValue(c.content, c.section, c.key), c.expected) << c.what;
}

// The whole file read at once finds each of these as the read of one key does.
TEST_P(IniRead, TheWholeFileReadsTheSame) {
    const ReadCase& c = GetParam();
    // The asked names as the profile functions take them: up to a NUL, blanks around dropped.
    const auto asked = [](std::string name) {
        // The cut at the NUL comes before the trimming, so blanks that stood just before the NUL
        // are trimmed too. Without a NUL, find gives npos and the whole name stays.
        name = name.substr(0, name.find('\0'));
        const char* blanks = " \t\n\v\f\r\x1A";
        const size_t first = name.find_first_not_of(blanks);
        // For "  a " first and last are both 2, which gives a length of 1. A name of blanks alone
        // has no first position, and substr would throw on npos, so it becomes "", the name of the
        // section before the first header.
        return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(blanks) + 1 - first);
    };
    // The form of equal with four iterators also compares the lengths, so "S" does not match "S2"
    // and nothing is read past the shorter name.
    const auto same = [](const std::string& a, const std::string& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // Folds only A to Z, by adding 32 ('A' 65 becomes 'a' 97). Bytes of 0x80 and up must
            // be identical, which is why C3 89 does not find a section named C3 A9.
            return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
        });
    };
    // Stays empty when no section or key matches, which is what the rows for missing names expect.
    std::string found;
    for (const auto& section : ini::ReadAll(c.content)) {
        // Takes the first section with a matching name. In the row that asks for "" in a file with
        // "[]", this must not arrive at the keys under "[]", or y would give 2 where "" is
        // expected.
        if (!same(section.name, asked(c.section))) continue;
        for (const auto& [key, value] : section.keys)
            if (same(key, asked(c.key))) {
                found = value;
                // Stops at the first match, so a=1 followed by A=2 gives 1.
                break;
            }
        // Leaves after the first matching section even if the key was not in it. With a in [S] and
        // b in a later [s], asking for b must give "".
        break;
    }
    EXPECT_EQ(found, c.expected) << c.what;
}

// Lengths just below, at and just above the 2047 bytes that a read returns at most.
const std::string k2046(2046, 'x'), k2047(2047, 'x'), k2048(2048, 'x');

// The quoted rows count the text after the opening quote: 2047, 2048 and 2049 characters, closing
// quote included. Cut to 2047, the first two then lose their last character (2046 left) and the
// third does not (2047 left). In the UTF-8 row a cut at 2047 would leave C3 without its A9, so it
// falls back to 2046; E9 80 is no complete character, so there E9 stays.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, testing::Values(
    ReadCase{"plain", "[S]\r\na=1\r\n", "S", "a", "1"},
    ReadCase{"empty file", "", "S", "a", ""},
    ReadCase{"missing section", "[S]\r\na=1\r\n", "T", "a", ""},
    ReadCase{"missing key", "[S]\r\na=1\r\n", "S", "b", ""},
    ReadCase{"names in another case", "[paths]\r\nappPATH=C:\\G\\\r\n", "Paths", "AppPath", "C:\\G\\"},
    ReadCase{"blanks around the asked names", "[S]\r\na=1\r\n", " S\t", "  a ", "1"},
    ReadCase{"blanks around names and value in the file", "  [ S ]  \r\n\t a \t=\t 1 2 \t\r\n", "S", "a", "1 2"},
    ReadCase{"tab, VT, FF and Ctrl-Z are blanks", "[S]\r\na=\x1A\t\v\f" "x\x1A\r\n", "S", "a", "x"},
    ReadCase{"no-break space is no blank", "[S]\r\na=\xC2\xA0x\xC2\xA0\r\n", "S", "a", "\xC2\xA0x\xC2\xA0"},
    ReadCase{"double quotes dropped", "[S]\r\na=\" x \"\r\n", "S", "a", " x "},
    ReadCase{"single quotes dropped", "[S]\r\na='x'\r\n", "S", "a", "x"},
    ReadCase{"quotes after blanks dropped", "[S]\r\na=  'x'  \r\n", "S", "a", "x"},
    ReadCase{"only a pair of quotes", "[S]\r\na=''\r\n", "S", "a", ""},
    ReadCase{"one quote alone stays", "[S]\r\na=\"\r\n", "S", "a", "\""},
    ReadCase{"mismatched quotes stay", "[S]\r\na='x\"\r\n", "S", "a", "'x\""},
    ReadCase{"only one pair dropped", "[S]\r\na=''x''\r\n", "S", "a", "'x'"},
    ReadCase{"quote at one end only", "[S]\r\na=''x\r\n", "S", "a", "''x"},
    ReadCase{"first of duplicate keys", "[S]\r\na=1\r\nA=2\r\n", "S", "a", "1"},
    ReadCase{"only the first of duplicate sections", "[S]\r\na=1\r\n[s]\r\nb=2\r\n", "S", "b", ""},
    ReadCase{"a line without = hides a later key", "[S]\r\na\r\na=1\r\n", "S", "a", ""},
    ReadCase{"a comment is a key like any other", "[S]\r\n;c=2\r\n", "S", ";c", "2"},
    ReadCase{"a commented-out key is not the key", "[S]\r\n;a=1\r\n", "S", "a", ""},
    ReadCase{"first = splits", "[S]\r\na=b=c\r\n", "S", "a", "b=c"},
    ReadCase{"empty key name", "[S]\r\nb=1\r\n = v\r\n", "S", "", "v"},
    ReadCase{"blank key name asked", "[S]\r\n=v\r\n", "S", " ", "v"},
    ReadCase{"keys before any section", "a=pre\r\n[S]\r\na=1\r\n", "", "a", "pre"},
    ReadCase{"blank section asked", "a=pre\r\n[S]\r\n", " ", "a", "pre"},
    ReadCase{"[] is not the section before the first header", "[S]\r\n[]\r\ny=2\r\n", "", "y", ""},
    ReadCase{"text after the header", "[T] ; note\r\nb=2\r\n", "T", "b", "2"},
    ReadCase{"header up to the last ]", "[U]]\r\nc=3\r\n", "U]", "c", "3"},
    ReadCase{"[ without ] is a key", "[S]\r\n[V\r\n", "S", "[V", ""},
    ReadCase{"LF only", "[S]\na=1\nb=2\n", "S", "b", "2"},
    ReadCase{"lone CR breaks lines", "[S]\ra=1\rb=2\r", "S", "b", "2"},
    ReadCase{"LF CR mixes", "[S]\n\ra=1\n\r\r\nb=2", "S", "b", "2"},
    ReadCase{"no line break at the end", "[S]\r\na=1", "S", "a", "1"},
    ReadCase{"NUL ends a value", "[S]\r\na=x\0y\r\n"s, "S", "a", "x"},
    ReadCase{"blanks before a NUL stay", "[S]\r\na=v \0 \r\n"s, "S", "a", "v "},
    ReadCase{"NUL ends a key name", "[S]\r\nb\0c=2\r\n"s, "S", "b", "2"},
    ReadCase{"NUL ends a section name", "[T\0U]\r\nz=9\r\n"s, "T", "z", "9"},
    ReadCase{"NUL first makes an empty name", "[S]\r\n\0a=1\r\n"s, "S", "", "1"},
    ReadCase{"NUL before a header makes it no header", "\0[S]\r\na=1\r\n"s, "S", "a", ""},
    ReadCase{"UTF-8 mark skipped", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "1"},
    ReadCase{"UTF-8 after its mark as it is", "\xEF\xBB\xBF[S]\r\na=\xC3\xA9\r\n", "S", "a", "\xC3\xA9"},
    ReadCase{"only a UTF-8 mark", "\xEF\xBB\xBF", "S", "a", ""},
    ReadCase{"UTF-16 LE to UTF-8", Utf16(u"[S]\r\na=\u00E9\u4E2D\U0001F600\r\n", false), "S", "a",
             "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
    ReadCase{"UTF-16 BE to UTF-8", Utf16(u"[S]\r\na=1\r\nb=\u00E9\r\n", true), "S", "b", "\xC3\xA9"},
    ReadCase{"UTF-16 names in another case", Utf16(u"[s]\nKey='v'", false), "S", "key", "v"},
    ReadCase{"only a UTF-16 mark", "\xFF\xFE", "S", "a", ""},
    ReadCase{"one FF byte is ANSI", "\xFF", "S", "a", ""},
    ReadCase{"8-bit text as it is", "[S]\r\na=\x80\x81\xE9\xFF\r\n", "S", "a", "\x80\x81\xE9\xFF"},
    ReadCase{"non-ASCII names match only as written", "[\xC3\xA9]\r\nd=1\r\n", "\xC3\x89", "d", ""},
    ReadCase{"2046 characters", "[S]\r\na=" + k2046 + "\r\n", "S", "a", k2046},
    ReadCase{"2047 characters", "[S]\r\na=" + k2047 + "\r\n", "S", "a", k2047},
    ReadCase{"2048 characters cut to 2047", "[S]\r\na=" + k2048 + "\r\n", "S", "a", k2047},
    ReadCase{"a long value cut to 2047", "[S]\r\na=" + std::string(5000, 'y') + "\r\n", "S", "a",
             std::string(2047, 'y')},
    ReadCase{"quoted 2046", "[S]\r\na=\"" + k2046 + "\"\r\n", "S", "a", k2046},
    // As under Wine: the closing quote is already cut off when the last
    // character is dropped in its place.
    ReadCase{"quoted 2047 loses one more", "[S]\r\na=\"" + k2047 + "\"\r\n", "S", "a", k2046},
    ReadCase{"quoted 2048 keeps its opening quote off", "[S]\r\na=\"" + k2048 + "\"\r\n", "S", "a", k2047},
    ReadCase{"a cut never splits a UTF-8 character", "[S]\r\na=" + k2046 + "\xC3\xA9\r\n", "S", "a", k2046},
    ReadCase{"a cut before invalid UTF-8 stays at 2047", "[S]\r\na=" + k2046 + "\xE9\x80\r\n", "S", "a",
             k2046 + "\xE9"}));

// before and after are whole files, marks and line breaks included, so a row fails on any byte
// that moved, not only on a wrong value.
struct WriteCase {
    const char* what;
    std::string before, section, key, value, after;
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

// The read-back is compared with the same value read from a plain file, not with c.value itself: "
// 'x' " is written as it stands but reads as x, and a long value would be cut.
TEST_P(IniWrite, ChangesOnlyTheOneKey) {
    const WriteCase& c = GetParam();
    const std::string after = ini::WriteValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after) << c.what;
    // Whatever the write did, the key now reads back as written.
    EXPECT_EQ(ini::ReadValue(after, c.section, c.key), ini::ReadValue("[S]\r\nk=" + c.value, "S", "k")) << c.what;
}

// The rows fix where an edit begins and ends. "  KEY =  old  " becomes "  KEY =  new": name and
// spacing stay, trailing blanks go, unless the value brings leading blanks of its own. A new key
// goes after the section's last non-blank line, ahead of the blank lines there. Inserted lines end
// in CR LF even in an LF file, and an unended line before them gets a CR LF first. Values are
// given in UTF-8 also for UTF-16 files, where C3 A9 is stored as the unit 00E9.
INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, testing::Values(
    WriteCase{"new file", "", "S", "a", "1", "[S]\r\na=1\r\n"},
    WriteCase{"value replaced, spacing and name as written kept",
              "; top\r\n[s]\r\n  KEY =  old  \r\nb=2\r\n", "S", "key", "new",
              "; top\r\n[s]\r\n  KEY =  new\r\nb=2\r\n"},
    WriteCase{"the line's own LF kept", "[S]\na=1\nb=2\n", "S", "a", "X", "[S]\na=X\nb=2\n"},
    WriteCase{"a lone CR kept", "[S]\ra=1\rb=2\r", "S", "b", "X", "[S]\ra=1\rb=X\r"},
    WriteCase{"an unended last line stays unended", "[S]\r\na=1", "S", "a", "X", "[S]\r\na=X"},
    WriteCase{"a line without = gets =value", "[S]\r\na  \r\nb=2\r\n", "S", "a", "X", "[S]\r\na=X\r\nb=2\r\n"},
    WriteCase{"the same value changes nothing", "[S]\r\na = 1   \r\n", "S", "a", "1", "[S]\r\na = 1   \r\n"},
    WriteCase{"an empty value keeps the key", "[S]\r\na=1\r\n", "S", "a", "", "[S]\r\na=\r\n"},
    WriteCase{"the value unchanged, quotes and blanks too", "[S]\r\na=1\r\n", "S", "a", " 'x' ",
              "[S]\r\na= 'x' \r\n"},
    WriteCase{"a value with leading blanks brings its own", "[S]\r\na =  1\r\n", "S", "a", "\t x",
              "[S]\r\na =\t x\r\n"},
    WriteCase{"first of duplicate keys", "[S]\r\na=1\r\na=2\r\n", "S", "A", "X", "[S]\r\na=X\r\na=2\r\n"},
    WriteCase{"new key after the section's last non-blank line",
              "[S]\r\na=1\r\n; note\r\n\r\n  \r\n[T]\r\nb=2\r\n", "S", "c", "X",
              "[S]\r\na=1\r\n; note\r\nc=X\r\n\r\n  \r\n[T]\r\nb=2\r\n"},
    WriteCase{"new key in an empty section", "[S]\r\n\r\n[T]\r\n", "s", "c", "X", "[S]\r\nc=X\r\n\r\n[T]\r\n"},
    WriteCase{"new key in the first of duplicate sections", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", "S", "b", "X",
              "[S]\r\na=1\r\nb=X\r\n[S]\r\nb=2\r\n"},
    WriteCase{"new key after an unended last line", "[S]\r\na=1", "S", "c", "X", "[S]\r\na=1\r\nc=X\r\n"},
    WriteCase{"new key after an LF line", "[S]\na=1\n\n[T]\n", "S", "c", "X", "[S]\na=1\nc=X\r\n\n[T]\n"},
    WriteCase{"new section at the end", "[S]\r\na=1\r\n", "T", "c", "X", "[S]\r\na=1\r\n[T]\r\nc=X\r\n"},
    WriteCase{"new section after an unended line", "[S]\r\na=1", "T", "c", "X", "[S]\r\na=1\r\n[T]\r\nc=X\r\n"},
    WriteCase{"new section after an LF", "x=1\n", "T", "c", "X", "x=1\n[T]\r\nc=X\r\n"},
    WriteCase{"names written without blanks around", "", " S ", "\tc ", "X", "[S]\r\nc=X\r\n"},
    WriteCase{"section \"\" is before the first header", "a=1\r\n\r\n[S]\r\nb=2\r\n", "", "n", "X",
              "a=1\r\nn=X\r\n\r\n[S]\r\nb=2\r\n"},
    WriteCase{"section \"\" in a file that starts with a header", "[S]\r\nb=2\r\n", "", "n", "X",
              "n=X\r\n[S]\r\nb=2\r\n"},
    WriteCase{"comments, unknown keys and other sections kept",
              ";; game settings\r\n[Druification]\r\nFoo = bar ; keep\r\nOptions_File_Name=old.dat\r\n"
              "# hash\r\n[Other]\r\nOptions_File_Name=other\r\n",
              "druification", "options_file_name", "new.dat",
              ";; game settings\r\n[Druification]\r\nFoo = bar ; keep\r\nOptions_File_Name=new.dat\r\n"
              "# hash\r\n[Other]\r\nOptions_File_Name=other\r\n"},
    WriteCase{"NUL bytes elsewhere kept", "[S]\r\nz=\0\0\r\na=1\r\n"s, "S", "a", "X", "[S]\r\nz=\0\0\r\na=X\r\n"s},
    WriteCase{"a NUL in the old value goes with it", "[S]\r\na=1\0junk\r\n"s, "S", "a", "X", "[S]\r\na=X\r\n"},
    WriteCase{"UTF-8 mark kept", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "\xC3\xA9",
              "\xEF\xBB\xBF[S]\r\na=\xC3\xA9\r\n"},
    WriteCase{"UTF-8 mark kept in a new file's section", "\xEF\xBB\xBF", "S", "a", "1", "\xEF\xBB\xBF[S]\r\na=1\r\n"},
    WriteCase{"UTF-16 LE written back as UTF-16 LE", Utf16(u"[S]\r\nx=\u4E2D\r\na=1\nz\r", false), "S", "a",
              "\xC3\xA9", Utf16(u"[S]\r\nx=\u4E2D\r\na=\u00E9\nz\r", false)},
    WriteCase{"UTF-16 BE written back as UTF-16 BE", Utf16(u"[S]\r\na=1\r\n", true), "T", "b", "\xF0\x9F\x98\x80",
              Utf16(u"[S]\r\na=1\r\n[T]\r\nb=\U0001F600\r\n", true)},
    WriteCase{"a lone surrogate and an odd last byte survive",
              Utf16(u"[S]\r\nq=\xD800\r\na=1\r\n", false) + "!", "S", "a", "2",
              Utf16(u"[S]\r\nq=\xD800\r\na=2\r\n", false) + "!"}));

// Values with blanks or quotes are the hard ones, as they read back without them. "  x" must not
// gain two more blanks on the second write, and "a = b" must still split at the line's first "=".
TEST(IniText, WritingTheSameValueAgainChangesNothing) {
    for (const std::string value : {"1", "", "  x", "\tx ", " 'q' ", "a = b"}) {
        // No file content, a spaced key with an old value, a key without "=", and a last line
        // without a break: each takes the first write down a different path.
        for (const std::string before : {"", "[S]\r\na = old \r\n", "[S]\na\n", "[S]\r\na=1"}) {
            const std::string once = ini::WriteValue(before, "S", "a", value);
            EXPECT_EQ(ini::WriteValue(once, "S", "a", value), once) << "value \"" << value << "\" into " << before;
        }
    }
}

TEST(IniText, LargeFilesAreReadAndWrittenInOnePass) {
    // A 10 MB line of binary junk between two keys: both found, and a write
    // keeps the junk to the byte.
    std::string junk(10 << 20, '\0');
    // A fixed formula rather than a random source, so a failure repeats with the same bytes. The
    // cast keeps the low 8 bits after the shift: i = 0 gives 00 and i = 1 gives BB.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Without line breaks the junk stays one line. Otherwise a piece of it could form a header,
    // and b would then belong to another section.
    for (char& c : junk)
        if (c == '\r' || c == '\n') c = 'z';
    // The file starts with "[S]", so it has no mark and its bytes are taken as they are. The junk
    // line begins with a NUL, so its key name is empty and cannot be taken for b.
    const std::string content = "[S]\r\na=1\r\n" + junk + "\r\nb=2\r\n";
    // Reaching b means getting past the NULs in the junk: a NUL ends a name or a value, never the
    // file.
    EXPECT_EQ(ini::ReadValue(content, "S", "b"), "2");
    const std::string after = ini::WriteValue(content, "S", "b", "3");
    // Compares the whole file, where a single byte, 2 to 3, may differ from content.
    EXPECT_EQ(after, "[S]\r\na=1\r\n" + junk + "\r\nb=3\r\n");
}

}  // namespace
