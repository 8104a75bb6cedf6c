// The operating-system contract the launcher relies on, checked the same way
// natively and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "message_inserts.h"
#include "os.h"
#include "path_separator.h"
#include "stand_in.h"
#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#include <thread>

#include "win32/system_error.h"
#else
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <iostream>

#include "posix/libc_catalog.h"
#include "posix/system_error.h"
#endif

#ifndef _WIN32
// The C library's count of message catalogs: raised, it forgets the texts
// it found, as it must once LANGUAGE changes.
extern "C" int _nl_msg_cat_cntr;
#endif

namespace qs::test {
namespace {

platform::Os& os = platform::NativeOs();

// Last-write time as seconds since 1970, local time not minded: a year off is plenty.
void SetModified(const std::string& path, long long unixSeconds) {
#ifdef _WIN32
    const long long ticks = (unixSeconds + 11644473600LL) * 10000000LL;
    FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SetFileTime(h, nullptr, nullptr, &ft);
    CloseHandle(h);
#else
    utimbuf times{static_cast<time_t>(unixSeconds), static_cast<time_t>(unixSeconds)};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
#endif
}

TEST(OsTest, SettingsBesideThisProgramInAFolderItMayWrite) {
    const std::string folder = os.SettingsFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), platform::kSeparator);
    EXPECT_TRUE(IsFolder(folder));
#ifdef _WIN32
    char exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
    EXPECT_EQ(folder, std::string(exe).substr(0, std::string(exe).rfind('\\') + 1));
#else
    EXPECT_EQ(folder + "platform_tests", std::filesystem::read_symlink("/proc/self/exe").string());
#endif
}

// The whole file in one reading gives each key as a read of that key does:
// blanks and one pair of quotes dropped, names in any case, the first
// section and key of a name, a long value cut as a key's read cuts it.
TEST(OsTest, ReadIniFileAgreesWithReadIniForEveryKey) {
    TempFolder folder;
    const std::string path = folder / "whole.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Paths]\r\n"
               "AppPath = C:\\Games\\Quorvane\\ \r\n"
               "Quoted=\"  spaced  \"\r\n"
               "Single='one'\r\n"
               "HalfQuoted=\"open\r\n"
               "Twice=\"\"in\"\"\r\n"
               "Empty=\r\n"
               "NoEquals\r\n"
               "  Indented  =\tvalue\t\r\n"
               "dup=first\r\n"
               "DUP=second\r\n"
               "Long=" << std::string(3000, 'x') << "\r\n"
               "\r\n"
               "[data folders]\r\n"
               "Kel=Data_Kel\r\n"
               "[Paths]\r\n"
               "Later=only in the second section\r\n"
               "AppPath=D:\\Elsewhere\\\r\n"
               "[ Spaced Section ]\r\n"
               "Key=in spaced\r\n";
    }
    const platform::Os::IniContent read = os.ReadIniFile(path);
    ASSERT_FALSE(read.missing);
    ASSERT_TRUE(read.status) << read.status.reason;
    const auto lookUp = [&](const std::string& section, const std::string& key) -> std::optional<std::string> {
        const auto same = [](const std::string& a, const std::string& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](char x, char y) { return std::tolower(x) == std::tolower(y); });
        };
        for (const auto& s : read.sections) {
            if (!same(s.name, section)) continue;
            for (const auto& [name, value] : s.keys)
                if (same(name, key)) return value;
            return std::nullopt;
        }
        return std::nullopt;
    };
    const std::pair<const char*, const char*> keys[] = {
        {"Paths", "AppPath"},     {"paths", "APPPATH"},   {"Paths", "Quoted"},      {"Paths", "Single"},
        {"Paths", "HalfQuoted"},  {"Paths", "Twice"},     {"Paths", "Empty"},       {"Paths", "NoEquals"},
        {"Paths", "Indented"},    {"Paths", "dup"},       {"Paths", "Dup"},         {"Paths", "Long"},
        {"Paths", "Later"},       {"Data folders", "kel"}, {"Spaced Section", "Key"}, {"Paths", "Missing"},
        {"Missing", "Key"},
    };
    for (const auto& [section, key] : keys) {
        SCOPED_TRACE(std::string(section) + " / " + key);
        EXPECT_EQ(lookUp(section, key).value_or(""), os.ReadIni(path, section, key));
    }
    // Spot checks that both read what the profile functions give.
    EXPECT_EQ(lookUp("Paths", "AppPath"), "C:\\Games\\Quorvane\\");
    EXPECT_EQ(lookUp("Paths", "Quoted"), "  spaced  ");
    EXPECT_EQ(lookUp("Paths", "Dup"), "first");
    EXPECT_EQ(lookUp("Paths", "Long"), std::string(2047, 'x'));
    // Each name once: a lookup by name can't pick a later copy.
    for (const auto& s : read.sections) {
        EXPECT_EQ(std::count_if(read.sections.begin(), read.sections.end(),
                                [&](const auto& other) { return other.name == s.name; }),
                  1)
            << s.name;
    }

    const platform::Os::IniContent none = os.ReadIniFile(folder / "none.ini");
    EXPECT_TRUE(none.missing);
    EXPECT_TRUE(none.status);
    EXPECT_TRUE(none.sections.empty());
}

