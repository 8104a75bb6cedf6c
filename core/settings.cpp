#include "path_separator.h"
#include "settings.h"

#include "editions.h"
#include "error.h"
#include "forwarding_os.h"
#include "options_record.h"
#include "settings_snapshot.h"
#include "texts.h"

namespace qs {

std::string SettingsPath(platform::IniFiles& os) { return os.SettingsFolder() + kSettingsFileName; }

std::string ReadIniValue(platform::Os& os, const std::string& path, const std::string& section,
                         const std::string& key) {
    return os.ReadIni(path, section, key);
}

std::string OthersFolderOnTheWay(platform::Os& os, const std::string& path, std::string& folder) {
    folder = path;
    platform::WineHost* const host = os.Wine();
    if (!host) return {};  // no other users' folders to meet
    for (;;) {
        const size_t cut = folder.find_last_of("/\\", folder.size() > 1 ? folder.size() - 2 : 0);
        if (cut == std::string::npos) return {};
        folder.resize(cut + 1);
        if (os.FolderExists(folder)) return host->ForeignOwner(folder);
        if (cut == 0) return {};
    }
}

Error WriteRefusal(platform::Os& os, const std::string& path, const platform::Status& why) {
    return Error(text::UnableToWrite(os.ToUtf8(path), why.reason), why, os.ToUtf8(path));
}

void WriteIniValue(platform::Os& os, const std::string& path, const std::string& section,
                   const std::string& key, const std::string& value) {
    // A line break would end the key early and start a line of its own.
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            throw WriteRefusal(os, path, {.code = 1, .reason = {}});
    // Root makes no file, nor a folder on the way to it, where another user lives.
    std::string folder;
    if (const std::string owner = OthersFolderOnTheWay(os, path, folder); !owner.empty()) {
        const std::string why = text::OthersFolderAsRoot(os.ToUtf8(folder), owner);
        throw WriteRefusal(os, path, {.code = 1, .reason = why, .accessDenied = true});
    }
    if (const platform::Status written = os.WriteIni(path, section, key, value); !written)
        throw WriteRefusal(os, path, written);
}

std::string ReadSetting(platform::Os& os, const std::string& section, const std::string& key) {
    return ReadIniValue(os, SettingsPath(os), section, key);
}

std::string GameFolder(platform::Os& os) {
    std::string game = ReadSetting(os, section::kPaths, kAppPathKey);
    return platform::WithClosingSeparator(game);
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

namespace {

// The game folder as a first start finds it: the registry, then (Linux) the
// game managers' prefixes; a value that does not hold the game counts only
// where nothing was remembered. "" when none is found.
std::string SearchGame(platform::Os& os, SeedReport& report, bool mustHold) {
    const auto usable = [&](const std::string& value) {
        return !value.empty() && (!mustHold || HoldsGame(os, platform::WithClosingSeparator(value)));
    };
    if (const std::string place = os.RegistryPlace(); !place.empty()) report.searched.push_back(place);
    std::string game = os.ReadRegistryString(kRegistryKey, kAppPathKey);
    if (usable(game)) return game;
    // Without Wine there are no other prefixes to look in.
    platform::WineHost* const host = os.Wine();
    if (!host) return mustHold ? std::string() : game;
    platform::WineHost::RegistryFind found = host->FindRegistryStringElsewhere(kRegistryKey, kAppPathKey);
    report.managersHadNone = found.searched.empty();
    report.searched.insert(report.searched.end(), found.searched.begin(), found.searched.end());
    if (!usable(found.value)) return mustHold ? std::string() : game;
    report.prefix = found.place;
    report.proton = found.proton;
    return std::move(found.value);
}

}  // namespace

bool HoldsGame(platform::Os& os, const std::string& folder) {
    if (folder.empty()) return false;
    for (const Edition& e : kEditions)
        if (os.FileExists(folder + std::string(e.executable))) return true;
    return false;
}

SeedReport SeedSettings(platform::Os& system) {
    SeedReport report;
    // One reading: a read refused halfway must not pass for an empty key.
    SettingsSnapshot settings(system);
    ForwardingOs os(system, settings);
    if (const platform::Status& read = settings.ReadStatus(); !read) {
        report.unreadable = text::SettingsUnreadable(os.ToUtf8(SettingsPath(os)), read.reason);
        return report;
    }
    if (const std::string remembered = ReadSetting(os, section::kPaths, kAppPathKey); remembered.empty()) {
        // Written even when empty, so the key is there for the player to fill in.
        WriteSetting(os, section::kPaths, kAppPathKey, SearchGame(os, report, false));
    } else if (!HoldsGame(os, GameFolder(os))) {
        // The game moved (to a prefix the launcher searches, say): looked for
        // as at a first start; the player's folder stays when it is nowhere.
        if (const std::string game = SearchGame(os, report, true); !game.empty() && game != remembered) {
            WriteSetting(os, section::kPaths, kAppPathKey, game);
            report.movedFrom = remembered;
        }
    }
    if (platform::WineHost* const host = os.Wine()) host->UseWine(ReadSetting(os, section::kPaths, kWineKey));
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
