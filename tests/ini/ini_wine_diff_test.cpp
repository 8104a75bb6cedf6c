// The Linux INI engine against the real profile functions, run under Wine.
//
// One corpus, a table of tricky files and a few thousand generated ones with
// their reads and writes, is written out at once; a small Windows probe then
// runs every operation through GetPrivateProfileStringA and
// WritePrivateProfileStringA in a single Wine process (a Wine start costs
// seconds), and the same operations run here through the native engine.
// Values read must agree byte for byte, before and after writes; after the
// writes every key must read back the same under both; and our file must keep
// every line that no write touched, which Wine does not: it rewrites the whole
// file (blank lines dropped, blanks around "=" and names trimmed) where
// Windows edits the one line.
//
// It does a fixed amount of work whatever the machine's load, so its ctest
// limit (tests/ini/CMakeLists.txt) is far above its time alone: a busy
// machine makes it slower, never wrong; only a hang runs into the limit.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "posix/ini_file.h"
#include "posix/ini_text.h"
#include "text.h"
#include "temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;
namespace ini = qs::platform::posix::ini;
using namespace std::string_literals;

namespace {

// ------------------------------------------------------------------ the cases

struct Op {
    char kind;  // 'R' or 'W'
    std::string section, key, value;
};

Op R(std::string section, std::string key) { return {'R', std::move(section), std::move(key), {}}; }
Op W(std::string section, std::string key, std::string value) {
    return {'W', std::move(section), std::move(key), std::move(value)};
}

struct Case {
    std::string what;
    std::optional<std::string> content;  // none: no file there
    bool folder = false;                 // the path is a folder
    std::vector<Op> ops;
    // Table cases go through the native file functions, generated ones
    // through the engine alone (thousands of fsyncs would cost seconds).
    bool onDisk = false;
};

std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

std::string HighBytes() {
    std::string s;
    for (int c = 0x80; c <= 0xFF; ++c) s += static_cast<char>(c);
    return s;
}

std::string Quoted(size_t n) { return "[S]\r\nq=\"" + std::string(n, 'y') + "\"\r\n"; }

std::vector<Case> TrickyCases() {
    const std::string garbage = [] {
        std::mt19937 random(1);
        std::string s(1 << 16, '\0');
        for (char& c : s) c = static_cast<char>(random());
        return s;
    }();
    std::vector<Case> t = {
        {"quotes and blanks",
         "[S]\r\na=1\r\nb = 2 \r\nc='q'\r\nd=\"q\"\r\ne='q\"\r\nf='\r\ng=''\r\nh=\" x \"  \r\ni= '' \r\nj=''x\r\n",
         false,
         {R("S", "a"), R("s", "B"), R("S", "c"), R("S", "d"), R("S", "e"), R("S", "f"), R("S", "g"), R("S", "h"),
          R("S", "i"), R("S", "j"), R(" S ", " a "), R("S", ""), R("", "a"), R("S", " ")}},
        {"keys before the first header and empty names", "a=pre\r\n[S]\r\nx=1\r\n=e1\r\n=e2\r\n[]\r\ny=2\r\n", false,
         {R("", "a"), R(" ", "a"), R("", "y"), R("", ""), R("S", ""), R("S", " "), R("", "x")}},
        {"lone CR line breaks", "[S]\ra=1\rb=2\r[T]\rc=3\r", false, {R("S", "a"), R("S", "b"), R("T", "c")}},
        {"LF CR mixes", "[S]\n\ra=1\n\r\r\nb=2", false, {R("S", "a"), R("S", "b")}},
        {"odd headers", "[ S ]\r\na=1\r\n[T]x\r\nb=2\r\n[U]]\r\nc=3\r\n[V\r\nd=4\r\n", false,
         {R("S", "a"), R("T", "b"), R("U]", "c"), R("U", "c"), R("U]", "d"), R("U]", "[V")}},
        {"line without = and comments", "[S]\r\na\r\na=1\r\n;c=2\r\n;d\r\n", false,
         {R("S", "a"), R("S", ";c"), R("S", ";d"), R("S", "c")}},
        {"duplicate sections", "[S]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n[s]\r\nc=4\r\n", false,
         {R("S", "a"), R("S", "b"), R("S", "c")}},
        {"NUL bytes", "[S]\r\na=x\0y\r\nb\0c=2\r\nk=v \0 \r\n\0e=5\r\n[T\0U]\r\nz=9\r\n\0[V]\r\nw=1\r\n"s, false,
         {R("S", "a"), R("S", "b"), R("S", "k"), R("S", ""), R("T", "z"), R("TU", "z"), R("V", "w"), R("T", "w")}},
        {"blanks that Wine trims", "[S]\r\na=\x1Ax\x1A\r\nb=\tx\v\f\r\nc=\xA0x\xA0\r\n", false,
         {R("S", "a"), R("S", "b"), R("S", "c")}},
        // Wine folds only ASCII letters in names, as we do: on Linux names
        // are UTF-8, and 1252 letters are not ours to fold. (Windows most
        // likely folds these letters too.)
        {"8-bit bytes", "[S]\r\nv=" + HighBytes() + "\r\n[\xE9]\r\nd=1\r\n\xC9=2\r\n", false,
         {R("S", "v"), R("\xE9", "d"), R("\xC9", "d"), R("\xE9", "\xC9"), R("\xE9", "\xE9")}},
        {"UTF-8 mark", "\xEF\xBB\xBF" "a=0\r\n[S]\r\na=1\r\n", false, {R("S", "a"), R("", "a"), W("S", "b", "2")}},
        {"only a UTF-8 mark", "\xEF\xBB\xBF", false, {R("S", "a"), W("S", "a", "1")}},
        {"UTF-16 LE", Utf16("[S]\r\na=1\r\n\r\n[T]\nb=2", false), false, {R("S", "a"), R("T", "b"), W("S", "c", "3")}},
        {"UTF-16 BE", Utf16("[S]\r\na=1\r\n", true), false, {R("S", "a"), W("S", "a", "x"), W("U", "b", "2")}},
        {"only a UTF-16 mark", "\xFF\xFE", false, {R("S", "a"), W("S", "a", "1")}},
        {"one FF byte", "\xFF", false, {R("S", "a")}},
        {"missing file", std::nullopt, false, {R("S", "a"), W("S", "a", "1"), R("S", "a")}},
        {"empty file", "", false, {R("S", "a"), W("S", "a", "1")}},
        {"path is a folder", std::nullopt, true, {R("S", "a"), W("S", "a", "1")}},
        {"values of 2046 to 2048 characters",
         "[S]\r\na=" + std::string(2046, 'x') + "\r\nb=" + std::string(2047, 'x') + "\r\nc=" +
             std::string(2048, 'x') + "\r\n",
         false, {R("S", "a"), R("S", "b"), R("S", "c")}},
        {"quoted 2044", Quoted(2044), false, {R("S", "q")}},
        {"quoted 2045", Quoted(2045), false, {R("S", "q")}},
        {"quoted 2046", Quoted(2046), false, {R("S", "q")}},
        {"quoted 2047", Quoted(2047), false, {R("S", "q")}},
        {"quoted 2048", Quoted(2048), false, {R("S", "q")}},
        {"quoted 2049", Quoted(2049), false, {R("S", "q")}},
        {"a 10 MB line", "[S]\r\na=1\r\n" + std::string(10 << 20, 'z') + "\r\nb=2\r\n", false,
         {R("S", "a"), R("S", "b"), W("S", "c", "3")}},
        {"binary garbage", garbage, false, {R("S", "a"), R("", "")}},
        {"only NULs", std::string(100, '\0'), false, {R("", ""), R("S", "a")}},
        {"writes: new keys, blanks in values", "[S]\r\na=1\r\n\r\n\r\n[T]\r\nb=2\r\n", false,
         {W("S", "new", "v"), W("T", "c", "  lead trail  "), R("T", "c"), W("T", "b", ""), W("S", "a", "'q'")}},
        {"writes: first of duplicate sections", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", false, {W("s", "b", "X")}},
        {"writes: before the first header", "a=1\r\n[S]\r\nb=2\r\n", false, {W("", "a", "X"), W("", "n", "Y")}},
        {"writes: before the first header of a file without one", "[S]\r\nb=2\r\n", false, {W("", "n", "Y")}},
        {"writes: empty and blank names", "[S]\r\nb=2\r\n", false, {W("S", "", "Y"), W(" S ", " c ", "Z")}},
        {"writes: unended last line", "[S]\r\nb=2", false, {W("S", "c", "Y")}},
        {"writes: line without =", "[S]\r\nb", false, {W("S", "b", "Y")}},
        {"writes: 8-bit value", "[S]\r\n", false, {W("S", "h", HighBytes()), W("\xE9", "\xE9", "1")}},
        {"writes: after LF and lone CR lines", "[S]\na=1\n[T]\rb=2\r", false,
         {W("S", "c", "3"), W("T", "d", "4"), W("U", "e", "5")}},
    };
    for (Case& c : t) c.onDisk = true;
    return t;
}

// ------------------------------------------------------------------ generator

// Random files and operations. Kept to what both sides can agree on:
//  - 8-bit bytes only in ANSI files: Wine reads them as code page 1252, in
//    which every byte round-trips (checked by the table above), while after
//    a UTF-8 mark or in UTF-16 it gives 1252 where we give UTF-8;
//  - 8-bit bytes only in short values, so that no 2047-byte cut falls where
//    we keep a UTF-8 character whole;
//  - no writes into files holding a NUL or a header with an empty name:
//    Wine's whole-file rewrite drops the rest of a line after a NUL and
//    drops "[]" headers (merging their keys into the section before), which
//    changes other keys; Windows and we edit the one line;
//  - UTF-16 files of even length: Wine reads past the buffer for an odd last
//    byte;
//  - no CR, LF or NUL in written names or values: we refuse those.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    Case Next(int index) {
        Case c;
        c.what = "generated #" + std::to_string(index);
        const int encoding = Pick(100);  // <80 ANSI, <88 UTF-8 mark, <94 UTF-16 LE, else BE
        ansi_ = encoding < 80;
        hazard_ = false;
        const bool missing = Pick(100) < 4;
        std::string text;
        const int lines = Pick(14);
        for (int i = 0; i < lines; ++i) text += Line() + Ending(i + 1 == lines);
        if (ansi_ && Pick(100) < 4 && !text.empty()) {
            text.insert(Pick(static_cast<int>(text.size())), 1, '\0');
            hazard_ = true;
        }
        if (!missing) {
            if (encoding < 80) c.content = text;
            else if (encoding < 88) c.content = "\xEF\xBB\xBF" + text;
            else c.content = Utf16(text, encoding >= 94);
        } else {
            ansi_ = true;
        }
        const int ops = 1 + Pick(4);
        for (int i = 0; i < ops; ++i) {
            if (hazard_ || Pick(2)) c.ops.push_back(R(AskSection(), AskKey()));
            else c.ops.push_back(W(WriteSection(), WriteKey(), Value(true)));
        }
        return c;
    }

private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    template <class T>
    const T& OneOf(const std::vector<T>& v) { return v[Pick(static_cast<int>(v.size()))]; }

