#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How the message line's text is broken into the lines it is drawn in, and
// how tall the line's area gets for them.
namespace qs::ui {

// The width of a run of text (UTF-8, one line) as the window's font draws it.
using TextWidth = std::function<int(std::string_view)>;

struct MessageLayout {
    std::vector<std::string> lines;  // as drawn, each within the width
    bool shortened = false;          // a path had to be shortened to fit
    int height = 0;                  // of the message area
};

// Each of the text's lines (CR LF, CR or LF end one) broken at spaces into as
// many lines as it takes to fit `width`. Only a path (a word with "/" or "\",
// or a quoted run with one, spaces and all) is ever shortened, and only when
// it does not fit a line by itself: its middle folders go, its last names
// stay (elide_path.h). A word that is no path and wider than a whole line,
// which no text of the launcher holds, is broken between characters rather
// than lose any. The area is `designedHeight` tall while the lines fit it,
// taller by whole lines of `lineHeight` where they need more, up to
// `mostHeight` (what the screen leaves; never less than designed).
MessageLayout LayOutMessage(std::string_view text, int width, const TextWidth& measure, int lineHeight,
                            int designedHeight, int mostHeight);

}  // namespace qs::ui
