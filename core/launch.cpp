#include "launch.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data_switch.h"
#include "error.h"
#include "settings.h"
#include "settings_snapshot.h"
#include "shared_options.h"
#include "launch_steps.h"
#include "options_record.h"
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

// The start of the edition, the launch's last step: nothing to take back.
class StartStep final : public LaunchStep {
public:
    StartStep(platform::Os& os, std::string program, std::string game)
        : os_(os), program_(std::move(program)), game_(std::move(game)) {}
    const std::string& Target() const override { return program_; }
    bool IsFile() const override { return true; }
    platform::Status Run() override { return os_.StartProgram(program_, game_); }
    std::optional<std::string> Told(const platform::Status& why, bool restored) const override {
        return text::StartFailed(os_.ToUtf8(program_), restored,
                                 why.exitCode ? text::EndedAtOnce(why.exitCode) : why.reason);
    }

private:
    platform::Os& os_;
    const std::string program_, game_;
};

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
    // A reading refused is no empty file: nothing is taken from it.
    const auto unreadable = [&] {
        return text::SettingsUnreadable(os.ToUtf8(SettingsPath(os)), settings.ReadStatus().reason);
    };
    if (!settings.ReadStatus()) return stop(unreadable(), settings.ReadStatus().accessDenied);

    // Read once: the folder locked is the folder switched and started in.
    const std::string game = GameFolder(os);
    // Cut, it would name another folder, most likely one not there.
    if (ReadSetting(os, section::kPaths, kAppPathKey).size() >= kLongestValue)
        return stop(text::ValueTooLong(os.ToUtf8(SettingsPath(os)), "[Paths] AppPath"));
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
    if (!settings.ReadStatus()) return stop(unreadable(), settings.ReadStatus().accessDenied);
    // A running edition would go on with whatever data is "Data" at its next
    // file access: its saves would land in another edition's data.
    if (const std::string running = RunningMessage(os, game); !running.empty()) return stop(running);
    // The edition would start in another working folder, or not at all, with
    // its data already moved: refused before anything moves.
    // The full path: a bare name could be found by the shell outside the game folder.
    const std::string program = game + std::string(edition.executable);
    if (!os.WorkFolderFits(game) || !os.ProgramPathFits(program))
        return stop(text::GameFolderTooLong(os.ToUtf8(game)));
    if (const std::string runner = os.MissingRunner(program); !runner.empty())
        return stop(text::RunnerMissing(os.ToUtf8(runner)));
    // The system's Wine would upgrade a Proton prefix and break it.
    if (const std::string proton = os.ProtonPrefixWithoutWine(program); !proton.empty())
        return stop(text::GameInProton(os.ToUtf8(proton), os.ToUtf8(SettingsPath(os)), true));

    // From the switch on, the launch is one list of steps: one that fails
    // takes back every one before it, so that the active data and the
    // options in "Dru.ini" belong to one edition.
    StepRunner runner;
    try {
        // The folder's own record, made or brought up to date in its turn.
        if (turn.lock)
            if (const std::string unreadable = OpenRecord(os, game); !unreadable.empty()) return stop(unreadable);
        const SwitchReport switched = SwitchDataFolder(os, view, game, code, offered, runner, edition.sharedConfig,
                                                       turn.lock ? nullptr : &turn.status);
        if (!switched && !switched.stepRefused) return {.refusedForRights = switched.refusedForRights};
    } catch (const Error& refused) {
        // Refused before any step ran: nothing to take back.
        if (refused.Path()) view.SetMessage(text::WriteRefused(*refused.Path()));
        return {.error = refused, .refusedForRights = refused.AccessDenied()};
    }
    if (!runner.Outcome().failed) {
        Steps rest = HandOverOptions(os, edition, game);
        rest.push_back(std::make_unique<StartStep>(os, program, game));
        if (runner.RunAll(std::move(rest))) {
            runner.Finish();
            view.RequestQuit();
            return {.started = true};
        }
    }

    const StepsOutcome& outcome = runner.Outcome();
    const bool refusedForRights = outcome.why.accessDenied;
    const std::string told = StepsFailure(os, outcome);
    if (outcome.failed->Told(outcome.why, !outcome.notBack)) {
        view.SetMessage(told);
        return {.refusedForRights = refusedForRights};
    }
    // A refused write is the error box's, in the system's own words; the
    // line says the game was not started, or what could not be put back.
    const std::string path = os.ToUtf8(outcome.failed->Target());
    view.SetMessage(told.empty() ? text::WriteRefused(path) : told);
    return {.error = Error(outcome.why.reason, refusedForRights, path), .refusedForRights = refusedForRights};
}

}  // namespace qs
