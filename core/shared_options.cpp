#include "shared_options.h"

#include <iterator>
#include <memory>
#include <optional>

#include "error.h"
#include "settings.h"

namespace qs {
namespace {

constexpr const char* kOptionsKeys[] = {"Options_File_Name", "Options_File_Path"};

std::string OptionsHolder(platform::Os& os) { return ReadSetting(os, section::kLastOptions, kOptionsHolderKey); }

// A write as a step's outcome: the system's reason for a refusal as its
// reason; the launch words the rest ("Unable to write to ...").
platform::Status Written(const std::function<void()>& write) {
    try {
        write();
        return {};
    } catch (const Error& error) {
        return {1, error.Reason(), error.AccessDenied()};
    }
}

}  // namespace

void KeepOptionsOf(platform::Os& os, const Edition& edition, const std::string& game) {
    if (!edition.sharedConfig) return;
    const std::string holder = OptionsHolder(os);
    // Left by a launch that did not finish: the file may hold another edition's options.
    if (!holder.empty() && holder != edition.code) return;
    const std::string shared = game + kSharedConfigFile;
    // A missing or unreadable file, or an emptied key, says nothing of the
    // player's options: the remembered ones stay rather than being lost.
    const std::string_view settingKeys[] = {edition.optionsNameKey, edition.optionsPathKey};
    for (size_t i = 0; i < std::size(kOptionsKeys); ++i) {
        const std::string value = ReadIniValue(os, shared, kSharedConfigSection, kOptionsKeys[i]);
        if (!value.empty()) WriteSetting(os, section::kLastOptions, std::string(settingKeys[i]), value);
    }
}

namespace {

// One key as it was before a step set it, to be put back exactly so.
struct KeyBefore {
    platform::Os::IniKey state;
    std::string value;
};

// Puts the key back as it was (a key, section or file that was not there
// removed); what is already so is left untouched, so that a write that
// never happened costs nothing to take back. The value put back was read
// from the file: it holds nothing a write refuses.
platform::Status PutBack(platform::Os& os, const std::string& path, const std::string& section,
                         const std::string& key, const KeyBefore& before) {
    using IniKey = platform::Os::IniKey;
    const IniKey now = os.FindIniKey(path, section, key);
    switch (before.state) {
        case IniKey::kNoFile:
            return now == IniKey::kNoFile ? platform::Status{} : os.RemoveFile(path);
        case IniKey::kNoSection:
            return now == IniKey::kNoFile || now == IniKey::kNoSection ? platform::Status{}
                                                                        : os.RemoveIniKey(path, section, "");
        case IniKey::kNoKey:
            return now != IniKey::kThere ? platform::Status{} : os.RemoveIniKey(path, section, key);
        case IniKey::kThere:
            if (now == IniKey::kThere && ReadIniValue(os, path, section, key) == before.value) return {};
            return os.WriteIni(path, section, key, before.value);
    }
    return {};
}

// The step that sets one key, its take-back putting it back as it was just
// before: read as the step starts, since an earlier step may set it too.
Step KeyStep(platform::Os& os, const std::string& path, const std::string& section, const std::string& key,
             const std::string& value) {
    auto before = std::make_shared<std::optional<KeyBefore>>();
    return {.target = path,
            .file = true,
            .run = [&os, path, section, key, value, before] {
                const platform::Os::IniKey state = os.FindIniKey(path, section, key);
                *before = KeyBefore{state, state == platform::Os::IniKey::kThere ? ReadIniValue(os, path, section, key)
                                                                                 : std::string()};
                return Written([&] { WriteIniValue(os, path, section, key, value); });
            },
            .undo = [&os, path, section, key, before] {
                return *before ? PutBack(os, path, section, key, **before) : platform::Status{};
            },
            .told = nullptr};
}

// The record naming the edition, once its options are in "Dru.ini". Refused,
// it still says kNobodysOptions, which is true: no reason to take back a
// launch that is otherwise done.
Step RecordStep(platform::Os& os, const std::string& holder) {
    Step step = KeyStep(os, SettingsPath(os), section::kLastOptions, kOptionsHolderKey, holder);
    step.run = [&os, run = std::move(step.run)] {
        (void)run();
        return platform::Status{};
    };
    return step;
}

}  // namespace

// Refused, the record would go on naming whoever it names while the launch
// changes "Dru.ini" or the folders under it: the launch stops here.
Step ForgetOptionsHolder(platform::Os& os) {
    return KeyStep(os, SettingsPath(os), section::kLastOptions, kOptionsHolderKey, kNobodysOptions);
}

std::vector<Step> HandOverOptions(platform::Os& os, const Edition& edition, const std::string& game) {
    if (!edition.sharedConfig) return {};
    const std::string shared = game + kSharedConfigFile;
    const std::string script = ReadSetting(os, section::kRussian, std::string(edition.scriptKey));
    // The game reads these as Windows paths, on every system.
    const std::pair<const char*, std::string> keys[] = {
        {"Alternate_Script_Location", "..\\" + script + "\\"},
        {kOptionsKeys[0], ReadSetting(os, section::kLastOptions, std::string(edition.optionsNameKey))},
        {kOptionsKeys[1], ReadSetting(os, section::kLastOptions, std::string(edition.optionsPathKey))},
    };
    std::vector<Step> steps;
    for (const auto& [key, value] : keys) steps.push_back(KeyStep(os, shared, kSharedConfigSection, key, value));
    // Its take-back comes first: while the keys go back the file is nobody's again.
    steps.push_back(RecordStep(os, std::string(edition.code)));
    return steps;
}

}  // namespace qs
