#include "gamepad.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace qs::ui {
namespace {

// A reading written as words: "off" for no pad, else what is held:
// U D L R (d-pad), A B S (Start), x=N y=N (the stick).
PadReading Reading(const std::string& words) {
    PadReading r;
    r.connected = true;
    std::istringstream in(words);
    for (std::string w; in >> w;) {
        if (w == "off") r.connected = false;
        else if (w == "U") r.up = true;
        else if (w == "D") r.down = true;
        else if (w == "L") r.left = true;
        else if (w == "R") r.right = true;
        else if (w == "A") r.a = true;
        else if (w == "B") r.b = true;
        else if (w == "S") r.start = true;
        else if (w.rfind("x=", 0) == 0) r.stickX = std::stoi(w.substr(2));
        else if (w.rfind("y=", 0) == 0) r.stickY = std::stoi(w.substr(2));
        else ADD_FAILURE() << "no such word: " << w;
    }
    return r;
}

std::string Names(const std::vector<PadAction>& actions) {
    static const char* const names[] = {"up", "down", "left", "right", "press", "close", "default"};
    std::string out;
    for (PadAction a : actions) out += (out.empty() ? "" : " ") + std::string(names[static_cast<int>(a)]);
    return out;
}

struct Step {
    int ms;
    const char* reading;
    const char* actions;  // what this reading gives
};
struct PadCase {
    const char* name;
    std::vector<Step> steps;
};

TEST(GamepadTest, ReadingsGiveActions) {
    const PadCase cases[] = {
        {"buttons act once, when they go down",
         {{0, "", ""}, {30, "A", "press"}, {60, "A", ""}, {90, "", ""}, {120, "A", "press"},
          {150, "B", "close"}, {180, "S", "default"}, {210, "A B S", "press close"}}},
        {"what is held when the pad comes does nothing until pressed again",
         {{0, "off", ""}, {30, "A R", ""}, {60, "A R", ""}, {1000, "A R", ""}, {1030, "", ""}, {1060, "A R", "right press"}}},
        {"the first reading after a pad went away counts as its coming",
         {{0, "", ""}, {30, "off", ""}, {60, "A", ""}, {90, "", ""}, {120, "A", "press"}}},
        {"a held d-pad repeats as a held key does",
         {{0, "", ""}, {30, "R", "right"}, {300, "R", ""}, {430, "R", "right"}, {500, "R", ""},
          {580, "R", "right"}, {730, "R", "right"}, {760, "", ""}, {790, "R", "right"}}},
        {"after a stall, one repeat, not a burst",
         {{0, "", ""}, {30, "D", "down"}, {5000, "D", "down"}, {5030, "D", ""}, {5150, "D", "down"}}},
        {"another direction acts at once and starts its own repeat",
         {{0, "", ""}, {30, "R", "right"}, {60, "D", "down"}, {430, "D", ""}, {460, "D", "down"}}},
        {"a diagonal of the d-pad moves along the row; opposite sides cancel",
         {{0, "", ""}, {30, "U R", "right"}, {60, "", ""}, {90, "L R", ""}, {120, "U D", ""}, {150, "U", "up"}}},
        {"the stick moves once per push, past its dead zone",
         {{0, "", ""}, {30, "x=15999", ""}, {60, "x=16000", "right"}, {90, "x=30000", ""},
          {120, "x=12000", ""}, {150, "x=20000", ""}, {180, "x=11999", ""}, {210, "x=16000", "right"},
          {240, "x=-32768", "left"}, {270, "", ""}, {300, "y=-20000", "up"}, {330, "y=32767", "down"}}},
        {"a push wavering at the edge moves once",
         {{0, "", ""}, {30, "x=16500", "right"}, {60, "x=15500", ""}, {90, "x=16500", ""}, {120, "x=13000", ""},
          {150, "x=17000", ""}}},
        {"the stick's stronger axis decides; a held stick repeats",
         {{0, "", ""}, {30, "x=20000 y=25000", "down"}, {60, "x=25000 y=20000", ""},
          {430, "x=25000 y=20000", "down"}, {460, "x=25000 y=5000", "right"}}},
        {"a stick drifting inside its dead zone does nothing",
         {{0, "x=8000 y=-9000", ""}, {30, "x=-7000 y=10000", ""}, {1000, "x=15000 y=15000", ""}}},
        {"the d-pad goes before the stick",
         {{0, "", ""}, {30, "x=30000", "right"}, {60, "x=30000 L", "left"}, {90, "x=30000", "right"},
          {120, "x=30000 R", ""}}},
        {"buttons and a direction in one reading",
         {{0, "", ""}, {30, "A D", "down press"}}},
    };
    for (const PadCase& c : cases) {
        PadActions pad;
        for (const Step& s : c.steps)
            EXPECT_EQ(Names(pad.Read(Reading(s.reading), s.ms)), s.actions)
                << c.name << ", at " << s.ms << " ms, holding \"" << s.reading << "\"";
    }
}

TEST(GamepadTest, HoldingAsksForQuickReadings) {
    PadActions pad;
    pad.Read(Reading(""), 0);
    EXPECT_FALSE(pad.Holding());
    pad.Read(Reading("x=20000"), 30);
    EXPECT_TRUE(pad.Holding());
    pad.Read(Reading("A"), 60);
    EXPECT_FALSE(pad.Holding());
}

TEST(GamepadTest, ActionsStandForKeys) {
    struct {
        PadAction action;
        bool arrowsMove;
        Key key;
    } const cases[] = {
        {PadAction::kUp, true, Key::Up},        {PadAction::kDown, true, Key::Down},
        {PadAction::kLeft, true, Key::Left},    {PadAction::kRight, true, Key::Right},
        // No button focused yet: the first push goes to the first button, as Tab.
        {PadAction::kUp, false, Key::Tab},      {PadAction::kLeft, false, Key::Tab},
        {PadAction::kRight, false, Key::Tab},   {PadAction::kDown, false, Key::Tab},
        {PadAction::kPress, true, Key::Space},  {PadAction::kPress, false, Key::Space},
        {PadAction::kDefault, false, Key::Enter}, {PadAction::kClose, true, Key::Escape},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyFor(c.action, c.arrowsMove), c.key) << static_cast<int>(c.action) << " " << c.arrowsMove;
    // Tab from no focus reaches the first shown button, as the pad's first push should.
    EXPECT_EQ(FocusAfter(KeyFor(PadAction::kLeft, false), {}, Offered{false, true, true}, std::nullopt), Button::Dru);
}

}  // namespace
}  // namespace qs::ui
