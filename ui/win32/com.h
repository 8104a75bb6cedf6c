#pragma once

namespace qs::win32 {

// COM in a single-threaded apartment on this thread, started at the first
// call and kept until the program ends; false when it can't be had. Started
// only where needed: a start that needs none draws its window sooner.
bool UseCom();

}  // namespace qs::win32
