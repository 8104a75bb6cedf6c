#include "shared_options.h"

#include <iterator>

#include "error.h"
#include "settings.h"

namespace qs {
namespace {

constexpr const char* kOptionsKeys[] = {"Options_File_Name", "Options_File_Path"};

std::string OptionsHolder(platform::Os& os) { return ReadSetting(os, section::kLastOptions, kOptionsHolderKey); }

// A write as an undo step's outcome: the refusal's text as its reason.
platform::Status Written(const std::function<void()>& write) {
    try {
        write();
        return {};
    } catch (const Error& error) {
        return {1, error.what(), error.AccessDenied()};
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

void ForgetOptionsHolder(platform::Os& os, UndoList& undo) {
    const std::string holder = OptionsHolder(os);
    if (holder == kNobodysOptions) return;
    // A settings file that takes no write keeps no record: the launch goes on
    // as it did before there was one, rather than refusing one that needs none.
    if (!Written([&] { WriteSetting(os, section::kLastOptions, kOptionsHolderKey, kNobodysOptions); })) return;
    // An empty record can't be written back as missing; "Dru.ini" then holds
    // whatever it held, which is what a missing record trusts it to.
    undo.push_back({SettingsPath(os),
                    [&os, holder] {
                        return Written([&] { WriteSetting(os, section::kLastOptions, kOptionsHolderKey, holder); });
                    },
                    true});
}

void HandOverOptions(platform::Os& os, const Edition& edition, const std::string& game, UndoList& undo) {
    if (!edition.sharedConfig) return;
    const std::string shared = game + kSharedConfigFile;
    // Before the file changes: a launch stopped in the middle leaves it nobody's.
    ForgetOptionsHolder(os, undo);
    const std::string script = ReadSetting(os, section::kRussian, std::string(edition.scriptKey));
    struct Key {
        const char* name;
        std::string value;
    };
    // The game reads these as Windows paths, on every system.
    const Key keys[] = {
        {"Alternate_Script_Location", "..\\" + script + "\\"},
        {kOptionsKeys[0], ReadSetting(os, section::kLastOptions, std::string(edition.optionsNameKey))},
        {kOptionsKeys[1], ReadSetting(os, section::kLastOptions, std::string(edition.optionsPathKey))},
    };
    for (const Key& key : keys) {
        std::string before = ReadIniValue(os, shared, kSharedConfigSection, key.name);
        WriteIniValue(os, shared, kSharedConfigSection, key.name, key.value);
        undo.push_back({shared, [&os, shared, name = key.name, before = std::move(before)] {
                            return Written([&] { WriteIniValue(os, shared, kSharedConfigSection, name, before); });
                        }});
    }
    if (!Written([&] { WriteSetting(os, section::kLastOptions, kOptionsHolderKey, std::string(edition.code)); }))
        return;
    // Taken back first: while the keys go back the file is nobody's again.
    undo.push_back({SettingsPath(os), [&os] {
                        return Written(
                            [&] { WriteSetting(os, section::kLastOptions, kOptionsHolderKey, kNobodysOptions); });
                    }});
}

}  // namespace qs
