// Reading a value from a Wine prefix's system.reg written by hand: Wine's
// escapes, the two views, names in any case, the type check, damaged files.
#include <gtest/gtest.h>

#include <random>

#include "error.h"
#include "fake_prefix.h"
#include "posix/wine_registry.h"

namespace qs::test {
namespace {

using platform::posix::ReadWineRegistryText;

// The key as a caller names it, with single backslashes at run time. The section lines below hold
// doubled ones, because system.reg escapes them. "SOFTWARE" here against "Software" there makes
// each lookup with this key depend on matching without regard to case.
constexpr char kKey[] = "SOFTWARE\\Tessandrel\\Quorvane\\1.0";
constexpr char kWow64Section[] = "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n";
constexpr char kPlainSection[] = "[Software\\\\Tessandrel\\\\Quorvane\\\\1.0] 1700000000\n";

// One section of the 32-bit view with the given value lines. The closing line break lets sections
// be joined with +, the next "[" starting its own line. The header line is not included, so text
// that goes straight into a file needs kHeader in front.
std::string Wow64(const std::string& valueLines) {
    return std::string(kWow64Section) + "#time=1d9f0a1b2c3d4e5\n" + valueLines + "\n";
}
// The same key without Wow6432Node, which the reader turns to when the 32-bit view gives it no
// usable value.
std::string Plain(const std::string& valueLines) {
    return std::string(kPlainSection) + "#time=1d9f0a1b2c3d4e5\n" + valueLines + "\n";
}

struct DecodeCase {
    const char* name;
    // Mostly raw literals, so the backslashes are those of the file, while `text` uses C++ escapes
    // for the decoded bytes.
    const char* line;   // as it stands in system.reg
    // An empty name asks for the key's default value, stored as @ or as "".
    const char* value;  // the value asked for
    std::string text;   // what the reader gives
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesTheStoredText) {
    FakePrefix prefix;
    // The line under test stands between two other values, so a decoder that starts too early or
    // runs past the end of its line gives a wrong text.
    prefix.WriteRegistry(Wow64(std::string("\"Other\"=\"x\"\n") + GetParam().line + "\n\"Zzz\"=\"y\""));
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), kKey, GetParam().value), GetParam().text);
}

// Octal escapes take at most three digits: \1010 is \101, "A", then a plain "0". Hex ones take at
// most four: \x00e9abc is U+00E9, then "abc". The pair d83d, de00 joins into U+1F600, four bytes
// of UTF-8, while a lone surrogate becomes U+FFFD. In hex data 43,00 is the unit 0x0043, "C", and
// the text ends at the first zero unit, so the 58,00 after it is dropped. Expected literals such
// as "\xc3\xa9" "abcABC" are split because a C++ hex escape would swallow the letters that follow.
INSTANTIATE_TEST_SUITE_P(
    WineEscapes, Decode,
    ::testing::Values(
        DecodeCase{"Backslashes", R"("AppPath"="C:\\Games\\Quorvane\\")", "AppPath", "C:\\Games\\Quorvane\\"},
        DecodeCase{"Quote", R"("AppPath"="say \"hi\"")", "AppPath", "say \"hi\""},
        DecodeCase{"CEscapes", R"("AppPath"="\a\b\e\f\n\r\t\v")", "AppPath", "\a\b\x1b\f\n\r\t\v"},
        // Exactly as Wine 8 saved "é€ 😀": UTF-16 units, a surrogate pair for the emoji.
        DecodeCase{"UnicodeAsWineWritesIt", R"("AppPath"="\xe9\x20ac \xd83d\xde00")", "AppPath",
                   "\xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80"},
        // Wine pads to four digits when a hex digit follows; never more than four are read.
        DecodeCase{"HexAtMostFourDigits", R"("AppPath"="\x00e9abc\x0041BC")", "AppPath", "\xc3\xa9" "abcABC"},
        DecodeCase{"LoneSurrogate", R"("AppPath"="a\xd800b")", "AppPath", "a\xef\xbf\xbd" "b"},
        DecodeCase{"XWithoutDigits", R"("AppPath"="\xg")", "AppPath", "xg"},
        DecodeCase{"Octal", R"("AppPath"="\101\7\033x\1010")", "AppPath", "A\a\x1bxA0"},
        DecodeCase{"CutAtNul", R"("AppPath"="C:\\Games\0C:\\Other")", "AppPath", "C:\\Games"},
        DecodeCase{"Brackets", R"("AppPath"="\[x\]")", "AppPath", "[x]"},
        DecodeCase{"UnknownEscapeIsTheCharacter", R"("AppPath"="\q")", "AppPath", "q"},
        DecodeCase{"RawUtf8KeptAsItIs", "\"AppPath\"=\"C:\\\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\"", "AppPath",
                   "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b"},
        DecodeCase{"Empty", R"("AppPath"="")", "AppPath", ""},
        DecodeCase{"StrPrefix", R"("AppPath"=str:"C:\\Q\\")", "AppPath", "C:\\Q\\"},
        DecodeCase{"ExpandableNotExpanded", R"("AppPath"=str(2):"%ProgramFiles%\\Q\\")", "AppPath",
                   "%ProgramFiles%\\Q\\"},
        // A string stored without its terminating NUL: Wine saves it as UTF-16LE hex.
        DecodeCase{"UnterminatedStringAsHex", R"("AppPath"=hex(1):43,00,3a,00,5c,00,51,00)", "AppPath", "C:\\Q"},
        DecodeCase{"HexContinuationLines",
                   "\"AppPath\"=hex(2):43,00,3a,00,5c,00,47,00,61,00,6d,00,65,00,73,00,5c,00,\\\n"
                   "  51,00,5c,00,00,00,58,00",
                   "AppPath", "C:\\Games\\Q\\"},
        DecodeCase{"ZeroSizeString", R"("AppPath"=hex(1):)", "AppPath", ""},
        DecodeCase{"BlanksAroundEquals", "\"AppPath\" = \"C:\\\\Q\"", "AppPath", "C:\\Q"},
        DecodeCase{"EscapedValueName", R"("App\"Path"="C:\\Q")", "App\"Path", "C:\\Q"},
        DecodeCase{"DefaultValue", R"(@="C:\\Q")", "", "C:\\Q"},
        DecodeCase{"DefaultValueWithEmptyName", R"(""="C:\\Q")", "", "C:\\Q"},
        DecodeCase{"ValueNameInAnyCase", R"("APPPATH"="C:\\Q")", "apppath", "C:\\Q"},
        DecodeCase{"OtherValueOnly", R"("AppPath2"="C:\\Q")", "AppPath", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ViewCase {
    const char* name;
    std::string file;
    // Varies by case, unlike the value name, which is AppPath throughout.
    const char* key;
    std::string text;
};

class Views : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Views, ThirtyTwoBitViewFirst) {
    FakePrefix prefix;
    prefix.WriteRegistry(GetParam().file);
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), GetParam().key, "AppPath"), GetParam().text);
}

