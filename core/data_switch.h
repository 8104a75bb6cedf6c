#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "editions.h"
#include "os.h"
#include "undo.h"
#include "view.h"

namespace qs {

inline constexpr char kActiveDataFolder[] = "Data";

// What a switch did, for the launch that goes on from it.
struct SwitchReport {
    bool switched = false;
    bool refusedForRights = false;  // refused, and the system said for lack of rights
    UndoList undo;  // what it did, to be taken back if a later step fails
    explicit operator bool() const { return switched; }
};

// Makes the chosen edition's data the active "Data" folder of `game` (the
// game folder, ending with its separator), parking the data that is active
// now under its edition's name; the chosen edition's data that is active
// already stays where it is. Refused, with an error text on the message line,
// when the folders are in a state it does not understand or a rename fails;
// what it had done is then taken back. `unlocked`, when the launch holds no
// lock on the game folder, is why: a switch that would move anything then
// refuses with it. Throws Error, before anything moves, when the settings
// refuse to take the parked edition's options.
SwitchReport SwitchDataFolder(platform::Os& os, View& view, const std::string& game, std::string_view code,
                              const Offered& offered, const platform::Status* unlocked = nullptr);

// The name a stale "Data" is set aside under in the game folder, saying what
// it is and when: "Data_unknown_2026-12-15_153012", with "_2", "_3", ... added
// while `taken` says a name is in use.
std::string SetAsideName(const std::tm& when, const std::function<bool(const std::string&)>& taken);

}  // namespace qs
