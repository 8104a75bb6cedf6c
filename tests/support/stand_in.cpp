/*
 * Installs a small program that records where it ran, and reads the folder back from that record.
 * Windows gets a copy of a built program, Linux a shell script.
 */
#include "path_separator.h"
#include "stand_in.h"

#include <filesystem>

#include "os.h"
#include "temp_folder.h"

namespace qs::test {

void InstallStandIn(const std::string& path) {
#ifdef _WIN32
    // Built beside the tests; its Linux path is reached through Wine's Z: drive.
    std::string built = "Z:" QS_STANDIN_EXE;
    for (char& c : built)
        if (c == '/') c = '\\';
    std::filesystem::copy_file(built, path, std::filesystem::copy_options::overwrite_existing);
#else
    // The script writes under another name and then renames, so a waiting test can't read half a
    // record.
    WriteFile(path,
              "#!/bin/sh\n"
              "{ pwd; echo \"$0\"; } > standin-ran.txt.part && mv standin-ran.txt.part standin-ran.txt\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
#endif
}

std::string StandInWorkFolder(const std::string& record) {
    // Without a line end, find_first_of gives npos and the whole record is taken; an empty record
    // yields just the separator.
    std::string folder = record.substr(0, record.find_first_of("\r\n"));
    if (folder.empty() || folder.back() != platform::kSeparator) folder += platform::kSeparator;
    return folder;
}

}  // namespace qs::test
