#include "launch.h"

#include <memory>
#include <string>
#include <vector>

#include "data_switch.h"
#include "error.h"
#include "launch_log.h"
#include "launch_steps.h"
#include "lock_wait.h"
#include "options_record.h"
#include "settings.h"
#include "shared_folder_lock.h"
#include "settings_snapshot.h"
#include "shared_options.h"
#include "texts.h"

namespace qs {
namespace {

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

// The window, with what the launch last said on it kept for the log.
class NotedView final : public View {
public:
    explicit NotedView(View& view) : view_(view) {}
    void SetMessage(const std::string& text) override {
        said = text;
        view_.SetMessage(text);
    }
    void RequestQuit() override { view_.RequestQuit(); }
    void WhileWaiting() override { view_.WhileWaiting(); }
    std::string said;

private:
    View& view_;
};

// For as long as it lives, the system's own waits (a rename waiting out a
// brief lock, a start waiting for its answer) call the view's WhileWaiting,
// as the wait for the folder's lock does: the window is painted by its shell
// alone.
class SystemWaitsCallView {
public:
    SystemWaitsCallView(platform::Os& os, View& view) : os_(os) {
        os_.CallWhileWaiting([&view] { view.WhileWaiting(); });
    }
    ~SystemWaitsCallView() { os_.CallWhileWaiting({}); }
    SystemWaitsCallView(const SystemWaitsCallView&) = delete;
    SystemWaitsCallView& operator=(const SystemWaitsCallView&) = delete;

private:
    platform::Os& os_;
};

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

LaunchOutcome Launch(LaunchLog& log, View& view, std::string_view code, const Offered& offered) {
    // Every read of the settings in this launch is of one reading of the
    // file; the launch's own writes go to the file and into that reading.
    SettingsSnapshot settings(log);
    ForwardingOs os(log, settings);
    // Wine's host (Linux): its users and its Wine have their checks; Windows has neither.
    platform::WineHost* const host = os.Wine();
    const auto index = EditionIndex(code);
    if (!index) return {};
    const Edition& edition = kEditions[*index];
    auto stop = [&view](const std::string& message, Refusal kind) {
        view.SetMessage(message);
        return LaunchOutcome{.refusal = kind};
    };
    // A Wine missing or refused: the window offers to choose one.
    auto stopForWine = [&stop](const std::string& message, Refusal kind) {
        LaunchOutcome stopped = stop(message, kind);
        stopped.wineWanted = true;
        return stopped;
    };
    // A reading refused is no empty file: nothing is taken from it.
    const auto unreadable = [&] {
        return stop(text::SettingsUnreadable(os.ToUtf8(SettingsPath(os)), settings.ReadStatus().reason),
                    settings.ReadStatus().accessDenied ? Refusal::kRights : Refusal::kConfiguration);
    };
    if (!settings.ReadStatus()) return unreadable();

    // Read once: the folder locked is the folder switched and started in.
    const std::string game = GameFolder(os);
    // Cut, it would name another folder, most likely one not there.
    if (ReadSetting(os, section::kPaths, kAppPathKey).size() >= kLongestValue)
        return stop(text::ValueTooLong(os.ToUtf8(SettingsPath(os)), "[Paths] AppPath"), Refusal::kConfiguration);
    // Root's files in a player's folder would lock the player out of them.
    if (const std::string owner = host ? host->ForeignOwner(game) : std::string(); !owner.empty())
        return stop(text::RunAsOwner(os.ToUtf8(game), owner), Refusal::kRights);
    // Two launchers on one game folder take turns from here to the start, so
    // the second sees the edition the first started. Waited for as every lock
    // is (long enough for the other's switch and start, whose renames may
    // wait out brief locks), the window painted between tries.
    platform::Os::FolderTurn turn;
    platform::WaitForLock(
        platform::kLockWaitMs,
        [&](int blockMs) {
            using platform::LockTry;
            turn = os.LockFolder(game, blockMs);
            return turn.lock ? LockTry::kHad : turn.busy ? LockTry::kHeld : LockTry::kFailed;
        },
        [&view] { view.WhileWaiting(); });
    // A lock file of another user's: their launcher may be the one at work.
    const std::string lockFile = os.ToUtf8(platform::FolderLockFileShown(game));
    if (turn.busy)
        return stop(turn.lockOwner.empty() ? text::GameFolderBusy() : text::LockOfAnother(lockFile, turn.lockOwner),
                    Refusal::kBusy);
    // Read again in our turn: a launcher that had the turn before may have
    // changed the settings (its options record) while this one waited. From
    // here to the end, that reading is the only one.
    settings.Reread();
    if (!settings.ReadStatus()) return unreadable();
    // A running edition would go on with whatever data is "Data" at its next
    // file access: its saves would land in another edition's data.
    if (const std::string running = RunningMessage(os, game); !running.empty())
        return stop(running, Refusal::kBusy);
    // Nor one whose real process its stub started under another name.
    if (const platform::Os::FolderUser user = os.ProcessInGameFolder(game); user.process)
        return stop(text::FolderInUse(os.ToUtf8(user.name), std::to_string(user.process)), Refusal::kBusy);
    // The launch reads and writes these two: not through a link another user
    // planted, nor as root in another user's home.
    for (const std::string& file : {game + kSharedConfigFile, SettingsPath(os)}) {
        if (const platform::Os::PlantedLink link = os.LinkOfAnother(file); link.planted)
            return stop(text::PlantedLink(os.ToUtf8(file), link.owner), Refusal::kRights);
    }
    std::string othersFolder;
    if (const std::string owner = OthersFolderOnTheWay(os, SettingsPath(os), othersFolder); !owner.empty())
        return stop(text::OthersFolderAsRoot(os.ToUtf8(othersFolder), owner), Refusal::kRights);
    // The edition would start in another working folder, or not at all, with
    // its data already moved: refused before anything moves.
    // The full path: a bare name could be found by the shell outside the game folder.
    const std::string program = game + std::string(edition.executable);
    if (!os.WorkFolderFits(game) || !os.ProgramPathFits(program))
        return stop(text::GameFolderTooLong(os.ToUtf8(game)), Refusal::kConfiguration);
    // The Wine chosen, or the one the prefix's tool runs it with, must be
    // there: the next in line would upgrade the prefix or run another build.
    // Damaged bytes are handed to neither the kernel nor Wine, and the
    // player learns what to do, not a system's puzzled reason.
    if (os.ProgramIsDamaged(program)) return stop(text::ProgramDamaged(os.ToUtf8(program)), Refusal::kMissing);
    if (host) {
        using From = platform::WineHost::WineUse::From;
        const platform::WineHost::WineUse wine = host->WineFor(program);
        if (!wine.there && (wine.from == From::kEnvironment || wine.from == From::kSettings))
            return stopForWine(text::ChosenWineMissing(os.ToUtf8(wine.named), wine.from == From::kEnvironment),
                        Refusal::kMissing);
        if (!wine.there && wine.from == From::kPrefixTool)
            return stopForWine(text::PrefixWineMissing(wine.tool, os.ToUtf8(wine.named), os.ToUtf8(wine.wine)),
                        Refusal::kMissing);
        if (const std::string runner = host->MissingRunner(program); !runner.empty())
            return stopForWine(text::RunnerMissing(os.ToUtf8(runner)), Refusal::kMissing);
        // The system's Wine would upgrade a Proton prefix and break it.
        if (const std::string proton = host->ProtonPrefixWithoutWine(program); !proton.empty())
            return stopForWine(text::GameInProton(os.ToUtf8(proton), os.ToUtf8(SettingsPath(os)), true),
                               Refusal::kMissing);
        // Another program in Wine's place would be started on the edition's
        // file ("Wine=/bin/rm" deletes it): asked once, before anything moves.
        if (wine.from != From::kNone && wine.there)
            if (const platform::Status isWine = host->CheckWine(wine.wine); !isWine)
                return stopForWine(text::NotAWine(os.ToUtf8(wine.wine), isWine), Refusal::kConfiguration);
    }

    // From the switch on, the launch is one list of steps: one that fails
    // takes back every one before it, so that the active data and the
    // options in "Dru.ini" belong to one edition.
    StepRunner runner([&log](bool takingBack) { log.TakingBack(takingBack); });
    try {
        // The folder's own record, made or brought up to date in its turn.
        if (turn.lock)
            if (const platform::Status read = OpenRecord(os, game); !read)
                return stop(text::RecordUnreadable(os.ToUtf8(game + kRecordFileName), read.reason),
                            Refusal::kConfiguration);
        view.SetMessage(text::kGreeting);
        const SwitchReport switched =
            SwitchDataFolder(os, game, code, offered, runner, edition.sharedConfig,
                             turn.lock ? nullptr : &turn.status,
                             turn.lockOwner.empty() ? std::string() : text::LockOfAnother(lockFile, turn.lockOwner));
        if (!switched && !switched.stepRefused) return stop(switched.told, switched.refusal);
    } catch (const Error& refused) {
        // Refused before any step ran: nothing to take back.
        if (refused.Path()) view.SetMessage(text::WriteRefused(*refused.Path(), refused.Why().reason));
        return {.error = refused, .refusal = refused.Why().accessDenied ? Refusal::kRights : Refusal::kNotWritten};
    }
    const StartStep* start = nullptr;
    if (!runner.Outcome().failed) {
        Steps rest = HandOverOptions(os, edition, game);
        auto startStep = std::make_unique<StartStep>(os, program, game);
        start = startStep.get();
        rest.push_back(std::move(startStep));
        if (runner.RunAll(std::move(rest))) {
            runner.Finish();
            view.RequestQuit();
            return {.started = true};
        }
    }

    const StepsOutcome& outcome = runner.Outcome();
    // A start refused found no program or Wine to run it; any other step
    // failed to write or move.
    const Refusal kind = outcome.why.accessDenied   ? Refusal::kRights
                         : outcome.failed == start ? Refusal::kMissing
                                                   : Refusal::kNotWritten;
    view.SetMessage(StepsTold(os, outcome));
    if (outcome.failed->Told(outcome.why, !outcome.notBack)) return {.refusal = kind};
    // A refused write is the error box's too, in the system's own words.
    return {.error = WriteRefusal(os, outcome.failed->Target(), outcome.why), .refusal = kind};
}

}  // namespace

std::string StepsTold(platform::Os& os, const StepsOutcome& outcome) {
    // The line says the game was not started, or what could not be put back.
    const std::string told = StepsFailure(os, outcome);
    if (!told.empty() || !outcome.failed) return told;
    return text::WriteRefused(os.ToUtf8(outcome.failed->Target()), outcome.why.reason);
}

SwitchReport SwitchDataFolder(platform::Os& os, View& view, const std::string& game, std::string_view code,
                              const Offered& offered, const platform::Status* unlocked) {
    const SystemWaitsCallView waits(os, view);
    view.SetMessage(text::kGreeting);
    StepRunner runner;
    const SwitchReport report = SwitchDataFolder(os, game, code, offered, runner, false, unlocked);
    if (report)
        runner.Finish();
    else
        view.SetMessage(report.stepRefused ? StepsTold(os, runner.Outcome()) : report.told);
    return report;
}

LaunchOutcome LaunchEdition(platform::Os& system, View& view, std::string_view code, const Offered& offered) {
    LaunchLog log(system);
    log.Note("launch " + std::string(code) + ": settings '" + system.ToUtf8(SettingsPath(system)) +
             "', game folder '" + system.ToUtf8(GameFolder(system)) + "'");
    NotedView noted(view);
    const SystemWaitsCallView waits(log, view);
    const LaunchOutcome outcome = Launch(log, noted, code, offered);
    if (outcome.started) {
        log.Note("launched");
    } else {
        log.Note("not started: " + noted.said + (outcome.error ? std::string(" (") + outcome.error->what() + ")" : ""));
    }
    return outcome;
}

}  // namespace qs