// Names met again after many others: the first key and the first section of
// a name still win, in any case, however far into the file the copy comes.
TEST(OsTest, ReadIniFileKeepsTheFirstOfANameAmongMany) {
    TempFolder folder;
    const std::string path = folder / "many.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Paths]\r\n";
        for (int i = 0; i < 40; ++i) out << "Key" << i << "=first " << i << "\r\n";
        out << "KEY3=again\r\nkey35=again\r\n";
        for (int i = 0; i < 30; ++i) out << "[Section" << i << "]\r\nValue=first " << i << "\r\n";
        out << "[SECTION2]\r\nValue=again\r\nOnly=in the copy\r\n[section25]\r\nValue=again\r\n";
    }
    const platform::Os::IniContent read = os.ReadIniFile(path);
    ASSERT_TRUE(read.status) << read.status.reason;
    std::map<std::string, std::map<std::string, std::string>> whole;
    for (const auto& s : read.sections) {
        EXPECT_TRUE(whole.emplace(s.name, std::map<std::string, std::string>{}).second) << s.name;
        for (const auto& [name, value] : s.keys) EXPECT_TRUE(whole[s.name].emplace(name, value).second) << name;
    }
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Paths", "Key3", "first 3"},         {"Paths", "Key35", "first 35"},
        {"Section2", "Value", "first 2"},     {"Section25", "Value", "first 25"},
    };
    for (const auto& [section, key, value] : cases) {
        SCOPED_TRACE(std::string(section) + " / " + key);
        EXPECT_EQ(os.ReadIni(path, section, key), value);
        EXPECT_EQ(whole[section][key], value);
    }
    EXPECT_EQ(whole["Paths"].size(), 40u);
    EXPECT_EQ(whole["Section2"].count("Only"), 0u);
    EXPECT_EQ(os.ReadIni(path, "Section2", "Only"), "");
}

TEST(OsTest, FolderAndFileExistence) {
    TempFolder t;
    MakeFolder(t / "quorvane.exe");
    WriteFile(t / "quorvanedru.exe", "MZ");
    WriteFile(t / "quorvanepav.exe", "MZ");
    SetModified(t / "quorvanepav.exe", 315532800LL - 86400 * 400);  // 1978

    EXPECT_TRUE(os.FolderExists(t / "quorvane.exe"));
    EXPECT_FALSE(os.FileExists(t / "quorvane.exe")) << "a folder is no executable";
    EXPECT_TRUE(os.FileExists(t / "quorvanedru.exe"));
    EXPECT_FALSE(os.FolderExists(t / "quorvanedru.exe"));
    EXPECT_FALSE(os.FileExists(t / "quorvanepav.exe")) << "before 1980 is no DOS date";
    EXPECT_FALSE(os.FileExists(t / "missing.exe"));
    EXPECT_FALSE(os.FolderExists(t / "missing"));

    // A name is in use whatever holds it: a file of any date, a folder, a
    // link whose target is gone, a FIFO.
#ifndef _WIN32
    std::filesystem::create_symlink(t / "gone", t / "dangling");
    ASSERT_EQ(mkfifo((t / "fifo").c_str(), 0600), 0);
#endif
    const std::pair<std::string, bool> names[] = {
        {"quorvane.exe", true},  {"quorvanedru.exe", true}, {"quorvanepav.exe", true},
        {"missing.exe", false},  {"missing" + std::string(1, platform::kSeparator) + "deeper", false},
#ifndef _WIN32
        {"dangling", true},      {"fifo", true},            {"QUORVANE.EXE", true},
#endif
    };
    for (const auto& [name, taken] : names) EXPECT_EQ(os.SomethingAt(t / name), taken) << name;
}