    std::string Blanks() {
        static const std::vector<std::string> blanks = {"", "", "", " ", "  ", "\t", " \t", "\x1A", "\v", "\f"};
        return OneOf(blanks);
    }
    std::string Cased(std::string s) {
        if (Pick(3) == 0)
            for (char& c : s)
                if (Pick(2)) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c);
        return s;
    }
    std::string Section() {
        static const std::vector<std::string> names = {"S",       "Paths", "Data folders", "Last options",
                                                       "Russian", "x",     "A b",          "Druification"};
        return OneOf(names);
    }
    std::string Key() {
        static const std::vector<std::string> names = {"AppPath", "Kel", "Dru", "Pav", "Alt_Dru", "Options_File_Name",
                                                       "k",       "K2",  "a b", ";c",  "#h",      "x"};
        return OneOf(names);
    }
    std::string Value(bool forWrite) {
        static const std::string ascii = "abcXYZ019 \t'\"=[];\\.:/_-#!";
        std::string v;
        const int shape = Pick(20);
        if (shape == 0) return "";
        if (shape == 1) return Pick(2) ? "''" : "\"\"";
        if (shape == 2) {  // around the 2047 limit, ASCII only
            v.assign(2040 + Pick(12), 'v');
            if (Pick(2)) v = "\"" + v + "\"";
            return v;
        }
        const int n = 1 + Pick(12);
        for (int i = 0; i < n; ++i) {
            if (ansi_ && Pick(8) == 0) v += static_cast<char>(0x80 + Pick(128));
            else v += ascii[Pick(static_cast<int>(ascii.size()))];
        }
        if (shape == 3) v = "'" + v + "'";
        if (shape == 4) v = "\"" + v + "\"";
        if (forWrite) return Pick(4) ? v : Blanks() + v + Blanks();
        return v;
    }
    std::string Line() {
        const int kind = Pick(100);
        if (kind < 18) {  // header
            std::string name = Cased(Section());
            if (Pick(30) == 0) {
                name = Pick(2) ? "" : " ";
                hazard_ = true;
            }
            std::string line = Blanks() + "[" + Blanks() + name + Blanks() + "]";
            if (Pick(8) == 0) line += OneOf(std::vector<std::string>{" ; note", "x", "]", " [y]"});
            if (Pick(30) == 0) line = "[" + name;  // no closing bracket: a key
            return line;
        }
        if (kind < 70) {  // key
            const int shape = Pick(20);
            if (shape == 0) return Blanks() + Cased(Key()) + Blanks();
            if (shape == 1) return Blanks() + "=" + Value(false);
            return Blanks() + Cased(Key()) + Blanks() + "=" + Blanks() + Value(false) + Blanks();
        }
        if (kind < 78) return OneOf(std::vector<std::string>{";", "#", "//"}) + Value(false);
        if (kind < 92) return Blanks();
        std::string junk;  // printable noise, brackets and = included
        for (int n = 1 + Pick(10); n > 0; --n) junk += static_cast<char>(0x20 + Pick(95));
        return junk;
    }
    std::string Ending(bool last) {
        if (last && Pick(5) == 0) return "";
        const int e = Pick(10);
        return e < 7 ? "\r\n" : e < 9 ? "\n" : "\r";
    }
    std::string AskSection() {
        if (Pick(25) == 0) return Pick(2) ? "" : " ";
        return Blanks() + Cased(Section()) + Blanks();
    }
    std::string AskKey() {
        if (Pick(40) == 0) return "";
        return Blanks() + Cased(Key()) + Blanks();
    }
    std::string WriteSection() {
        if (Pick(25) == 0) return "";
        return (Pick(6) ? "" : " ") + Cased(Section()) + (Pick(6) ? "" : "\t");
    }
    std::string WriteKey() { return (Pick(6) ? "" : " ") + Cased(Key()) + (Pick(6) ? "" : " "); }

    std::mt19937 random_;
    bool ansi_ = true;
    bool hazard_ = false;
};

