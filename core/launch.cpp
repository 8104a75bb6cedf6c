#include "launch.h"

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "data_switch.h"
#include "error.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "shared_options.h"
#include "launch_steps.h"
#include "texts.h"

namespace qs {
namespace {

// The wait for another launcher's turn (platform::kLockWaitMs: long enough
// for its switch and start, whose renames may wait out brief locks) is cut
// into slices, the window painted in between.
constexpr int kLockSliceMs = 50;

// Why no launch may go on while an edition of this game folder runs, or is
// being started with no program told yet; "" when none.
std::string RunningMessage(platform::Os& os, const std::string& game) {
    std::vector<std::string> programs;
    for (const Edition& e : kEditions) programs.push_back(game + std::string(e.executable));
    const std::string running = os.RunningProgram(programs);
    if (running == platform::kStartingProgram) return text::GameStarting();
    for (size_t i = 0; i < programs.size(); ++i)
        if (!running.empty() && running == programs[i])
            return text::GameRunning(std::string(kEditions[i].name), std::string(kEditions[i].executable));
    return {};
}

}  // namespace

LaunchOutcome LaunchEdition(platform::Os& system, View& view, std::string_view code, const Offered& offered) {
    // Every read of the settings in this launch is of one reading of the
    // file; the launch's own writes go to the file and into that reading.
    SettingsSnapshot settings(system);
    platform::Os& os = settings;
    const auto index = EditionIndex(code);
    if (!index) return {};
    const Edition& edition = kEditions[*index];
    auto stop = [&view](const std::string& message, bool forRights = false) {
        view.SetMessage(message);
        return LaunchOutcome{.refusedForRights = forRights};
    };

    // Read once: the folder locked is the folder switched and started in.
    const std::string game = GameFolder(os);
    // Root's files in a player's folder would lock the player out of them.
    if (const std::string owner = os.ForeignOwner(game); !owner.empty())
        return stop(text::RunAsOwner(os.ToUtf8(game), owner));
    // Two launchers on one game folder take turns from here to the start, so
    // the second sees the edition the first started.
    // Waited for in slices, the window painted in between.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(platform::kLockWaitMs);
    platform::Os::FolderTurn turn = os.LockFolder(game, kLockSliceMs);
    while (turn.busy && std::chrono::steady_clock::now() < until) {
        view.WhileWaiting();
        turn = os.LockFolder(game, kLockSliceMs);
    }
    if (turn.busy) return stop(text::GameFolderBusy());
    // Read again in our turn: a launcher that had the turn before may have
    // changed the settings (its options record) while this one waited. From
    // here to the end, that reading is the only one.
    settings.Reread();
    // A running edition would go on with whatever data is "Data" at its next
    // file access: its saves would land in another edition's data.
    if (const std::string running = RunningMessage(os, game); !running.empty()) return stop(running);
    // The edition would start in another working folder, or not at all, with
    // its data already moved: refused before anything moves.
    if (!os.WorkFolderFits(game)) return stop(text::GameFolderTooLong(os.ToUtf8(game)));
    // The full path: a bare name could be found by the shell outside the game folder.
    const std::string program = game + std::string(edition.executable);
    // Damaged bytes are handed to neither the kernel nor Wine, and the
    // player learns what to do, not a system's puzzled reason.
    if (os.ProgramIsDamaged(program)) return stop(text::ProgramDamaged(os.ToUtf8(program)));
    if (const std::string runner = os.MissingRunner(program); !runner.empty()) {
        LaunchOutcome stopped = stop(text::RunnerMissing(os.ToUtf8(runner)));
        stopped.wineWanted = true;
        return stopped;
    }
    // The system's Wine would upgrade a Proton prefix and break it.
    if (const std::string proton = os.ProtonPrefixWithoutWine(program); !proton.empty()) {
        LaunchOutcome stopped = stop(text::GameInProton(os.ToUtf8(proton), os.ToUtf8(SettingsPath(os)), true));
        stopped.wineWanted = true;
        return stopped;
    }

    // From the switch on, the launch is one list of steps: one that fails
    // takes back every one before it, so that the active data and the
    // options in "Dru.ini" belong to one edition.
    SwitchPlan plan;
    std::vector<Step> steps;
    try {
        plan = PlanSwitch(os, view, game, code, offered, turn.lock ? nullptr : &turn.status);
        if (!plan) return {.refusedForRights = plan.refusedForRights};
        // Whatever happens from here, "Dru.ini" belongs to no one until the
        // launch has handed the chosen edition its options.
        if (plan.moves || edition.sharedConfig) steps.push_back(ForgetOptionsHolder(os));
        std::move(plan.steps.begin(), plan.steps.end(), std::back_inserter(steps));
        for (Step& step : HandOverOptions(os, edition, game)) steps.push_back(std::move(step));
    } catch (const Error& refused) {
        // Refused before any step ran: nothing to take back.
        if (refused.Path()) view.SetMessage(text::WriteRefused(*refused.Path(), refused.Reason()));
        return {.error = refused, .refusedForRights = refused.AccessDenied()};
    }
    steps.push_back({.target = program,
                     .file = true,
                     .run = [&os, &program, &game] { return os.StartProgram(program, game); },
                     .undo = nullptr,
                     .told = [&os, &program](const platform::Status& why, bool restored) {
                         return text::StartFailed(os.ToUtf8(program), restored,
                                                  why.exitCode ? text::EndedAtOnce(why.exitCode) : why.reason);
                     }});

    const StepsOutcome outcome = RunSteps(steps);
    if (outcome) {
        view.RequestQuit();
        return {.started = true};
    }
    const bool refusedForRights = outcome.why.accessDenied;
    const std::string told = StepsFailure(os, outcome);
    if (outcome.failed->told) {
        view.SetMessage(told);
        return {.refusedForRights = refusedForRights};
    }
    // A refused write is the error box's, in the system's own words; the
    // line says the game was not started, or what could not be put back.
    const std::string path = os.ToUtf8(outcome.failed->target);
    view.SetMessage(told.empty() ? text::WriteRefused(path, outcome.why.reason) : told);
    return {.error = Error(text::UnableToWrite(path, outcome.why.reason), refusedForRights, path, outcome.why.reason),
            .refusedForRights = refusedForRights};
}

}  // namespace qs
