#include "settings_snapshot.h"

#include <algorithm>

#include "ini_value.h"
#include "settings.h"
#include "text.h"

namespace qs {

SettingsSnapshot::SettingsSnapshot(platform::IniFiles& files) : files_(files), path_(SettingsPath(files)) { Reread(); }

void SettingsSnapshot::Reread() { file_ = files_.ReadIniFile(path_); }

platform::IniFiles::IniSection* SettingsSnapshot::Section(const std::string& name) {
    for (IniSection& section : file_.sections)
        if (platform::EqualsAsciiNoCase(section.name, name)) return &section;
    return nullptr;
}

std::pair<std::string, std::string>* SettingsSnapshot::Key(IniSection& section, const std::string& name) {
    for (auto& key : section.keys)
        if (platform::EqualsAsciiNoCase(key.first, name)) return &key;
    return nullptr;
}

std::string SettingsSnapshot::ReadIni(const std::string& path, const std::string& section, const std::string& key) {
    if (!IsSettings(path)) return files_.ReadIni(path, section, key);
    IniSection* s = Section(section);
    const auto* k = s ? Key(*s, key) : nullptr;
    return k ? k->second : std::string();
}

platform::IniFiles::IniContent SettingsSnapshot::ReadIniFile(const std::string& path) {
    return IsSettings(path) ? file_ : files_.ReadIniFile(path);
}

platform::IniFiles::IniKey SettingsSnapshot::FindIniKey(const std::string& path, const std::string& section,
                                                  const std::string& key) {
    if (!IsSettings(path)) return files_.FindIniKey(path, section, key);
    if (file_.missing) return IniKey::kNoFile;
    IniSection* s = Section(section);
    if (!s) return IniKey::kNoSection;
    return Key(*s, key) ? IniKey::kThere : IniKey::kNoKey;
}

platform::Status SettingsSnapshot::WriteIni(const std::string& path, const std::string& section,
                                            const std::string& key, const std::string& value) {
    const platform::Status written =
        IsSettings(path) && !writeThrough_ ? platform::Status{} : files_.WriteIni(path, section, key, value);
    if (!written || !IsSettings(path)) return written;
    // As the file now reads: an edit by hand since the snapshot stays unseen.
    file_.missing = false;
    IniSection* s = Section(section);
    if (!s) s = &file_.sections.emplace_back(IniSection{section, {}});
    if (auto* k = Key(*s, key))
        k->second = platform::IniValueAsRead(value);  // as a read of the file gives it back
    else
        s->keys.emplace_back(key, platform::IniValueAsRead(value));
    return written;
}

platform::Status SettingsSnapshot::RemoveIniKey(const std::string& path, const std::string& section,
                                                const std::string& key) {
    const platform::Status removed = files_.RemoveIniKey(path, section, key);
    if (!removed || !IsSettings(path)) return removed;
    const auto same = [](const std::string& a, const std::string& b) { return platform::EqualsAsciiNoCase(a, b); };
    if (key.empty()) {
        std::erase_if(file_.sections, [&](const IniSection& s) { return same(s.name, section); });
    } else if (IniSection* s = Section(section)) {
        std::erase_if(s->keys, [&](const auto& k) { return same(k.first, key); });
    }
    return removed;
}

platform::Status SettingsSnapshot::RemoveIniFile(const std::string& path) {
    const platform::Status removed = files_.RemoveIniFile(path);
    if (removed && IsSettings(path)) {
        file_ = IniContent{};
        file_.missing = true;
    }
    return removed;
}

}  // namespace qs
