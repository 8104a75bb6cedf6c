#pragma once
#include <string>

namespace qs::win32 {

// Writes UTF-8 text to the standard output this GUI program was started
// with: a file or pipe it inherited as is, else the console of the program
// that started it (a Command Prompt), attached for it. False when there is
// neither, or the write failed.
bool WriteToStandardOutput(const std::string& utf8);

}  // namespace qs::win32
