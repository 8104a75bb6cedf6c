#include "launch.h"

#include <iterator>
#include <string>
#include <vector>

#include "data_switch.h"
#include "error.h"
#include "settings.h"
#include "texts.h"

namespace qs {
namespace {

// Long enough for another launcher's switch and start to end (its renames
// may wait out brief locks for a while), short enough not to look hung.
constexpr int kLockWaitMs = 5000;

// The running edition of this game folder, as its executable's name; "" when none runs.
std::string RunningEdition(platform::Os& os, const std::string& game) {
    std::vector<std::string> programs;
    for (const Edition& e : kEditions) programs.push_back(game + std::string(e.executable));
    const std::string running = os.RunningProgram(programs);
    return running.empty() ? running : running.substr(game.size());
}

// Hands Dru or Pav its settings through the shared file. When a write is
// refused, the keys already written get their earlier values back as far as
// the file lets them, so it still holds the options of the edition before.
void HandOverOptions(platform::Os& os, const Edition& edition, const std::string& game) {
    const std::string shared = game + kSharedConfigFile;
    const std::string script = ReadSetting(os, section::kRussian, std::string(edition.scriptKey));
    struct Key {
        const char* name;
        std::string value;
    };
    // The game reads these as Windows paths, on every system.
    const Key keys[] = {
        {"Alternate_Script_Location", "..\\" + script + "\\"},
        {"Options_File_Name", ReadSetting(os, section::kLastOptions, std::string(edition.optionsNameKey))},
        {"Options_File_Path", ReadSetting(os, section::kLastOptions, std::string(edition.optionsPathKey))},
    };
    std::vector<std::string> before;
    for (const Key& key : keys) before.push_back(ReadIniValue(os, shared, kSharedConfigSection, key.name));
    size_t written = 0;
    try {
        for (; written < std::size(keys); ++written)
            WriteIniValue(os, shared, kSharedConfigSection, keys[written].name, keys[written].value);
    } catch (const Error&) {
        for (size_t i = 0; i < written; ++i) {
            try {
                WriteIniValue(os, shared, kSharedConfigSection, keys[i].name, before[i]);
            } catch (const Error&) {
            }
        }
        throw;
    }
}

}  // namespace

LaunchResult LaunchEdition(platform::Os& os, View& view, std::string_view code, const Offered& offered) {
    const auto index = EditionIndex(code);
    if (!index) return LaunchResult::kStopped;
    const Edition& edition = kEditions[*index];

    // Two launchers on one game folder take turns from here to the start, so
    // the second sees the edition the first started.
    std::string game = GameFolder(os);
    const auto turn = os.LockFolder(game, kLockWaitMs);
    if (turn.busy) {
        view.SetMessage(text::GameFolderBusy());
        return LaunchResult::kStopped;
    }
    // A running edition would go on with whatever data is "Data" at its next
    // file access: its saves would land in another edition's data.
    if (const std::string running = RunningEdition(os, game); !running.empty()) {
        view.SetMessage(text::GameRunning(os.ToUtf8(running)));
        return LaunchResult::kStopped;
    }
    // The edition would start in another working folder, or not at all, with
    // its data already moved: refused before anything moves.
    if (!os.WorkFolderFits(game)) {
        view.SetMessage(text::GameFolderTooLong(os.ToUtf8(game)));
        return LaunchResult::kStopped;
    }

    SwitchReport switched;
    if (!SwitchDataFolder(os, view, code, offered, &switched))
        return switched.refusedForRights ? LaunchResult::kAccessDenied : LaunchResult::kStopped;

    // Read again, as every setting is at each use: the launch goes by the file as it is now.
    game = GameFolder(os);
    if (edition.sharedConfig) {
        try {
            HandOverOptions(os, edition, game);
        } catch (const Error&) {
            // The active data and the options in "Dru.ini" must belong to one
            // edition: the next parking takes those options as its data's own.
            if (const PutBackResult back = PutBackDataFolder(os, switched); !back.status)
                view.SetMessage(text::RenameFailed(os.ToUtf8(back.folder), false, back.status.reason));
            throw;
        }
        game = GameFolder(os);
    }

    // The full path: a bare name could be found by the shell outside the game folder.
    const std::string program = game + std::string(edition.executable);
    if (const platform::Status started = os.StartProgram(program, game); !started) {
        view.SetMessage(text::StartFailed(os.ToUtf8(program), started.reason));
        return LaunchResult::kStopped;
    }
    view.RequestQuit();
    return LaunchResult::kStarted;
}

}  // namespace qs