#ifndef _WIN32
// The DOS date range is local time: the same instant is in or out of it
// depending on the time zone, at both ends of the range.
TEST(OsTest, DosDateRangeEndsFollowTheLocalTimeZone) {
    struct Case {
        const char* zone;  // POSIX TZ: "UTC-14" is 14 hours ahead of UTC
        long long modified;
        bool exists;
    } const cases[] = {
        {"UTC-14", 315486000LL, true},    // 1979-12-31 11:00 UTC, 1980-01-01 01:00 there
        {"UTC0", 315486000LL, false},
        {"UTC+12", 315572400LL, false},   // 1980-01-01 11:00 UTC, 1979-12-31 23:00 there
        {"UTC0", 315572400LL, true},
        {"UTC-14", 4354804800LL, false},  // 2107-12-31 20:00 UTC, 2108-01-01 10:00 there
        {"UTC0", 4354804800LL, true},
        {"UTC+12", 4354837200LL, true},   // 2108-01-01 05:00 UTC, 2107-12-31 17:00 there
        {"UTC0", 4354837200LL, false},
    };
    const char* saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    TempFolder t;
    WriteFile(t / "quorvane.exe", "MZ");
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        SetModified(t / "quorvane.exe", c.modified);
        EXPECT_EQ(os.FileExists(t / "quorvane.exe"), c.exists) << c.zone << " at " << c.modified;
    }
    if (saved)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
#endif

TEST(OsTest, RenameNeverReplaces) {
    TempFolder t;
    MakeFolder(t / "Data");
    WriteFile(t / "Data" + platform::kSeparator + "x", "data");
    MakeFolder(t / "Data_Kel");  // empty: rename(2) alone would replace it
    WriteFile(t / "file", "1");
    WriteFile(t / "other", "2");

    EXPECT_FALSE(os.Rename(t / "Data", t / "Data_Kel"));
    EXPECT_FALSE(os.Rename(t / "file", t / "other"));
    EXPECT_FALSE(os.Rename(t / "missing", t / "new"));
    EXPECT_EQ(ReadFile(t / "other"), "2");
    EXPECT_TRUE(Exists(t / "Data" + platform::kSeparator + "x"));

    EXPECT_TRUE(os.Rename(t / "Data", t / "Data_Dru"));
    EXPECT_TRUE(Exists(t / "Data_Dru" + platform::kSeparator + "x"));
}