// ------------------------------------------------------------------- helpers

std::string Hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out = ":";
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Unhex(const std::string& s) {
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); i += 2) out += static_cast<char>(std::stoi(s.substr(i, 2), nullptr, 16));
    return out;
}

std::string Printable(const std::string& s, size_t limit = 160) {
    std::string out;
    for (unsigned char c : s.substr(0, limit)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (s.size() > limit) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

std::string WinePath(const std::string& path) {
    std::string p = "Z:" + path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Runs a program found on PATH with Wine's environment; its exit code.
int RunProgram(const std::vector<std::string>& args, const std::string& prefix) {
    std::vector<std::string> env = {"WINEPREFIX=" + prefix, "WINEDEBUG=-all", "LC_ALL=C", "LANG=C",
                                    "WINEDLLOVERRIDES=mscoree,mshtml="};
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        if (name != "WINEPREFIX" && name != "WINEDEBUG" && name != "LC_ALL" && name != "LANG" &&
            name != "WINEDLLOVERRIDES" && name != "DISPLAY")
            env.push_back(var);
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The prefix is made once and kept in the build folder.
void EnsurePrefix(const std::string& prefix) {
    if (fs::exists(prefix + "/system.reg")) return;
    ASSERT_EQ(RunProgram({"wine", "wineboot", "-i"}, prefix), 0) << "wineboot failed for " << prefix;
    if (OnPath("wineserver")) RunProgram({"wineserver", "-w"}, prefix);
}

struct Line {
    std::string text, ending;
};

// The file's text as both sides parse it: without a byte-order mark, UTF-16 as UTF-8.
std::string DecodedText(const std::string& content) {
    if (content.starts_with("\xEF\xBB\xBF")) return content.substr(3);
    if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF"))
        return qs::platform::Utf8FromUtf16Bytes(std::string_view(content).substr(2), content[0] == '\xFE',
                                                qs::platform::Utf8FromUtf16::kKeep);
    return content;
}

std::vector<Line> Lines(const std::string& content) {
    const std::string text = DecodedText(content);
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        size_t next = end;
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(pos, end - pos), text.substr(end, next - end)});
        pos = next;
    }
    return lines;
}

std::string Folded(std::string s) {
    const auto blank = [](char c) { return (c >= '\t' && c <= '\r') || c == '\x1A' || c == ' '; };
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(s[start])) ++start;
    s = s.substr(start);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// Every line of before that no write could have touched (one naming a
// written key) is in after, in order, with its line break (the last line
// may have gained one).
std::string UntouchedLinesMissing(const std::string& before, const std::string& after,
                                  const std::set<std::string>& writtenKeys) {
    const std::vector<Line> old = Lines(before), now = Lines(after);
    size_t j = 0;
    for (size_t i = 0; i < old.size(); ++i) {
        const std::string& text = old[i].text;
        if (writtenKeys.count(Folded(text.substr(0, text.find('='))))) continue;
        const bool last = i + 1 == old.size() && old[i].ending.empty();
        while (j < now.size() && !(now[j].text == text && (last || now[j].ending == old[i].ending))) ++j;
        if (j == now.size()) return "line " + std::to_string(i + 1) + " \"" + Printable(text) + "\" lost";
        ++j;
    }
    return {};
}

// Section and key names the file seems to hold, for the final reads.
void NamesIn(const std::string& content, std::set<std::string>& sections, std::set<std::string>& keys) {
    for (const Line& line : Lines(content)) {
        const std::string t = line.text.substr(0, line.text.find('\0'));
        const size_t close = t.rfind(']');
        if (!t.empty() && t[0] == '[' && close != std::string::npos) sections.insert(t.substr(1, close - 1));
        else if (!t.empty()) keys.insert(t.substr(0, t.find('=')));
        if (sections.size() > 6 || keys.size() > 12) return;
    }
}

// ------------------------------------------------------------------- the test

TEST(IniWineDiff, EngineAgreesWithWineProfileFunctions) {
    const std::string probe = QS_INI_PROBE, work = QS_INI_WORK_FOLDER, prefix = QS_INI_WINEPREFIX;
    ASSERT_TRUE(fs::exists(probe)) << probe << " was not built: the mingw-w64 cross compiler is missing "
                                   << "(apt-get install g++-mingw-w64-x86-64-posix)";
    ASSERT_TRUE(OnPath("wine")) << "wine is not installed (apt-get install wine; 64-bit only, never wine32)";
    const auto started = std::chrono::steady_clock::now();
    EnsurePrefix(prefix);
    if (HasFatalFailure()) return;

    std::vector<Case> cases = TrickyCases();
    const unsigned seed = std::getenv("QS_INI_DIFF_SEED") ? std::stoul(std::getenv("QS_INI_DIFF_SEED")) : 20240615u;
    Generator generator(seed);
    for (int i = 0; i < 3000; ++i) cases.push_back(generator.Next(i));

    // After its own operations each case reads back every key it may hold.
    for (Case& c : cases) {
        std::set<std::string> sections, keys;
        if (c.content) NamesIn(*c.content, sections, keys);
        for (const Op& op : c.ops) {
            if (op.kind != 'W') continue;
            sections.insert(op.section);
            keys.insert(op.key);
        }
        if (c.folder) continue;
        for (const auto& s : sections)
            for (const auto& k : keys) c.ops.push_back(R(s, k));
    }

    fs::remove_all(work);
    fs::create_directories(work + "/wine");
    fs::create_directories(work + "/native");
    std::ofstream script(work + "/script.txt", std::ios::binary);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string name = "/" + std::to_string(i) + ".ini";
        for (const std::string side : {"/wine", "/native"}) {
            if (side == "/native" && !c.onDisk) continue;
            if (c.folder) fs::create_directories(work + side + name);
            else if (c.content) qs::test::WriteFile(work + side + name, *c.content);
        }
        script << "F " << Hex(WinePath(work + "/wine" + name)) << "\n";
        for (const Op& op : c.ops) {
            script << op.kind << " " << Hex(op.section) << " " << Hex(op.key);
            if (op.kind == 'W') script << " " << Hex(op.value);
            script << "\n";
        }
    }
    script.close();

    const auto wineStarted = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram({"wine", probe, WinePath(work + "/script.txt"), WinePath(work + "/results.txt")}, prefix), 0)
        << "the probe failed under Wine";
    const double wineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wineStarted).count();
    std::ifstream results(work + "/results.txt", std::ios::binary);
    std::string line;
    ASSERT_TRUE(std::getline(results, line));
    // 8-bit bytes round-trip only through a single-byte code page.
    ASSERT_EQ(line, "ACP 1252") << "Wine's ANSI code page under LC_ALL=C";

    int mismatches = 0, reads = 0, found = 0, writes = 0, shown = 0;
    auto report = [&](const Case& c, const std::string& what) {
        ++mismatches;
        if (++shown > 25) return;
        ADD_FAILURE() << c.what << " (" << (c.content ? Printable(*c.content) : "no file") << "): " << what;
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string path = work + "/native/" + std::to_string(i) + ".ini";
        std::optional<std::string> content = c.content;
        std::set<std::string> writtenKeys;
        for (const Op& op : c.ops) {
            if (!std::getline(results, line)) {
                report(c, "the probe's results end early");
                break;
            }
            if (op.kind == 'R') {
                ++reads;
                const std::string wine = Unhex(line);
                const std::string ours = c.onDisk ? qs::platform::posix::ReadIniKey(path, op.section, op.key)
                                                  : ini::ReadValue(content.value_or(""), op.section, op.key);
                found += !wine.empty();
                if (wine != ours)
                    report(c, "read [" + Printable(op.section) + "] " + Printable(op.key) + ": Wine \"" +
                                  Printable(wine) + "\", ours \"" + Printable(ours) + "\"");
            } else {
                ++writes;
                writtenKeys.insert(Folded(op.key));
                bool ok = true;
                if (c.onDisk) {
                    ok = static_cast<bool>(qs::platform::posix::WriteIniKey(path, op.section, op.key, op.value));
                } else {
                    content = ini::WriteValue(content.value_or(""), op.section, op.key, op.value);
                }
                if ((line == "W1") != ok)
                    report(c, "write [" + Printable(op.section) + "] " + Printable(op.key) + ": Wine " + line +
                                  ", ours " + (ok ? "W1" : "W0"));
            }
        }
        if (writtenKeys.empty() || !c.content || c.folder) continue;
        const std::string after = c.onDisk ? qs::test::ReadFile(path) : content.value_or("");
        const std::string lost = UntouchedLinesMissing(*c.content, after, writtenKeys);
        if (!lost.empty()) report(c, "our write changed more than its key: " + lost);
    }
    EXPECT_FALSE(std::getline(results, line)) << "the probe gave more results than operations";
    EXPECT_EQ(mismatches, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("compared %d reads (%d with a value) and %d writes over %zu files (seed %u) in %.1f s, %.1f s of it "
                "under Wine\n",
                reads, found, writes, cases.size(), seed, seconds, wineSeconds);
}

}  // namespace
