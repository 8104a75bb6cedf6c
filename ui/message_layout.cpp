#include "message_layout.h"

#include <algorithm>
#include <utility>

#include "elide_path.h"
#include "window_logic.h"

namespace qs::ui {
namespace {

bool Separator(char c) { return c == '/' || c == '\\'; }
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

struct Token {
    std::string text;
    bool path = false;
};

// Where a quote closes: before the end, a space or punctuation.
bool ClosesQuote(std::string_view s, size_t at) {
    if (s[at] != '\'') return false;
    if (at + 1 == s.size()) return true;
    const char next = s[at + 1];
    return next == ' ' || next == ')' || next == ',' || next == '.' || next == ';' || next == ':';
}

// The line's words, split at spaces; a quoted path stays one word with its spaces.
std::vector<Token> Words(std::string_view line) {
    std::vector<Token> words;
    Token word;
    const auto end = [&] {
        if (!word.text.empty()) words.push_back(std::exchange(word, Token{}));
    };
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            end();
            continue;
        }
        if (c == '\'' && (word.text.empty() || word.text.back() == '(')) {
            // A quoted run: one word when it holds a path.
            size_t close = i + 1;
            while (close < line.size() && !ClosesQuote(line, close)) ++close;
            if (close < line.size()) {
                const std::string_view quoted = line.substr(i, close - i + 1);
                if (std::any_of(quoted.begin(), quoted.end(), Separator)) {
                    word.text += quoted;
                    word.path = true;
                    i = close;
                    continue;
                }
            }
        }
        if (Separator(c)) word.path = true;
        word.text += c;
    }
    end();
    return words;
}

// The longest start of `word` that fits, one character at least.
size_t FittingStart(std::string_view word, int width, const TextWidth& measure) {
    size_t fits = 0;
    for (size_t at = 1; at <= word.size(); ++at) {
        if (at < word.size() && Continuation(word[at])) continue;
        if (measure(word.substr(0, at)) > width) break;
        fits = at;
    }
    if (fits == 0) {
        fits = 1;
        while (fits < word.size() && Continuation(word[fits])) ++fits;
    }
    return fits;
}

}  // namespace

MessageLayout LayOutMessage(std::string_view text, int width, const TextWidth& measure, int lineHeight,
                            int designedHeight, int mostHeight) {
    MessageLayout layout;
    const auto fits = [&](std::string_view s) { return measure(s) <= width; };
    for (const std::string& paragraph : MessageLines(text)) {
        std::string line;
        bool any = false;
        const auto finish = [&] {
            layout.lines.push_back(std::exchange(line, std::string()));
            any = true;
        };
        for (Token& word : Words(paragraph)) {
            const std::string joined = line.empty() ? word.text : line + " " + word.text;
            if (fits(joined)) {
                line = joined;
                continue;
            }
            if (!line.empty()) finish();
            if (fits(word.text)) {
                line = std::move(word.text);
            } else if (word.path) {
                line = ElideMiddle(word.text, fits);
                layout.shortened = true;
            } else {
                std::string_view rest = word.text;
                while (!fits(rest)) {
                    const size_t cut = FittingStart(rest, width, measure);
                    line = std::string(rest.substr(0, cut));
                    finish();
                    rest.remove_prefix(cut);
                }
                line = std::string(rest);
            }
        }
        if (!line.empty() || !any) finish();
    }
    const int needed = static_cast<int>(layout.lines.size()) * lineHeight;
    layout.height = std::max(designedHeight, std::min(needed, mostHeight));
    return layout;
}

}  // namespace qs::ui
