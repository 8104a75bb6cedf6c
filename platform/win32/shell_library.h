#pragma once
#include <windows.h>

// The shell's functions, from shell32.dll loaded at the first call that needs
// one: most starts need none, and the DLL with those it pulls in would cost
// every start of the window.
namespace qs::platform::win32 {

// A function of shell32.dll, null (with the last error set) when the DLL or
// the function can't be had.
FARPROC ShellProc(const char* name);

// As ShellProc, typed: ShellFunction<decltype(&ShellExecuteExW)>("ShellExecuteExW").
template <class Fn>
Fn ShellFunction(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(ShellProc(name)));
}

}  // namespace qs::platform::win32
