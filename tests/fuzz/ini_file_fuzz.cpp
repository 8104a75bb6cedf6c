// Fuzz target: INI files on disk (WriteIniKey, ReadIniKey), in a scratch folder.
//
// Input: as for the in-memory target: section, key and value, each ended by
// a backslash and one other character, then the file's content. Empty
// content stands for no file at all.
//
// Properties, for any content and any text:
// - text holding a CR, LF or NUL is refused with "Unable to write to <path>"
//   and the file keeps every byte (or stays missing);
// - any other write succeeds and leaves exactly the bytes the in-memory
//   engine gives, with the file's permissions, and no temporary file behind;
// - ReadIniKey gives what the in-memory reader finds in the file.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "posix/ini_file.h"
#include "posix/ini_text.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
namespace posix = qs::platform::posix;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    if (!Exists(path)) Fail("writing the fixture");
}

bool HasBreakOrNul(const std::string& s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos; }

size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const qs::fuzz::ScratchFolder folder("qs-fuzz-ini");
    const std::string path = folder.path() + "/quorvane-shell.ini";

    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString();
    const std::string key = input.ConsumeRandomLengthString();
    const std::string value = input.ConsumeRandomLengthString();
    const std::string content = input.ConsumeRemainingBytesAsString();

    std::error_code ec;
    fs::remove(path, ec);
    const bool exists = !content.empty();
    if (exists) {
        Put(path, content);
        Check(chmod(path.c_str(), 0640) == 0, "chmod");
    }

    const qs::platform::Status written = posix::WriteIniKey(path, section, key, value);
    const bool refused = !written;
    Check(!refused || (written.code != 0 && !written.reason.empty()), "a refusal says why");
    const bool mustRefuse = HasBreakOrNul(section) || HasBreakOrNul(key) || HasBreakOrNul(value);
    Check(refused == mustRefuse, "refused exactly for a line break or NUL");

    if (refused) {
        Check(Exists(path) == exists, "a refused write makes no file");
        if (exists) Check(Contents(path) == content, "a refused write keeps every byte");
    } else {
        const std::string after = Contents(path);
        Check(after == qs::platform::posix::ini::WriteValue(content, section, key, value),
              "the file holds what the engine gives");
        struct stat st {};
        Check(stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode), "the file is a file");
        if (exists) Check((st.st_mode & 07777) == 0640, "the file keeps its permissions");
        Check(posix::ReadIniKey(path, section, key) == qs::platform::posix::ini::ReadValue(after, section, key),
              "a read from disk finds what the engine finds");
    }
    Check(EntriesIn(folder.path()) == (Exists(path) ? 1u : 0u), "no temporary file is left");
    return 0;
}
