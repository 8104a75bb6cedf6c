#pragma once
#include <string>

namespace qs {

// What the launcher's logic needs of its window.
class View {
public:
    virtual ~View() = default;
    // Replaces the whole message line; UTF-8, "\r\n" starts a new line.
    virtual void SetMessage(const std::string& text) = 0;
    // Ends the program once the current event returns.
    virtual void RequestQuit() = 0;
    // Called again and again while a click waits: for another launcher's
    // turn, or on the system (a rename waiting out another program's brief
    // lock, a start waiting for its answer). Keep the window painted, taking
    // no input meanwhile.
    virtual void WhileWaiting() {}
};

}  // namespace qs