// The plain section comes first in the file where both views exist, so taking the first match
// would give C:\P instead of C:\W. The fallback goes by value, not by key: a 32-bit key holding
// only "Version" still lets the plain AppPath through. "1.0\Sub" and "1.01" both begin with the
// key's text, so comparing only the beginning would wrongly find C:\S or C:\N.
INSTANTIATE_TEST_SUITE_P(
    Keys, Views,
    ::testing::Values(
        ViewCase{"OnlyThirtyTwoBit", Wow64(R"("AppPath"="C:\\W")"), kKey, "C:\\W"},
        ViewCase{"OnlySixtyFourBit", Plain(R"("AppPath"="C:\\P")"), kKey, "C:\\P"},
        ViewCase{"BothThirtyTwoBitWins", Plain(R"("AppPath"="C:\\P")") + Wow64(R"("AppPath"="C:\\W")"), kKey,
                 "C:\\W"},
        ViewCase{"ThirtyTwoBitKeyWithoutTheValue",
                 Plain(R"("AppPath"="C:\\P")") + Wow64(R"("Version"="1.0")"), kKey, "C:\\P"},
        ViewCase{"KeyInAnyCase",
                 "[software\\\\WOW6432NODE\\\\tessandrel\\\\QUORVANE\\\\1.0] 1\n\"apppath\"=\"C:\\\\W\"\n", kKey,
                 "C:\\W"},
        ViewCase{"KeyAskedWithLeadingBackslash", Plain(R"("AppPath"="C:\\P")"),
                 "\\SOFTWARE\\Tessandrel\\Quorvane\\1.0", "C:\\P"},
        ViewCase{"SubkeyIsAnotherKey",
                 "[Software\\\\Tessandrel\\\\Quorvane\\\\1.0\\\\Sub] 1\n\"AppPath\"=\"C:\\\\S\"\n"
                 "[Software\\\\Tessandrel\\\\Quorvane\\\\1.01] 1\n\"AppPath\"=\"C:\\\\N\"\n",
                 kKey, ""},
        ViewCase{"ValuesEndWithTheirKey",
                 Plain(R"("Version"="1")") + "[Software\\\\Tessandrel\\\\Other] 1\n\"AppPath\"=\"C:\\\\O\"\n", kKey,
                 ""},
        ViewCase{"KeyOutsideSoftwareHasNoThirtyTwoBitView",
                 "[Hardware\\\\Wow6432Node\\\\Q] 1\n\"AppPath\"=\"C:\\\\W\"\n[Hardware\\\\Q] 1\n\"AppPath\"=\"C:\\\\P\"\n",
                 "HARDWARE\\Q", "C:\\P"},
        // Wine escapes brackets in key names.
        ViewCase{"BracketInKeyName", "[Software\\\\Te\\]st\\[] 1\n\"AppPath\"=\"C:\\\\B\"\n", "Software\\Te]st[",
                 "C:\\B"}),
    [](const auto& info) { return std::string(info.param.name); });

