#include "launch.h"

#include <string>
#include <vector>

#include "data_switch.h"
#include "error.h"
#include "settings.h"
#include "shared_options.h"
#include "undo.h"
#include "texts.h"

namespace qs {
namespace {

// Long enough for another launcher's switch and start to end (its renames
// may wait out brief locks for a while), short enough not to look hung.
constexpr int kLockWaitMs = 5000;

// The running edition of this game folder; none when none runs.
const Edition* RunningEdition(platform::Os& os, const std::string& game) {
    std::vector<std::string> programs;
    for (const Edition& e : kEditions) programs.push_back(game + std::string(e.executable));
    const std::string running = os.RunningProgram(programs);
    for (size_t i = 0; i < programs.size(); ++i)
        if (!running.empty() && running == programs[i]) return &kEditions[i];
    return nullptr;
}

}  // namespace

LaunchOutcome LaunchEdition(platform::Os& os, View& view, std::string_view code, const Offered& offered) {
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
    const platform::Os::FolderTurn turn = os.LockFolder(game, kLockWaitMs);
    if (turn.busy) return stop(text::GameFolderBusy());
    // A running edition would go on with whatever data is "Data" at its next
    // file access: its saves would land in another edition's data.
    if (const Edition* running = RunningEdition(os, game))
        return stop(text::GameRunning(std::string(running->name), std::string(running->executable)));
    // The edition would start in another working folder, or not at all, with
    // its data already moved: refused before anything moves.
    if (!os.WorkFolderFits(game)) return stop(text::GameFolderTooLong(os.ToUtf8(game)));
    // The full path: a bare name could be found by the shell outside the game folder.
    const std::string program = game + std::string(edition.executable);
    if (const std::string runner = os.MissingRunner(program); !runner.empty())
        return stop(text::RunnerMissing(os.ToUtf8(runner)));

    // From the switch on, a step that fails takes back every one before it:
    // the active data and the options in "Dru.ini" must belong to one edition.
    UndoList undo;
    try {
        SwitchReport switched = SwitchDataFolder(os, view, game, code, offered, turn.lock ? nullptr : &turn.status);
        if (!switched) return {.refusedForRights = switched.refusedForRights};
        undo = std::move(switched.undo);
        HandOverOptions(os, edition, game, undo);
    } catch (const Error& refused) {
        if (const UndoFailure back = Undo(undo); !back.status)
            view.SetMessage(text::RenameFailed(os.ToUtf8(back.folder), false, back.status.reason));
        else if (refused.Path())
            view.SetMessage(text::WriteRefused(*refused.Path()));
        return {.error = refused, .refusedForRights = refused.AccessDenied()};
    }
    if (const platform::Status started = os.StartProgram(program, game); !started) {
        const UndoFailure back = Undo(undo);
        if (!back.status) return stop(text::RenameFailed(os.ToUtf8(back.folder), false, back.status.reason));
        return stop(text::StartFailed(os.ToUtf8(program), true, started.reason));
    }
    view.RequestQuit();
    return {.started = true};
}

}  // namespace qs
