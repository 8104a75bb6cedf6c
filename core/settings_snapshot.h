#pragma once
#include <memory>
#include <string>
#include <vector>

#include "forwarding_os.h"
#include "os.h"

namespace qs {

class SettingsSnapshot;

// A reading of the settings file kept from one snapshot to the next (the
// timer's ticks) while the file's stamp (Os::FileStamp) stays the same:
// ten times a second, the file is then looked at, not read and parsed.
class KeptSettings {
    friend class SettingsSnapshot;
    std::string path_;  // the file's path: its folder is decided once per run
    std::string stamp_;
    std::shared_ptr<platform::Os::IniContent> file_;  // never changed while kept
};

// The launcher's settings file read in one go, for one click or one tick:
// every read of the file is answered from what was read, so that a hand
// edit meanwhile can't give one launch two views of it. Everything else,
// and every write, goes to the system; a write done (or removal) also
// changes what is read from then on. Other INI files are read as always.
//
// An Os itself, so that whatever core takes an Os for reads through it
// unchanged.
class SettingsSnapshot final : public ForwardingOs {
public:
    explicit SettingsSnapshot(platform::Os& os);
    // The reading kept there while the file has not changed since, else a
    // new one, kept there from now on.
    SettingsSnapshot(platform::Os& os, KeptSettings& kept);

    // Reads the file again: a new view, taken where the launch may start to rely on it.
    void Reread();
    // Why the last reading failed; done for a file read whole or not there.
    // A file that could not be read holds nothing to go by: no value is
    // taken for empty then.
    const platform::Status& ReadStatus() const { return file_->status; }
    // From now on, writes to the settings file change only this reading,
    // never the file: for a question that must leave it as it stands.
    void KeepWritesInReading() { writeThrough_ = false; }

    std::string ReadIni(const std::string& path, const std::string& section, const std::string& key) override;
    IniContent ReadIniFile(const std::string& path) override;
    platform::Status WriteIni(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value) override;
    IniKey FindIniKey(const std::string& path, const std::string& section, const std::string& key) override;
    platform::Status RemoveIniKey(const std::string& path, const std::string& section,
                                  const std::string& key) override;
    platform::Status RemoveFile(const std::string& path) override;

private:
    bool IsSettings(const std::string& path) const { return path == path_; }
    // The reading to change: no longer the one shared with a KeptSettings.
    IniContent& Changed();

    std::string path_;
    std::shared_ptr<IniContent> file_;  // shared with a KeptSettings until Changed
    bool writeThrough_ = true;
};

}  // namespace qs
