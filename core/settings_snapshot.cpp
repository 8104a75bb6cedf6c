#include "settings_snapshot.h"

#include <algorithm>

#include "settings.h"
#include "text.h"

namespace qs {
namespace {

// A value just written as a read of the file gives it back.
std::string AsRead(std::string_view value) {
    constexpr std::string_view kBlanks = " \t\v\f\x1A";
    const size_t first = value.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    value = value.substr(first, value.find_last_not_of(kBlanks) + 1 - first);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, 2047));
}

platform::Os::IniSection* SectionIn(platform::Os::IniContent& file, const std::string& name) {
    for (auto& section : file.sections)
        if (platform::EqualsAsciiNoCase(section.name, name)) return &section;
    return nullptr;
}

std::pair<std::string, std::string>* KeyIn(platform::Os::IniSection& section, const std::string& name) {
    for (auto& key : section.keys)
        if (platform::EqualsAsciiNoCase(key.first, name)) return &key;
    return nullptr;
}

}  // namespace

SettingsSnapshot::SettingsSnapshot(platform::Os& os) : ForwardingOs(os), path_(SettingsPath(os)) { Reread(); }

SettingsSnapshot::SettingsSnapshot(platform::Os& os, KeptSettings& kept)
    : ForwardingOs(os), path_(kept.path_.empty() ? kept.path_ = SettingsPath(os) : kept.path_) {
    // Stamped before the reading: a change in between shows at the next look.
    std::string stamp = os_.FileStamp(path_);
    if (!stamp.empty() && stamp == kept.stamp_ && kept.file_) {
        file_ = kept.file_;
        return;
    }
    Reread();
    // A reading that failed is no reading to keep: the next one tries again.
    const bool keep = !stamp.empty() && file_->status && !file_->missing;
    kept.stamp_ = keep ? std::move(stamp) : std::string();
    kept.file_ = keep ? file_ : nullptr;
}

void SettingsSnapshot::Reread() { file_ = std::make_shared<IniContent>(os_.ReadIniFile(path_)); }

platform::Os::IniContent& SettingsSnapshot::Changed() {
    // The kept reading stays as the file was read: a write changes the file's stamp.
    if (file_.use_count() > 1) file_ = std::make_shared<IniContent>(*file_);
    return *file_;
}

std::string SettingsSnapshot::ReadIni(const std::string& path, const std::string& section, const std::string& key) {
    if (!IsSettings(path)) return os_.ReadIni(path, section, key);
    IniSection* s = SectionIn(*file_, section);
    const auto* k = s ? KeyIn(*s, key) : nullptr;
    return k ? k->second : std::string();
}

platform::Os::IniContent SettingsSnapshot::ReadIniFile(const std::string& path) {
    return IsSettings(path) ? *file_ : os_.ReadIniFile(path);
}

platform::Os::IniKey SettingsSnapshot::FindIniKey(const std::string& path, const std::string& section,
                                                  const std::string& key) {
    if (!IsSettings(path)) return os_.FindIniKey(path, section, key);
    if (file_->missing) return IniKey::kNoFile;
    IniSection* s = SectionIn(*file_, section);
    if (!s) return IniKey::kNoSection;
    return KeyIn(*s, key) ? IniKey::kThere : IniKey::kNoKey;
}

platform::Status SettingsSnapshot::WriteIni(const std::string& path, const std::string& section,
                                            const std::string& key, const std::string& value) {
    const platform::Status written =
        IsSettings(path) && !writeThrough_ ? platform::Status{} : os_.WriteIni(path, section, key, value);
    if (!written || !IsSettings(path)) return written;
    // As the file now reads: an edit by hand since the snapshot stays unseen.
    IniContent& file = Changed();
    file.missing = false;
    IniSection* s = SectionIn(file, section);
    if (!s) s = &file.sections.emplace_back(IniSection{section, {}});
    if (auto* k = KeyIn(*s, key))
        k->second = AsRead(value);
    else
        s->keys.emplace_back(key, AsRead(value));
    return written;
}

platform::Status SettingsSnapshot::RemoveIniKey(const std::string& path, const std::string& section,
                                                const std::string& key) {
    const platform::Status removed = os_.RemoveIniKey(path, section, key);
    if (!removed || !IsSettings(path)) return removed;
    const auto same = [](const std::string& a, const std::string& b) { return platform::EqualsAsciiNoCase(a, b); };
    IniContent& file = Changed();
    if (key.empty()) {
        std::erase_if(file.sections, [&](const IniSection& s) { return same(s.name, section); });
    } else if (IniSection* s = SectionIn(file, section)) {
        std::erase_if(s->keys, [&](const auto& k) { return same(k.first, key); });
    }
    return removed;
}

platform::Status SettingsSnapshot::RemoveFile(const std::string& path) {
    const platform::Status removed = os_.RemoveFile(path);
    if (removed && IsSettings(path)) {
        auto gone = std::make_shared<IniContent>();
        gone->missing = true;
        file_ = std::move(gone);
    }
    return removed;
}

}  // namespace qs
