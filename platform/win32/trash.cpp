// The Recycle Bin through the shell's file operation. Where the bin can't
// take an item (no bin on that drive, too large), the shell deletes it for
// good instead, without a word once confirmations are off: a progress sink
// cancels every delete that would not recycle, before it starts.
// SHFileOperation has no such hook and is never used for this.
#include "win32/trash.h"

#include "win32/full_path.h"
#include "win32/paths.h"
#include "win32/system_library.h"
#include "win32/system_error.h"
#include "win32/wide_text.h"

#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <string>

namespace qs::platform::win32 {
namespace {

Status Failure(DWORD code) { return ErrorStatus(code); }

// A Windows error wrapped in an HRESULT is given back as the plain code.
Status Failure(HRESULT hr) {
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return Failure(static_cast<DWORD>(HRESULT_CODE(hr)));
    return Failure(static_cast<DWORD>(hr));
}

// Lets a delete start only when it goes to the Recycle Bin.
class RecycleOnly final : public IFileOperationProgressSink {
public:
    bool refused = false;        // a delete for good was stopped before it began
    bool deletedForGood = false; // one went through all the same

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        if (flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) return S_OK;
        refused = true;
        return E_ABORT;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem* recycled) override {
        if (SUCCEEDED(result) && !recycled) deletedForGood = true;
        return S_OK;
    }

    // Lives on the caller's stack for the one operation.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFileOperationProgressSink)) {
            *out = static_cast<IFileOperationProgressSink*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }
};

template <typename T>
struct ComPtr {
    T* p = nullptr;
    ~ComPtr() {
        if (p) p->Release();
    }
};

Status Recycle(const std::wstring& path) {
    const auto itemFromName =
        ShellFunction<decltype(&SHCreateItemFromParsingName)>("SHCreateItemFromParsingName");
    if (!itemFromName) return Failure(GetLastError());
    ComPtr<IFileOperation> operation;
    HRESULT hr =
        ComCreateInstance(CLSID_FileOperation, CLSCTX_ALL, IID_IFileOperation, reinterpret_cast<void**>(&operation.p));
    if (FAILED(hr)) return Failure(hr);
    // No window, no question, no progress; stop at the first failure rather than skip it.
    const DWORD flags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOFX_EARLYFAILURE;
    // Windows 8 and later take the explicit "recycle, don't delete"; 7 recycles on FOF_ALLOWUNDO.
    if (FAILED(operation.p->SetOperationFlags(flags | FOFX_RECYCLEONDELETE))) {
        hr = operation.p->SetOperationFlags(flags);
        if (FAILED(hr)) return Failure(hr);
    }

    RecycleOnly sink;
    DWORD cookie = 0;
    hr = operation.p->Advise(&sink, &cookie);
    if (FAILED(hr)) return Failure(hr);

    ComPtr<IShellItem> item;
    hr = itemFromName(path.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item.p));
    if (SUCCEEDED(hr)) hr = operation.p->DeleteItem(item.p, nullptr);
    if (SUCCEEDED(hr)) hr = operation.p->PerformOperations();
    BOOL aborted = FALSE;
    operation.p->GetAnyOperationsAborted(&aborted);
    operation.p->Unadvise(cookie);

    if (sink.refused || sink.deletedForGood) return Failure(static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    if (FAILED(hr)) return Failure(hr);
    if (aborted) return Failure(static_cast<DWORD>(ERROR_CANCELLED));
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return Failure(static_cast<DWORD>(ERROR_CANCELLED));
    return {};
}

}  // namespace

Status MoveToTrash(const std::string& pathAsGiven) {
    std::wstring given = WideFromAnsi(pathAsGiven);
    // The shell wants a full path without a closing separator ("C:\" keeps its own).
    given = WithoutClosingSeparators(std::move(given));
    const std::wstring path = FullPath(given);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return ErrorStatus(GetLastError(), Utf8FromWide(path));

    const ComApartment com;
    const Status recycled = Recycle(path);
    // Told again naming the item, for a text with a place for it.
    return recycled ? recycled : ErrorStatus(static_cast<DWORD>(recycled.code), Utf8FromWide(path));
}

}  // namespace qs::platform::win32
