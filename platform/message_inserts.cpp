/*
 * Copies a system message in one pass, replacing or dropping its inserts; the subject put in is
 * not scanned again.
 */
#include "message_inserts.h"

namespace qs::platform {

std::string FillInserts(std::string_view message, std::string_view subject) {
    std::string filled;
    for (size_t i = 0; i < message.size(); ++i) {
        size_t end = i + 1;
        while (end < message.size() && end < i + 3 && message[end] >= '0' && message[end] <= '9') ++end;
        // A lone "%", "%%" and "%0" are no inserts and stay.
        if (message[i] != '%' || end == i + 1 || message[i + 1] == '0') {
            filled += message[i];
            continue;
        }
        // "%1!s!": the format between the marks goes with the insert.
        if (end < message.size() && message[end] == '!') {
            const size_t close = message.find('!', end + 1);
            // Without a closing "!" the mark stays as text.
            if (close != std::string_view::npos) end = close + 1;
        }
        if (!subject.empty()) {
            filled += subject;
        } else if (!filled.empty() && filled.back() == ' ') {
            // "format for %1." becomes "format for."
            filled.pop_back();
        }
        i = end - 1;
    }
    return filled;
}

}  // namespace qs::platform
