#include "launch.h"

#include "data_switch.h"
#include "settings.h"
#include "texts.h"

namespace qs {

LaunchResult LaunchEdition(platform::Os& os, View& view, std::string_view code, const Offered& offered) {
    const auto index = EditionIndex(code);
    if (!index || !SwitchDataFolder(os, view, code, offered)) return LaunchResult::kStopped;
    const Edition& edition = kEditions[*index];

    std::string game = ReadSetting(os, section::kPaths, kAppPathKey);
    if (edition.sharedConfig) {
        const std::string shared = game + kSharedConfigFile;
        const std::string script = ReadSetting(os, section::kRussian, std::string(edition.scriptKey));
        // The game reads these as Windows paths, on every system.
        WriteIniValue(os, shared, kSharedConfigSection, "Alternate_Script_Location", "..\\" + script + "\\");
        WriteIniValue(os, shared, kSharedConfigSection, "Options_File_Name",
                      ReadSetting(os, section::kLastOptions, std::string(edition.optionsNameKey)));
        WriteIniValue(os, shared, kSharedConfigSection, "Options_File_Path",
                      ReadSetting(os, section::kLastOptions, std::string(edition.optionsPathKey)));
        game = ReadSetting(os, section::kPaths, kAppPathKey);
    }

    // The full path: a bare name could be found by the shell outside the game folder.
    const std::string program = game + std::string(edition.executable);
    if (!os.StartProgram(program, game)) {
        view.SetMessage(text::StartFailed(os.ToUtf8(program)));
        return LaunchResult::kStopped;
    }
    view.RequestQuit();
    return LaunchResult::kStarted;
}

}  // namespace qs
