#include "shared_options.h"

#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "error.h"
#include "options_record.h"
#include "settings.h"

namespace qs {
namespace {

constexpr const char* kOptionsKeys[] = {"Options_File_Name", "Options_File_Path"};

std::string OptionsHolder(platform::Os& os, const std::string& game) { return ReadRecord(os, game, kOptionsHolderKey); }

// A write as a step's outcome: the system's refusal; the launch words it
// ("Unable to write to ...").
platform::Status Written(const std::function<void()>& write) {
    try {
        write();
        return {};
    } catch (const Error& error) {
        return error.Why();
    }
}

}  // namespace

void KeepOptionsOf(platform::Os& os, const Edition& edition, const std::string& game) {
    if (!edition.sharedConfig) return;
    const std::string holder = OptionsHolder(os, game);
    // Left by a launch that did not finish: the file may hold another edition's options.
    if (!holder.empty() && holder != edition.code) return;
    const std::string shared = game + kSharedConfigFile;
    // A missing or unreadable file, or an emptied key, says nothing of the
    // player's options: the remembered ones stay rather than being lost.
    const std::string_view settingKeys[] = {edition.optionsNameKey, edition.optionsPathKey};
    for (size_t i = 0; i < std::size(kOptionsKeys); ++i) {
        const std::string value = ReadIniValue(os, shared, kSharedConfigSection, kOptionsKeys[i]);
        if (!value.empty()) KeepOption(os, game, std::string(settingKeys[i]), value);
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
            return now == IniKey::kNoFile ? platform::Status{} : os.RemoveIniFile(path);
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
class KeyStep final : public LaunchStep {
public:
    KeyStep(platform::Os& os, std::string path, std::string section, std::string key, std::string value)
        : os_(os), path_(std::move(path)), section_(std::move(section)), key_(std::move(key)), value_(std::move(value)) {}
    const std::string& Target() const override { return path_; }
    bool IsFile() const override { return true; }
    platform::Status Run() override {
        const platform::Os::IniKey state = os_.FindIniKey(path_, section_, key_);
        before_ = KeyBefore{state, state == platform::Os::IniKey::kThere ? ReadIniValue(os_, path_, section_, key_)
                                                                         : std::string()};
        return Written([&] { WriteIniValue(os_, path_, section_, key_, value_); });
    }
    platform::Status Undo() override { return before_ ? PutBack(os_, path_, section_, key_, *before_) : platform::Status{}; }

private:
    platform::Os& os_;
    const std::string path_, section_, key_, value_;
    std::optional<KeyBefore> before_;
};

// The record naming the edition, once its options are in "Dru.ini". Refused
// (a full disk), the launch is: nothing may claim a start whose record
// would go on saying nobody's, and lose the edition's options at its parking.
std::unique_ptr<LaunchStep> RecordStep(platform::Os& os, const std::string& game, const std::string& holder) {
    return std::make_unique<KeyStep>(os, RecordPath(os, game), kRecordSection, kOptionsHolderKey, holder);
}

}  // namespace

// Refused, the record would go on naming whoever it names while the launch
// changes "Dru.ini" or the folders under it: the launch stops here.
std::unique_ptr<LaunchStep> ForgetOptionsHolder(platform::Os& os, const std::string& game) {
    return std::make_unique<KeyStep>(os, RecordPath(os, game), kRecordSection, kOptionsHolderKey, kNobodysOptions);
}

Steps HandOverOptions(platform::Os& os, const Edition& edition, const std::string& game) {
    if (!edition.sharedConfig) return {};
    const std::string shared = game + kSharedConfigFile;
    const std::string script = ReadSetting(os, section::kRussian, std::string(edition.scriptKey));
    // The game reads these as Windows paths, on every system.
    const std::pair<const char*, std::string> keys[] = {
        {"Alternate_Script_Location", "..\\" + script + "\\"},
        {kOptionsKeys[0], ReadRecord(os, game, std::string(edition.optionsNameKey))},
        {kOptionsKeys[1], ReadRecord(os, game, std::string(edition.optionsPathKey))},
    };
    Steps steps;
    for (const auto& [key, value] : keys)
        steps.push_back(std::make_unique<KeyStep>(os, shared, kSharedConfigSection, key, value));
    // Its take-back comes first: while the keys go back the file is nobody's again.
    steps.push_back(RecordStep(os, game, std::string(edition.code)));
    return steps;
}

}  // namespace qs
