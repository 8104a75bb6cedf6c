#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "os.h"

// What a Windows window needs of the platform beyond the Os interface: the
// text conversions to Windows' own UTF-16, the shell's and COM's DLLs loaded
// at first use, and a failed call's Status. The platform's Win32 code uses
// the same.

// Windows' own text is UTF-16 ("W" functions). The launcher's settings and
// paths are ANSI, in the system's code page, as the "A" functions take them;
// its own texts are UTF-8. The names say which is which.
namespace qs::platform::win32 {

std::wstring WideFromAnsi(std::string_view ansi);
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The running executable's full path, however long.
std::string AnsiModulePath();
std::wstring WideModulePath();

}  // namespace qs::platform::win32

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

namespace qs::platform::win32 {

// The language of the reasons below from now on; until set, Windows picks.
void SetReasonLanguage(Language language);

// A failed call's Status: its error code with the system's text for it in
// the launcher's language, or where Windows has none in it, in the language
// Windows picks by itself. `subject` (UTF-8) is the file or program the call
// was about, which the text names where it has a place for one ("Bad EXE
// format for %1.").
Status ErrorStatus(DWORD error, std::string_view subject = {});

// The same for GetLastError(), read at once.
inline Status LastErrorStatus(std::string_view subject = {}) { return ErrorStatus(GetLastError(), subject); }

}  // namespace qs::platform::win32
