#include "elide_path.h"

#include <algorithm>
#include <vector>

namespace qs::ui {
namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets where characters start, and the end.
std::vector<size_t> CharacterStarts(std::string_view s) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if (!Continuation(s[i])) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

std::string Joined(std::string_view head, std::string_view tail) {
    return std::string(head) + kEllipsis + std::string(tail);
}

}  // namespace

std::string ElideMiddle(std::string_view line, const std::function<bool(std::string_view)>& fits) {
    if (fits(line)) return std::string(line);

    std::vector<size_t> separators;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '/' || line[i] == '\\') separators.push_back(i);
    const size_t n = separators.size();
    // Kept: the line up to the separator after the first folder's name (only
    // the first when there are just two), and from the last separator on.
    const size_t headMin = n >= 3 ? 2 : 1;
    if (n >= headMin + 1) {
        // One folder dropped, then more, taken alternately from the tail's and the head's side.
        for (size_t kept = n; kept >= headMin + 1; --kept) {
            const size_t head = std::max(headMin, kept - kept / 2), tail = kept - head;
            const std::string candidate =
                Joined(line.substr(0, separators[head - 1] + 1), line.substr(separators[n - tail]));
            if (fits(candidate)) return candidate;
        }
    }

    // Characters out of the middle: the most that fit, a little more of the end kept.
    const std::vector<size_t> starts = CharacterStarts(line);
    const size_t count = starts.size() - 1;
    size_t low = 0, high = count;  // kept characters: `low` fits (none does, or nothing will)
    auto cut = [&](size_t kept) {
        const size_t left = kept / 2, right = kept - left;
        return Joined(line.substr(0, starts[left]), line.substr(starts[count - right]));
    };
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (fits(cut(mid)))
            low = mid;
        else
            high = mid - 1;
    }
    return cut(low);
}

}  // namespace qs::ui
