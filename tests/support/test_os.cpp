#include "test_os.h"

#include <algorithm>

#include "error.h"

namespace qs::test {

bool TestOs::Rename(const std::string& from, const std::string& to) {
    if (std::find(failingRenames.begin(), failingRenames.end(), from) != failingRenames.end()) return false;
    const bool ok = real().Rename(from, to);
    if (ok) renames.emplace_back(from, to);
    return ok;
}

void TestOs::WriteIni(const std::string& p, const std::string& s, const std::string& k, const std::string& v) {
    if (std::find(deniedWrites.begin(), deniedWrites.end(), p) != deniedWrites.end())
        throw Error("Unable to write to " + p, true);
    real().WriteIni(p, s, k, v);
}

bool TestOs::RemoveFolder(const std::string& path) {
    if (std::find(failingRemovals.begin(), failingRemovals.end(), path) != failingRemovals.end()) return false;
    return real().RemoveFolder(path);
}

bool TestOs::StartProgram(const std::string& program, const std::string& work) {
    starts.push_back({program, work});
    return fakeStart ? *fakeStart : real().StartProgram(program, work);
}

}  // namespace qs::test
