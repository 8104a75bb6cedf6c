#pragma once
#include <string>

namespace qs::test {

// Puts a stand-in edition at `path`: when started it writes "standin-ran.txt"
// into its working folder, holding that folder and then its own path, a line each.
void InstallStandIn(const std::string& path);

// The working folder from a stand-in's record, ending with a separator.
std::string StandInWorkFolder(const std::string& record);

}  // namespace qs::test
