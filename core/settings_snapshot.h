#pragma once
#include <string>
#include <vector>

#include "ini_files.h"

namespace qs {

// The launcher's settings file read in one go, for one click or one tick:
// every read of the file is answered from what was read, so that a hand
// edit meanwhile can't give one launch two views of it. Everything else,
// and every write, goes to the system; a write done (or removal) also
// changes what is read from then on. Other INI files are read as always.
//
// The system's INI files as one view sees them: a ForwardingOs given it
// hands core an Os that reads through it (forwarding_os.h).
class SettingsSnapshot final : public platform::IniFiles {
public:
    explicit SettingsSnapshot(platform::IniFiles& files);

    // Reads the file again: a new view, taken where the launch may start to rely on it.
    void Reread();
    // Why the last reading failed; done for a file read whole or not there.
    // A file that could not be read holds nothing to go by: no value is
    // taken for empty then.
    const platform::Status& ReadStatus() const { return file_.status; }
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
    platform::Status RemoveIniFile(const std::string& path) override;
    std::string SettingsFolder() override { return files_.SettingsFolder(); }

private:
    bool IsSettings(const std::string& path) const { return path == path_; }
    IniSection* Section(const std::string& name);
    std::pair<std::string, std::string>* Key(IniSection& section, const std::string& name);

    platform::IniFiles& files_;
    std::string path_;
    IniContent file_;
    bool writeThrough_ = true;
};

}  // namespace qs
