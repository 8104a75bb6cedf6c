#include "win32/system_error.h"

#include "message_inserts.h"
#include "win32/wide_text.h"

#include <atomic>

namespace qs::platform::win32 {
namespace {

// Unset until the program chooses: Windows picks then.
std::atomic<int> reasonLanguage{-1};

DWORD Format(DWORD error, DWORD languageId, wchar_t** text) {
    return FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                          nullptr, error, languageId, reinterpret_cast<wchar_t*>(text), 0, nullptr);
}

}  // namespace

void SetReasonLanguage(Language language) { reasonLanguage.store(static_cast<int>(language)); }

Status ErrorStatus(DWORD error, std::string_view subject) {
    Status status;
    // A failure that left no code behind still counts as one.
    status.code = error ? static_cast<int>(error) : static_cast<int>(ERROR_GEN_FAILURE);
    status.accessDenied = error == ERROR_ACCESS_DENIED;
    wchar_t* text = nullptr;
    const int language = reasonLanguage.load();
    const DWORD wanted = language < 0                                         ? 0
                         : language == static_cast<int>(Language::kRussian) ? MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)
                                                                            : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    DWORD n = Format(static_cast<DWORD>(status.code), wanted, &text);
    // Not in that language: language id 0 lets Windows pick, as it does for everyone.
    if (n == 0 && wanted != 0) n = Format(static_cast<DWORD>(status.code), 0, &text);
    if (n > 0 && text) {
        std::wstring wide(text, n);
        // The system's texts end with a line break, which the message line would show.
        while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' '))
            wide.pop_back();
        // Taken without its inserts: filled by Windows, an insert of another
        // type than the path given would read past it.
        status.reason = FillInserts(Utf8FromWide(wide), subject);
    }
    if (text) LocalFree(text);
    if (status.reason.empty()) status.reason = "Error " + std::to_string(status.code);
    return status;
}

}  // namespace qs::platform::win32
