#pragma once
#include <string>
#include <vector>

#include "os.h"

namespace qs {

// The launcher's settings file read in one go, for one click or one tick:
// every read of the file is answered from what was read, so that a hand
// edit meanwhile can't give one launch two views of it. Everything else,
// and every write, goes to the system; a write done (or removal) also
// changes what is read from then on. Other INI files are read as always.
//
// An Os itself, so that whatever core takes an Os for reads through it
// unchanged.
class SettingsSnapshot final : public platform::Os {
public:
    explicit SettingsSnapshot(platform::Os& os);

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
    platform::Status RemoveFile(const std::string& path) override;

    std::string SettingsFolder() override { return os_.SettingsFolder(); }
    std::string ReadRegistryString(const std::string& k, const std::string& v) override {
        return os_.ReadRegistryString(k, v);
    }
    bool FolderExists(const std::string& p) override { return os_.FolderExists(p); }
    bool IsLink(const std::string& p) override { return os_.IsLink(p); }
    bool FileExists(const std::string& p) override { return os_.FileExists(p); }
    bool SomethingAt(const std::string& p) override { return os_.SomethingAt(p); }
    std::string FolderIdentity(const std::string& p) override { return os_.FolderIdentity(p); }
    platform::Status Rename(const std::string& from, const std::string& to) override { return os_.Rename(from, to); }
    platform::Status SyncFolder(const std::string& p) override { return os_.SyncFolder(p); }
    platform::Status RemoveLink(const std::string& p) override { return os_.RemoveLink(p); }
    bool WorkFolderFits(const std::string& f) override { return os_.WorkFolderFits(f); }
    bool ProgramPathFits(const std::string& program) override { return os_.ProgramPathFits(program); }
    platform::Status StartProgram(const std::string& program, const std::string& work) override {
        return os_.StartProgram(program, work);
    }
    FolderTurn LockFolder(const std::string& folder, int waitMs) override { return os_.LockFolder(folder, waitMs); }
    std::string ForeignOwner(const std::string& folder) override { return os_.ForeignOwner(folder); }
    PlantedLink LinkOfAnother(const std::string& p) override { return os_.LinkOfAnother(p); }
    FolderUser ProcessInGameFolder(const std::string& f) override { return os_.ProcessInGameFolder(f); }
    std::string MissingRunner(const std::string& program) override { return os_.MissingRunner(program); }
    std::string RunningProgram(const std::vector<std::string>& programs) override {
        return os_.RunningProgram(programs);
    }
    bool ProgramIsDamaged(const std::string& program) override { return os_.ProgramIsDamaged(program); }
    platform::Status CheckWine(const std::string& wine) override { return os_.CheckWine(wine); }
    bool RunsAsRoot() override { return os_.RunsAsRoot(); }
    platform::Status MoveToTrash(const std::string& p) override { return os_.MoveToTrash(p); }
    std::vector<std::string> PreferredLanguages() override { return os_.PreferredLanguages(); }
    void UseLanguage(platform::Language language) override { os_.UseLanguage(language); }
    std::string RegistryPlace() override { return os_.RegistryPlace(); }
    std::string ToUtf8(const std::string& ansi) override { return os_.ToUtf8(ansi); }
    RegistryFind FindRegistryStringElsewhere(const std::string& k, const std::string& v) override {
        return os_.FindRegistryStringElsewhere(k, v);
    }
    void UseWine(const std::string& wine) override { os_.UseWine(wine); }
    std::string ProtonPrefixWithoutWine(const std::string& program) override {
        return os_.ProtonPrefixWithoutWine(program);
    }
    WineUse WineFor(const std::string& program) override { return os_.WineFor(program); }
    std::string LogFile() override { return os_.LogFile(); }
    platform::Status AppendLog(const std::string& lines) override { return os_.AppendLog(lines); }
    bool GameControllerAttached() override { return os_.GameControllerAttached(); }

private:
    bool IsSettings(const std::string& path) const { return path == path_; }
    IniSection* Section(const std::string& name);
    std::pair<std::string, std::string>* Key(IniSection& section, const std::string& name);

    platform::Os& os_;
    std::string path_;
    IniContent file_;
    bool writeThrough_ = true;
};

}  // namespace qs
