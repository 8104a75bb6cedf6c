#include "test_os.h"

#include <algorithm>


namespace qs::test {
namespace {

bool Listed(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

}  // namespace

platform::Status TestOs::WriteIni(const std::string& p, const std::string& s, const std::string& k,
                                  const std::string& v) {
    if (Listed(deniedWrites, p) || Listed(deniedKeys, k)) return kDenied;
    return real().WriteIni(p, s, k, v);
}

platform::Status TestOs::RemoveIniKey(const std::string& p, const std::string& s, const std::string& k) {
    if (Listed(deniedWrites, p) || Listed(deniedKeys, k)) return kDenied;
    return real().RemoveIniKey(p, s, k);
}

platform::Status TestOs::RemoveFile(const std::string& p) {
    if (Listed(deniedWrites, p)) return kDenied;
    return real().RemoveFile(p);
}

platform::Status TestOs::Rename(const std::string& from, const std::string& to) {
    if (Listed(failingRenames, from) || Listed(failingRenameTargets, to)) return kRefused;
    platform::Status renamed = real().Rename(from, to);
    if (renamed) renames.emplace_back(from, to);
    return renamed;
}

platform::Status TestOs::StartProgram(const std::string& program, const std::string& work) {
    starts.push_back({program, work});
    if (!fakeStart) return real().StartProgram(program, work);
    if (fakeStartWaits && whileWaiting) whileWaiting();
    return *fakeStart ? platform::Status{} : kRefused;
}

std::string TestOs::RunningProgram(const std::vector<std::string>& programs) {
    if (Listed(runningPrograms, platform::kStartingProgram)) return platform::kStartingProgram;
    for (const std::string& program : programs)
        if (Listed(runningPrograms, program)) return program;
    return real().RunningProgram(programs);
}

platform::Status TestOs::MoveToTrash(const std::string& path) {
    if (!realTrash) return kRefused;
    platform::Status moved = real().MoveToTrash(path);
    if (moved) trashed.push_back(path);
    return moved;
}

}  // namespace qs::test