// Only a link to a folder is removed, never what it points to; anything else
// is refused and stays. Wine makes no links: there only the refusals are seen.
TEST(OsTest, RemoveLinkTakesTheLinkAloneAndRefusesEverythingElse) {
    TempFolder t;
    MakeFolder(t / "folder");
    WriteFile(t / "folder" + platform::kSeparator + "kept", "mine");
    WriteFile(t / "file", "x");
    for (const char* name : {"folder", "file", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(os.RemoveLink(t / name));
    }
    EXPECT_EQ(ReadFile(t / "folder" + platform::kSeparator + "kept"), "mine");
    EXPECT_EQ(ReadFile(t / "file"), "x");
#ifndef _WIN32
    std::filesystem::create_directory_symlink(t / "folder", t / "link");
    std::filesystem::create_symlink(t / "file", t / "file-link");
    EXPECT_FALSE(os.RemoveLink(t / "file-link"));
    EXPECT_TRUE(Exists(t / "file-link"));
    EXPECT_TRUE(os.RemoveLink(t / "link"));
    EXPECT_FALSE(Exists(t / "link"));
    EXPECT_EQ(ReadFile(t / "folder/kept"), "mine");
#endif
}

TEST(OsTest, AsciiTextIsTheSameInUtf8) { EXPECT_EQ(os.ToUtf8("C:\\Games\\Q&A\\"), "C:\\Games\\Q&A\\"); }

// A system text's inserts never reach the player unfilled.
TEST(SystemMessageInserts, FilledWithTheSubjectOrDropped) {
    const struct {
        const char *message, *subject, *filled;
    } cases[] = {
        {"Bad EXE format for %1.", "C:\\g\\quorvanedru.exe", "Bad EXE format for C:\\g\\quorvanedru.exe."},
        {"Bad EXE format for %1.", "", "Bad EXE format for."},
        {"%1 is not a valid Win32 application.", "C:\\q.exe", "C:\\q.exe is not a valid Win32 application."},
        {"The version of %1 is not compatible with %2.", "a.exe", "The version of a.exe is not compatible with a.exe."},
        {"Cannot run %1!s! in Win32 mode.", "b.exe", "Cannot run b.exe in Win32 mode."},
        {"Insert %12 and %1!d!%%", "x", "Insert x and x%%"},
        {"No inserts at all.", "x", "No inserts at all."},
        {"100% sure, %0", "x", "100% sure, %0"},
        {"Trailing %", "x", "Trailing %"},
        {"Path with %1 in it: %1", "C:\\%1\\", "Path with C:\\%1\\ in it: C:\\%1\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::FillInserts(c.message, c.subject), c.filled) << c.message;
}

#ifdef _WIN32
// The system's own texts of the errors a start, a rename or a write can
// meet, in both languages: each names its subject where it has an insert
// for one, and none keeps a placeholder.
TEST(SystemMessageInserts, SystemErrorsNameTheirSubject) {
    const std::string subject = "C:\\Games\\Quorvane\\quorvanedru.exe";
    const DWORD codes[] = {ERROR_BAD_EXE_FORMAT,     ERROR_INVALID_EXE_SIGNATURE, ERROR_EXE_MACHINE_TYPE_MISMATCH,
                           ERROR_EXE_MARKED_INVALID, ERROR_BAD_FORMAT,            ERROR_FILE_NOT_FOUND,
                           ERROR_ACCESS_DENIED,      ERROR_SHARING_VIOLATION,     ERROR_CHILD_NOT_COMPLETE,
                           ERROR_INVALID_ORDINAL,    ERROR_INVALID_DLL,           ERROR_DISK_FULL};
    for (const platform::Language language : {platform::Language::kEnglish, platform::Language::kRussian}) {
        platform::win32::SetReasonLanguage(language);
        for (const DWORD code : codes) {
            const std::string reason = platform::win32::ErrorStatus(code, subject).reason;
            SCOPED_TRACE(std::to_string(code) + ": " + reason);
            EXPECT_FALSE(reason.empty());
            for (size_t at = reason.find('%'); at != std::string::npos; at = reason.find('%', at + 1))
                EXPECT_FALSE(at + 1 < reason.size() && reason[at + 1] >= '1' && reason[at + 1] <= '9');
        }
        EXPECT_NE(platform::win32::ErrorStatus(ERROR_BAD_EXE_FORMAT, subject).reason.find(subject), std::string::npos);
    }
    platform::win32::SetReasonLanguage(platform::Language::kRussian);
}

// An edition's program cut short (a PE header and no sections): the start
// fails, and the reason names the program.
TEST(OsTest, StartOfAProgramCutShortNamesIt) {
    TempFolder t;
    const std::string program = t / "quorvanedru.exe";
    {
        std::string image(0x40, '\0');
        image[0] = 'M', image[1] = 'Z';
        image[0x3C] = 0x40;  // the PE header right after the DOS one
        image += std::string("PE\0\0", 4);
        image += std::string("\x4C\x01\0\0", 4);                  // i386, no sections
        image += std::string(12, '\0') + std::string("\0\0\x02\x01", 4);  // no optional header; an executable
        std::ofstream(program, std::ios::binary) << image;
    }
    const platform::Status started = os.StartProgram(program, t.path());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.reason.find("%1"), std::string::npos) << started.reason;
    EXPECT_EQ(started.code, ERROR_BAD_EXE_FORMAT);
    EXPECT_NE(started.reason.find(os.ToUtf8(program)), std::string::npos) << started.reason;
}
#endif

TEST(OsTest, StartOfMissingProgramFails) {
    TempFolder t;
    EXPECT_FALSE(os.StartProgram(t / "quorvane.exe", t.path()));
}

// A folder `extra` characters deeper than `base` (which ends with a separator),
// made on disk; returned with a closing separator.
std::string DeeperFolder(const std::string& base, size_t extra) {
    std::string folder = base.substr(0, base.size() - 1);
    while (extra > 0) {
        const size_t name = std::min<size_t>(100, extra - 1);
        folder += platform::kSeparator + std::string(name, 'w');
        extra -= name + 1;
        MakeFolder(folder);
    }
    return folder + platform::kSeparator;
}

TEST(OsTest, WorkFolderFitsUpToWhatAWindowsProgramGets) {
    TempFolder t;
    EXPECT_TRUE(os.WorkFolderFits(t.path()));
    EXPECT_FALSE(os.WorkFolderFits(DeeperFolder(t.path(), 300)));
}

#ifdef _WIN32
// Where the stand-in really runs, started through the shell in a working
// folder of 258 characters (no closing backslash) and of one more: Wine
// starts it in the Windows folder then, Windows refuses the start.
TEST(OsTest, WorkFolderFitsExactlyWhereAStartedProgramWorks) {
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    for (const size_t length : {size_t{258}, size_t{259}}) {
        SCOPED_TRACE(length);
        TempFolder t;
        const size_t base = t.path().size() - 1;  // a full path, without its closing backslash
        ASSERT_LT(base + 10, length);
        const std::string folder = DeeperFolder(t.path(), length - base);
        ASSERT_EQ(folder.size() - 1, length);
        InstallStandIn(t / "standin.exe");
        // The folder is too deep for the stand-in's own note: it goes beside the test's.
        const std::string record = t / "record.txt";
        SetEnvironmentVariableA("QS_STANDIN_RECORD", record.c_str());
        const bool fits = os.WorkFolderFits(folder);
        EXPECT_EQ(fits, length <= 258);

        const bool started = static_cast<bool>(os.StartProgram(t / "standin.exe", folder));
        SetEnvironmentVariableA("QS_STANDIN_RECORD", nullptr);
        for (int waited = 0; started && waited < 30000 && !Exists(record); waited += 50) Sleep(50);
        const std::string ranIn = Exists(record) ? StandInWorkFolder(ReadFile(record)) : std::string();
        if (fits) {
            EXPECT_TRUE(started);
            EXPECT_EQ(lstrcmpiA(ranIn.c_str(), folder.c_str()), 0) << ranIn;
        } else {
            EXPECT_NE(lstrcmpiA(ranIn.c_str(), folder.c_str()), 0) << "started in the folder after all";
        }
    }
}
#endif

#ifdef _WIN32
// A folder held open for a moment, without leave to delete or rename it, as a
// scanner or an indexer holds what just changed.
HANDLE HoldOpen(const std::string& folder) {
    return CreateFileA(folder.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

TEST(OsTest, RenameWaitsOutABriefLock) {
    TempFolder t;
    MakeFolder(t / "Data");
    const HANDLE held = HoldOpen(t / "Data");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([held] {
        Sleep(300);
        CloseHandle(held);
    });
    const platform::Status renamed = os.Rename(t / "Data", t / "Data_Kel");
    release.join();
    EXPECT_TRUE(renamed) << renamed.reason;
    EXPECT_TRUE(IsFolder(t / "Data_Kel"));
}

TEST(OsTest, RenameHeldBackTooLongGivesTheSystemsReason) {
    TempFolder t;
    MakeFolder(t / "Data");
    const HANDLE held = HoldOpen(t / "Data");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const DWORD start = GetTickCount();
    const platform::Status renamed = os.Rename(t / "Data", t / "Data_Kel");
    const DWORD took = GetTickCount() - start;
    CloseHandle(held);
    EXPECT_FALSE(renamed);
    EXPECT_TRUE(renamed.code == ERROR_SHARING_VIOLATION || renamed.code == ERROR_ACCESS_DENIED) << renamed.code;
    EXPECT_FALSE(renamed.reason.empty());
    EXPECT_GE(took, 1500u) << "waited for the lock to go";
    EXPECT_TRUE(IsFolder(t / "Data"));
}
#else
// A message catalog as the C library keeps it: found where whole, nothing
// (and no read past its end) where cut short or not a catalog at all.
TEST(LibcCatalog, FindsTranslationsOnlyInAWholeCatalog) {
    const auto word = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    // Header (28 bytes), the originals' table, the translations' table, the texts.
    const std::string whole = word(0x950412de) + word(0) + word(1) + word(28) + word(36) + word(0) + word(0) +
                              word(5) + word(44) + word(4) + word(50) + "Hello" + '\0' + "Hola" + '\0';
    EXPECT_EQ(platform::posix::CatalogTranslation(whole, "Hello"), "Hola");
    EXPECT_EQ(platform::posix::CatalogTranslation(whole, "Other"), std::nullopt);
    for (size_t cut = 0; cut < 53; cut += 4)
        EXPECT_EQ(platform::posix::CatalogTranslation(whole.substr(0, cut), "Hello"), std::nullopt) << cut;
    EXPECT_EQ(platform::posix::CatalogTranslation("not a catalog at all, just text", "Hello"), std::nullopt);
    EXPECT_EQ(platform::posix::LibcTranslation("Permission denied", "xx-none"), std::nullopt);
}

// The system's own words, in the player's language where the system has them.
TEST(OsTest, RefusalsCarryTheSystemsReasonInThePlayersLanguage) {
    TempFolder t;
    const platform::Status missing = os.Rename(t / "missing", t / "new");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.code, ENOENT);
    EXPECT_FALSE(missing.reason.empty());

    // The Russian text as the library gives it to a session asking for Russian alone.
    const char* oldLanguage = std::getenv("LANGUAGE");
    const std::string oldLanguageValue = oldLanguage ? oldLanguage : "";
    unsetenv("LANGUAGE");
    // In a child, whose environment can change freely.
    locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", nullptr);
    if (!russian) GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
    const std::string expected = strerror_l(EACCES, russian);
    freelocale(russian);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0) {
        setenv("LC_ALL", "ru_RU.UTF-8", 1);
        const std::string reason = platform::posix::ErrnoStatus(EACCES).reason;
        ssize_t ignored = write(pipeFds[1], reason.data(), reason.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeFds[1]);
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(got, expected);
    if (expected == "Permission denied") std::cout << "[ note     ] no Russian messages installed for the C library\n";

    // Once the launcher has chosen its language, the reasons follow it, not the locale.
    platform::posix::SetReasonLanguage(platform::Language::kRussian);
    EXPECT_EQ(platform::posix::ErrnoStatus(EACCES).reason, expected) << "Russian in a session of none";
    platform::posix::SetReasonLanguage(platform::Language::kEnglish);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(platform::posix::ErrnoStatus(EACCES).reason, "Permission denied");

    // Whatever else LANGUAGE lists before Russian, in a Russian session: the
    // reason is in the window's language, not the first one the C library has.
    for (const char* list : {"uk:ru", "be:ru", "de:ru", "ru", "en:ru", ""}) {
        setenv("LANGUAGE", list, 1);
        ++_nl_msg_cat_cntr;  // the C library's texts found so far were for another LANGUAGE
        for (const auto language : {platform::Language::kRussian, platform::Language::kEnglish}) {
            platform::posix::SetReasonLanguage(language);
            EXPECT_EQ(platform::posix::ErrnoStatus(EACCES).reason,
                      language == platform::Language::kRussian ? expected : "Permission denied")
                << "LANGUAGE=" << list << ", window in " << static_cast<int>(language);
        }
    }
    oldLanguage ? setenv("LANGUAGE", oldLanguageValue.c_str(), 1) : unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
}
#endif

}  // namespace
}  // namespace qs::test
