// The shared text rules: ASCII case and blanks whatever the locale, and the
// UTF-8/UTF-16 coding that INI files, Wine's registry and the window share.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text.h"

#ifdef _WIN32
#include "win32/wide_text.h"
#endif

namespace qs::test {
namespace {

using platform::Utf8FromUtf16;

TEST(AsciiText, FoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } const cases[] = {
        {"Data_Kel", "data_kel", true},
        {"[PATHS]", "[paths]", true},
        {"I", "i", true},
        {"\xC9", "\xE9", false},          // Latin-1 É and é: not ASCII
        {"\xD0\x94", "\xD0\xB4", false},  // UTF-8 Д and д
        {"Kel", "Kel ", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
        EXPECT_EQ(platform::EqualsAsciiNoCase(c.a, c.b), c.equal);
    }
    EXPECT_EQ(platform::AsciiLowered("Data\\KEL.\xC9"), "data\\kel.\xC9");
    EXPECT_TRUE(platform::StartsWithAsciiNoCase("Software\\Wow6432Node", "SOFTWARE\\"));
    EXPECT_FALSE(platform::StartsWithAsciiNoCase("Soft", "Software"));
}

TEST(AsciiText, SpaceIsTheCLocales) {
    for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(platform::IsAsciiSpace(c)) << int(c);
    for (char c : {'\0', '\x1A', '\x1C', '\x85', '\xA0', 'a'}) EXPECT_FALSE(platform::IsAsciiSpace(c)) << int(c);
}

TEST(Utf8Text, DecodesValidCharactersAndRefusesTheRest) {
    struct Case {
        std::string text;
        std::optional<char32_t> first;
        size_t next;
    } const cases[] = {
        {"A", U'A', 1},
        {"\xD0\x94", U'Д', 2},
        {"\xE2\x82\xAC", U'€', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xED\xA0\x80", char32_t{0xD800}, 3},  // a surrogate, as a damaged UTF-16 file gives it
        {"\xC0\xAF", std::nullopt, 1},          // overlong "/"
        {"\xE0\x80\xAF", std::nullopt, 1},      // overlong "/"
        {"\xF4\x90\x80\x80", std::nullopt, 1},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", std::nullopt, 1},
        {"\x80", std::nullopt, 1},              // a continuation alone
        {"\xD0", std::nullopt, 1},              // cut short
        {"\xE2\x82", std::nullopt, 1},
        {"\xE2(\xAC", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        size_t i = 0;
        EXPECT_EQ(platform::NextUtf8(c.text, i), c.first) << testing::PrintToString(c.text);
        EXPECT_EQ(i, c.next) << testing::PrintToString(c.text);
    }
    std::string out;
    for (char32_t c : {U'A', U'Д', U'€', U'\U0001F600', char32_t{0xDC00}}) platform::AppendUtf8(out, c);
    EXPECT_EQ(out, "A\xD0\x94\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xB0\x80");
}

TEST(Utf16Text, PairsSurrogatesAndHandlesLoneOnesAsAsked) {
    struct Case {
        std::u16string units;
        std::string replaced, kept;
    } const cases[] = {
        {u"Во что", "Во что", "Во что"},
        {u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {std::u16string{0xD800, u'A'}, "\xEF\xBF\xBD" "A", "\xED\xA0\x80" "A"},  // high, then no low
        {std::u16string{u'A', 0xDC00}, "A\xEF\xBF\xBD", "A\xED\xB0\x80"},        // low alone
        {std::u16string{0xD83D}, "\xEF\xBF\xBD", "\xED\xA0\xBD"},                // high at the end
        {std::u16string{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD", "\xED\xB0\x80\xED\xA0\x80"},
    };
    for (const Case& c : cases) {
        Utf8FromUtf16 replace(Utf8FromUtf16::kReplace), keep(Utf8FromUtf16::kKeep);
        for (char16_t u : c.units) {
            replace.Unit(u);
            keep.Unit(u);
        }
        EXPECT_EQ(replace.Take(), c.replaced);
        EXPECT_EQ(keep.Take(), c.kept);
    }
    // A byte outside the UTF-16 text ends a pending high surrogate.
    Utf8FromUtf16 mixed(Utf8FromUtf16::kReplace);
    mixed.Unit(0xD800);
    mixed.Byte('\xE9');
    EXPECT_EQ(mixed.Take(), "\xEF\xBF\xBD\xE9");
}

TEST(Utf16Text, LengthInUtf16Units) {
    EXPECT_EQ(platform::Utf16Length("C:\\Games"), 8u);
    EXPECT_EQ(platform::Utf16Length("Игры"), 4u);
    EXPECT_EQ(platform::Utf16Length("\xF0\x9F\x8E\xAE"), 2u);  // beyond the first plane: a surrogate pair
}

TEST(Utf16Text, BytesRoundTripInEitherOrder) {
    // "Д", a lone high surrogate, an emoji, and a last odd byte.
    const std::string le("\x14\x04\x00\xD8\x3D\xD8\x00\xDE" "\x41", 9);
    const std::string utf8 = platform::Utf8FromUtf16Bytes(le, false, Utf8FromUtf16::kKeep);
    EXPECT_EQ(utf8, "Д\xED\xA0\x80\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::Utf16BytesFromUtf8(utf8, false), le.substr(0, 8));

    std::string be = le.substr(0, 8);
    for (size_t i = 0; i < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    EXPECT_EQ(platform::Utf8FromUtf16Bytes(be, true, Utf8FromUtf16::kKeep), utf8);
    EXPECT_EQ(platform::Utf16BytesFromUtf8(utf8, true), be);

    EXPECT_EQ(platform::Utf8FromUtf16Bytes(le, false, Utf8FromUtf16::kReplace), "Д\xEF\xBF\xBD\xF0\x9F\x98\x80");
    // Bytes that are no UTF-8 go back as U+FFFD.
    EXPECT_EQ(platform::Utf16BytesFromUtf8("\xC0" "A", false), std::string("\xFD\xFF\x41\x00", 4));
}

#ifdef _WIN32
TEST(WideText, Utf8AndWindowsUtf16) {
    EXPECT_EQ(platform::win32::WideFromUtf8("Во что будем играть?"), L"Во что будем играть?");
    EXPECT_EQ(platform::win32::Utf8FromWide(L"Pav \U0001F600"), "Pav \xF0\x9F\x98\x80");
    EXPECT_EQ(platform::win32::WideFromUtf8(""), L"");
    EXPECT_EQ(platform::win32::WideFromAnsi("C:\\Games\\Data_Kel"), L"C:\\Games\\Data_Kel");
}

TEST(WideText, ModulePathNamesThisProgram) {
    const std::wstring wide = platform::win32::WideModulePath();
    const std::string ansi = platform::win32::AnsiModulePath();
    ASSERT_GT(wide.size(), 4u);
    EXPECT_EQ(wide.substr(wide.size() - 4), L".exe");
    EXPECT_EQ(platform::win32::WideFromAnsi(ansi), wide);  // an ASCII build folder
}
#endif

}  // namespace
}  // namespace qs::test