// No expected text here: each case must end in the same error message.
struct TypeCase {
    const char* name;
    std::string file;
};

class WrongType : public ::testing::TestWithParam<TypeCase> {};

// Turns the error into text, so that a test can compare the whole message. Only Error is caught;
// another exception type escapes and fails the test by itself.
std::string ErrorText(const std::string& prefix, const char* value) {
    try {
        ReadWineRegistryText(prefix, kKey, value);
    } catch (const Error& e) {
        return e.what();
    }
    // Reached when the read succeeds. It equals no expected message, so a missing error shows up
    // as a plain mismatch.
    return "(no error)";
}

TEST_P(WrongType, RaisesInvalidDataType) {
    FakePrefix prefix;
    prefix.WriteRegistry(GetParam().file);
    EXPECT_EQ(ErrorText(prefix.path(), "AppPath"), "Invalid data type for 'AppPath'");
}

// The stored type decides, not the way the data is written: str(7) is quoted text and is still
// refused, while hex(1) and hex(2) are read as strings in the Decode cases. A well-formed value of
// the wrong type in the 32-bit view raises the error and does not fall back to the plain view;
// only a missing or damaged value does that.
INSTANTIATE_TEST_SUITE_P(
    NotAString, WrongType,
    ::testing::Values(TypeCase{"Dword", Wow64(R"("AppPath"=dword:00000001)")},
                      TypeCase{"Binary", Wow64(R"("AppPath"=hex:43,3a,5c)")},
                      TypeCase{"None", Wow64(R"("AppPath"=hex(0):01)")},
                      TypeCase{"Qword", Wow64(R"("AppPath"=hex(b):01,00,00,00,00,00,00,00)")},
                      TypeCase{"MultiString", Wow64(R"("AppPath"=str(7):"C:\\Q\0")")},
                      // The 32-bit view wins even when the other view holds a string.
                      TypeCase{"ThirtyTwoBitViewWins",
                               Plain(R"("AppPath"="C:\\P")") + Wow64(R"("AppPath"=dword:00000001)")},
                      TypeCase{"OnlySixtyFourBit", Plain(R"("AppPath"=dword:00000001)")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrongTypeError, NamesTheValueAskedFor) {
    FakePrefix prefix;
    prefix.WriteRegistry(Wow64(R"("Build"=dword:00000007)"));
    // Stored as "Build", asked for as "build": the message repeats the caller's spelling, not the
    // file's.
    EXPECT_EQ(ErrorText(prefix.path(), "build"), "Invalid data type for 'build'");
}

TEST(WrongTypeError, NotRaisedForZeroBytesOrAStringInTheWinningView) {
    FakePrefix prefix;
    // Binary data of zero length counts as an empty text instead of a wrong type. The dword beside
    // it does no harm, since only the type of the value asked for matters.
    prefix.WriteRegistry(Wow64(R"("AppPath"=hex:)") + Wow64(R"("Other"=dword:00000001)"));
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), kKey, "AppPath"), "");
    // The reverse of the ThirtyTwoBitViewWins case: the wrong type is now in the view that loses,
    // so it must raise nothing.
    prefix.WriteRegistry(Plain(R"("AppPath"=dword:00000001)") + Wow64(R"("AppPath"="C:\\W\\")"));
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), kKey, "AppPath"), "C:\\W\\");
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Each byte is the
// low eight bits of one random number, so NULs, line breaks, quotes and brackets can all turn up.
std::string Garbage(size_t size) {
    std::mt19937 random(20240611);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

struct DamageCase {
    const char* name;
    // Nothing is added to it, so a case that needs the header must bring it along.
    std::string content;  // the whole file
    std::string text;
};

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, ReadsWithoutCrashing) {
    FakePrefix prefix;
    // Written directly and not through WriteRegistry, so the reader meets the bytes exactly as the
    // case gives them. An exception would fail the test as well: damage must end in a text,
    // possibly empty.
    WriteFile(prefix / "system.reg", GetParam().content);
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), kKey, "AppPath"), GetParam().text);
}

// A std::string and not a char array, so that the cases can join literals and sections to it with
// +.
const std::string kHeader = "WINE REGISTRY Version 2\n";

