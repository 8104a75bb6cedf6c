#pragma once
#include <windows.h>

// The shell's and COM's functions, from shell32.dll and ole32.dll loaded at
// the first call that needs one: most starts need neither, and the DLLs with
// those they pull in would cost every start of the window.
namespace qs::platform::win32 {

enum class SystemLibrary { kShell, kCom };

// A function of that DLL, null (with the last error set) when the DLL or the
// function can't be had.
FARPROC SystemProc(SystemLibrary library, const char* name);

// As SystemProc, typed: ShellFunction<decltype(&ShellExecuteExW)>("ShellExecuteExW").
template <class Fn>
Fn ShellFunction(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(SystemProc(SystemLibrary::kShell, name)));
}

// COM and its objects, through ole32.dll loaded on first use.

// COM on this thread in a single-threaded apartment, as the shell's objects
// want: CoInitializeEx's result, or the failure to load it.
HRESULT ComInitialize();

// COM on this thread while it lives (the shell may hand a call to COM
// objects), left as it was after.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool started_;
};

HRESULT ComCreateInstance(REFCLSID clsid, DWORD context, REFIID iid, void** object);

}  // namespace qs::platform::win32
