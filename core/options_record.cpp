#include "options_record.h"

#include "editions.h"
#include "settings.h"
#include "shared_options.h"

namespace qs {
namespace {

std::string FileIn(const std::string& game) { return game + kRecordFileName; }

bool Present(platform::Os& os, const std::string& file) {
    return os.FindIniKey(file, kRecordSection, kOptionsHolderKey) != platform::Os::IniKey::kNoFile;
}

// Refused because the folder takes no new file: no rights there, or a
// read-only file system (EROFS; ERROR_WRITE_PROTECT).
bool ReadOnlyRefusal(const platform::Status& why) {
#ifdef _WIN32
    constexpr int kReadOnly = 19;
#else
    constexpr int kReadOnly = 30;
#endif
    return why.accessDenied || why.code == kReadOnly;
}

}  // namespace

std::string RecordPath(platform::Os& os, const std::string& game) {
    const std::string file = FileIn(game);
    return Present(os, file) ? file : SettingsPath(os);
}

platform::Status OpenRecord(platform::Os& os, const std::string& game) {
    const std::string file = FileIn(game);
    if (platform::Os::IniContent read = os.ReadIniFile(file); !read.missing && !read.status)
        return std::move(read.status);
    if (!Present(os, file)) {
        // The record this launcher kept in its settings is the best there is.
        const std::string holder = ReadSetting(os, section::kLastOptions, kOptionsHolderKey);
        if (const platform::Status made = os.WriteIni(file, kRecordSection, kOptionsHolderKey, holder); !made) {
            if (ReadOnlyRefusal(made) && !Present(os, file)) return {};
            throw WriteRefusal(os, file, made);
        }
    }
    for (const Edition& e : kEditions) {
        if (!e.sharedConfig) continue;
        for (const std::string_view k : {e.optionsNameKey, e.optionsPathKey}) {
            const std::string key(k);
            const std::string value = ReadSetting(os, section::kLastOptions, key);
            if (os.FindIniKey(SettingsPath(os), kKeptOptionsSection, key) != platform::Os::IniKey::kThere) continue;
            if (ReadSetting(os, kKeptOptionsSection, key) == value) continue;
            // Edited by hand since this launcher wrote it: the player's word.
            WriteIniValue(os, file, kRecordSection, key, value);
            WriteSetting(os, kKeptOptionsSection, key, value);
        }
    }
    return {};
}

void SeedKeptOptions(platform::Os& os) {
    for (const Edition& e : kEditions) {
        if (!e.sharedConfig) continue;
        for (const std::string_view k : {e.optionsNameKey, e.optionsPathKey}) {
            const std::string key(k);
            if (os.FindIniKey(SettingsPath(os), kKeptOptionsSection, key) != platform::Os::IniKey::kThere)
                WriteSetting(os, kKeptOptionsSection, key, ReadSetting(os, section::kLastOptions, key));
        }
    }
}

std::string ReadRecord(platform::Os& os, const std::string& game, const std::string& key) {
    const std::string file = FileIn(game);
    if (os.FindIniKey(file, kRecordSection, key) == platform::Os::IniKey::kThere)
        return ReadIniValue(os, file, kRecordSection, key);
    return ReadSetting(os, section::kLastOptions, key);
}

void KeepOption(platform::Os& os, const std::string& game, const std::string& key, const std::string& value) {
    const std::string path = RecordPath(os, game);
    WriteIniValue(os, path, kRecordSection, key, value);
    if (path == SettingsPath(os)) return;
    WriteSetting(os, section::kLastOptions, key, value);
    WriteSetting(os, kKeptOptionsSection, key, value);
}

}  // namespace qs
