#include "path_separator.h"
#include "settings.h"

#include "editions.h"
#include "error.h"
#include "options_record.h"
#include "settings_snapshot.h"
#include "texts.h"

namespace qs {

std::string SettingsPath(platform::Os& os) { return os.SettingsFolder() + kSettingsFileName; }

std::string ReadIniValue(platform::Os& os, const std::string& path, const std::string& section,
                         const std::string& key) {
    return os.ReadIni(path, section, key);
}

std::string OthersFolderOnTheWay(platform::Os& os, const std::string& path, std::string& folder) {
    folder = path;
    for (;;) {
        const size_t cut = folder.find_last_of("/\\", folder.size() > 1 ? folder.size() - 2 : 0);
        if (cut == std::string::npos) return {};
        folder.resize(cut + 1);
        if (os.FolderExists(folder)) return os.ForeignOwner(folder);
        if (cut == 0) return {};
    }
}

void WriteIniValue(platform::Os& os, const std::string& path, const std::string& section,
                   const std::string& key, const std::string& value) {
    // The one place a refused write becomes the error the player is shown.
    const auto refused = [&](const platform::Status& why) {
        return Error(text::UnableToWrite(os.ToUtf8(path), why.reason), why.accessDenied, os.ToUtf8(path));
    };
    // A line break would end the key early and start a line of its own.
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of(std::string("\r\n\0", 3)) != std::string::npos) throw refused({});
    // Root makes no file, nor a folder on the way to it, where another user lives.
    std::string folder;
    if (const std::string owner = OthersFolderOnTheWay(os, path, folder); !owner.empty())
        throw refused({.code = 1, .reason = text::OthersFolderAsRoot(os.ToUtf8(folder), owner), .accessDenied = true});
    if (const platform::Status written = os.WriteIni(path, section, key, value); !written) throw refused(written);
}

std::string ReadSetting(platform::Os& os, const std::string& section, const std::string& key) {
    return ReadIniValue(os, SettingsPath(os), section, key);
}

std::string GameFolder(platform::Os& os) {
    std::string game = ReadSetting(os, section::kPaths, kAppPathKey);
    if (game.empty() || game.back() == '\\' || game.back() == '/') return game;
    // The separator the value is written with: a Windows path read on Linux keeps its "\".
    game += game.find('\\') != std::string::npos ? '\\' : platform::kSeparator;
    return game;
}

void WriteSetting(platform::Os& os, const std::string& section, const std::string& key,
                  const std::string& value) {
    WriteIniValue(os, SettingsPath(os), section, key, value);
}

namespace {

void SeedKey(platform::Os& os, const char* section, std::string_view key, std::string_view value) {
    if (ReadSetting(os, section, std::string(key)).empty())
        WriteSetting(os, section, std::string(key), std::string(value));
}

}  // namespace

SeedReport SeedSettings(platform::Os& system) {
    SeedReport report;
    // One reading: a read refused halfway must not pass for an empty key.
    SettingsSnapshot settings(system);
    platform::Os& os = settings;
    if (const platform::Status& read = settings.ReadStatus(); !read) {
        report.unreadable = text::SettingsUnreadable(os.ToUtf8(SettingsPath(os)), read.reason);
        return report;
    }
    if (ReadSetting(os, section::kPaths, kAppPathKey).empty()) {
        std::string game = os.ReadRegistryString(kRegistryKey, kAppPathKey);
        if (game.empty()) {
            platform::Os::RegistryFind found = os.FindRegistryStringElsewhere(kRegistryKey, kAppPathKey);
            if (!found.value.empty()) report = {found.place, found.proton, {}};
            game = std::move(found.value);
        }
        // Written even when empty, so the key is there for the player to fill in.
        WriteSetting(os, section::kPaths, kAppPathKey, game);
    }
    os.UseWine(ReadSetting(os, section::kPaths, kWineKey));
    for (const Edition& e : kEditions) SeedKey(os, section::kDataFolders, e.code, e.parkedFolder);
    for (const Edition& e : kEditions)
        if (e.sharedConfig) SeedKey(os, section::kRussian, e.scriptKey, e.scriptDefault);
    for (const Edition& e : kEditions) {
        if (!e.sharedConfig) continue;
        SeedKey(os, section::kLastOptions, e.optionsNameKey, e.optionsNameDefault);
        SeedKey(os, section::kLastOptions, e.optionsPathKey, e.optionsPathDefault);
    }
    SeedKeptOptions(os);
    return report;
}

}  // namespace qs
