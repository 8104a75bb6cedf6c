/*
 * Looks up functions of shell32.dll and ole32.dll by name at run time. The COM wrappers go through
 * ComFunction to SystemProc, and ComInitialize and ComCreateInstance turn a failed lookup into an
 * HRESULT made from the last error.
 */
#include "win32/system_library.h"

#include <objbase.h>

#include <string>

namespace qs::platform::win32 {
namespace {

// From the system folder by its full path: never a planted copy beside the exe.
HMODULE LoadSystemDll(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    // A count of MAX_PATH or more is the size needed, with no folder written.
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return LoadLibraryW((std::wstring(folder, n) + L"\\" + name).c_str());
}

template <class Fn>
Fn ComFunction(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(SystemProc(SystemLibrary::kCom, name)));
}

HRESULT LastErrorResult() { return HRESULT_FROM_WIN32(GetLastError()); }

}  // namespace

FARPROC SystemProc(SystemLibrary library, const char* name) {
    // Each loaded once, at its first use, and kept.
    HMODULE module = nullptr;
    if (library == SystemLibrary::kShell) {
        // A failed load is kept too: later calls find null and don't try again.
        static const HMODULE shell = LoadSystemDll(L"shell32.dll");
        module = shell;
    } else {
        static const HMODULE com = LoadSystemDll(L"ole32.dll");
        module = com;
    }
    if (!module) {
        // Set on each call, since the load that failed may be long past.
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return GetProcAddress(module, name);
}

HRESULT ComInitialize() {
    const auto initialize = ComFunction<decltype(&CoInitializeEx)>("CoInitializeEx");
    return initialize ? initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) : LastErrorResult();
}

// S_FALSE (COM already initialized on this thread) counts as success and needs its own
// CoUninitialize; a refusal such as RPC_E_CHANGED_MODE must not be balanced by one.
ComApartment::ComApartment() : started_(SUCCEEDED(ComInitialize())) {}

ComApartment::~ComApartment() {
    if (!started_) return;
    if (const auto uninitialize = ComFunction<decltype(&CoUninitialize)>("CoUninitialize")) uninitialize();
}

HRESULT ComCreateInstance(REFCLSID clsid, DWORD context, REFIID iid, void** object) {
    const auto create = ComFunction<decltype(&CoCreateInstance)>("CoCreateInstance");
    return create ? create(clsid, nullptr, context, iid, object) : LastErrorResult();
}

}  // namespace qs::platform::win32