// A 5 MiB line is skipped and the key after it still found, but a 3 MiB value reads as empty. The
// length 29 (14 + 15 bytes for the two lines) keeps the NULs, at the first of which a plain
// literal would end. In ContinuationInAnotherKey the trailing "\" swallows the section line that
// follows, so AppPath counts as a value of [Other] and the key is never seen. An unclosed key line
// also ends the section before it, so its C:\W neither counts nor replaces C:\P.
INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    ::testing::Values(
        DamageCase{"Empty", "", ""},
        DamageCase{"HeaderOnly", "WINE REGISTRY Version 2", ""},
        // Wine itself refuses a file without its first line.
        DamageCase{"NoHeader", Wow64(R"("AppPath"="C:\\W")"), ""},
        DamageCase{"BinaryGarbage", Garbage(256 * 1024), ""},
        DamageCase{"GarbageAfterHeader", kHeader + Garbage(256 * 1024), ""},
        DamageCase{"GarbageThenTheKey", kHeader + Garbage(64 * 1024) + "\n" + Wow64(R"("AppPath"="C:\\W")"),
                   "C:\\W"},
        DamageCase{"HugeLineThenTheKey", kHeader + std::string(5 << 20, 'x') + "\n" + Wow64(R"("AppPath"="C:\\W")"),
                   "C:\\W"},
        DamageCase{"HugeValue", kHeader + Wow64("\"AppPath\"=\"" + std::string(3 << 20, 'x') + "\""), ""},
        DamageCase{"CrLfLines", "WINE REGISTRY Version 2\r\n[Software\\\\Tessandrel\\\\Quorvane\\\\1.0] 1\r\n"
                                "\"AppPath\"=\"C:\\\\P\"\r\n",
                   "C:\\P"},
        DamageCase{"NulBytesInLines",
                   kHeader + std::string("[Soft\0ware] 1\n\"App\0Path\"=\"x\"\n", 29) + Plain(R"("AppPath"="C:\\P")"),
                   "C:\\P"},
        DamageCase{"TruncatedInTheString", kHeader + kWow64Section + "\"AppPath\"=\"C:\\\\Ga", ""},
        DamageCase{"TruncatedAfterAnEscape", kHeader + kWow64Section + "\"AppPath\"=\"C:\\", ""},
        DamageCase{"TruncatedInHexContinuation", kHeader + kWow64Section + "\"AppPath\"=hex(1):43,00,\\\n", ""},
        DamageCase{"TruncatedKeyLine", kHeader + "[Software\\\\Wow6432Node\\\\Tess", ""},
        DamageCase{"UnclosedKeyLineDropsItsValues",
                   kHeader + Plain(R"("AppPath"="C:\\P")") +
                       "[Software\\\\Wow6432Node\\\\Tessandrel\\\\Quorvane\\\\1.0\n\"AppPath\"=\"C:\\\\W\"\n",
                   "C:\\P"},
        DamageCase{"DamagedThirtyTwoBitValueFallsBack",
                   kHeader + Plain(R"("AppPath"="C:\\P")") + Wow64(R"("AppPath"=str(9:"C:\\W")"), "C:\\P"},
        DamageCase{"BadHexData", kHeader + Wow64(R"("AppPath"=hex(1):433,00)"), ""},
        DamageCase{"DwordWithoutDigits", kHeader + Plain(R"("AppPath"="C:\\P")") + Wow64(R"("AppPath"=dword:)"),
                   "C:\\P"},
        DamageCase{"ValueWithoutEquals", kHeader + Wow64(R"("AppPath" "C:\\W")"), ""},
        // Wine reads the line after a trailing "\" as more hex data, whatever it holds.
        DamageCase{"ContinuationLineLooksLikeAValue",
                   kHeader + Wow64("\"Blob\"=hex:01,\\\n  \"AppPath\"=\"C:\\\\W\""), ""},
        DamageCase{"ContinuationInAnotherKey",
                   kHeader + "[Other] 1\n\"Blob\"=hex:01,\\\n" + Wow64(R"("AppPath"="C:\\W")"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The order matters: the first check needs a prefix without system.reg, so the folder of that name
// is made last.
TEST(DamagedPrefix, MissingPiecesGiveEmpty) {
    FakePrefix prefix;
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), kKey, "AppPath"), "");  // no system.reg
    EXPECT_EQ(ReadWineRegistryText(prefix / "nowhere", kKey, "AppPath"), "");
    EXPECT_EQ(ReadWineRegistryText("", kKey, "AppPath"), "");
    // On Linux a folder can be opened for reading and fails only when it is read, a different path
    // from a file that is not there.
    MakeFolder(prefix / "system.reg");
    EXPECT_EQ(ReadWineRegistryText(prefix.path(), kKey, "AppPath"), "");
}

}  // namespace
}  // namespace qs::test
