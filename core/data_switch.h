#pragma once
#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "data_owner.h"
#include "editions.h"
#include "os.h"
#include <vector>

#include "launch_steps.h"
#include "refusal.h"

namespace qs {

inline constexpr char kActiveDataFolder[] = "Data";

// Whose data "Data" is, as a switch reads it from the settings and folders.
struct DataReading {
    std::array<std::string, 3> parked;  // each edition's parked name, in table order
    DataOwner owner;                    // kUnknown too for parked names that are not sound
    bool sound = false;                 // the parked names lead to folders of their own
    std::array<bool, 3> parkedExists{};
    bool dataExists = false;
};
DataReading ReadDataOwner(platform::Os& os, const std::string& game, const Offered& offered);

// What a switch will do, planned before anything moves.
struct SwitchPlan {
    bool ok = false;                // false: refused, `told` saying why
    bool moves = false;             // folders move: the options record must say "None" first
    Refusal refusal = Refusal::kNone;  // refused: what kind of thing stopped it
    std::string told = {};          // refused: the message line's text
    Steps steps;                    // the moves, each lasting once done
    explicit operator bool() const { return ok; }
};

// Plans making the chosen edition's data the active "Data" folder of `game`
// (the game folder, ending with its separator), parking the data that is
// active now under its edition's name; the chosen edition's data that is
// active already stays where it is. Refused, with an error text for the
// message line, when the folders are in a state it does not understand.
// `unlocked`, when the launch holds no lock on the game folder, is why: a
// switch that would move anything then refuses with it. Before it plans,
// the options of the edition to be parked go to the game folder's record
// (and the settings' defaults); throws Error when either refuses them,
// before anything moves. `unlockedText`, when not empty, is what the
// refusal says instead (a lock file of another user's).
SwitchPlan PlanSwitch(platform::Os& os, const std::string& game, std::string_view code,
                      const Offered& offered, const platform::Status* unlocked = nullptr,
                      const std::string& unlockedText = {});

// What a switch did, for the launch that goes on from it.
struct SwitchReport {
    bool switched = false;
    // A step was refused (the runner's outcome tells which and why), what
    // was done taken back; otherwise the plan itself was refused.
    bool stepRefused = false;
    Refusal refusal = Refusal::kNone;  // refused: what kind of thing stopped it
    std::string told = {};             // the plan refused: the message line's text
    explicit operator bool() const { return switched; }
};

// The switch, planned and then run as the first of the launch's steps in
// `runner`: the record set to "None" (when folders move, or when
// `clearRecord`: the launch will hand options over), then the moves. A step
// refused puts back what was done (StepsTold words it). Throws Error as
// PlanSwitch. The switch alone, as the window shows it: launch.h.
SwitchReport SwitchDataFolder(platform::Os& os, const std::string& game, std::string_view code,
                              const Offered& offered, StepRunner& runner, bool clearRecord,
                              const platform::Status* unlocked = nullptr, const std::string& unlockedText = {});

// The name a stale "Data" is set aside under in the game folder, saying what
// it is and when: "Data_unknown_2026-12-15_153012", with "_2", "_3", ... added
// while `taken` says a name is in use.
std::string SetAsideName(const std::tm& when, const std::function<bool(const std::string&)>& taken);

}  // namespace qs
