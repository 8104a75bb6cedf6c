#pragma once
#include <string>
#include <vector>

#include "os.h"

namespace qs {

// An Os that hands every operation to another: the base of a view of the
// system that changes a few operations (a reading of the settings, a log of
// a launch's changes) and lets the rest through as they are.
class ForwardingOs : public platform::Os {
public:
    explicit ForwardingOs(platform::Os& os) : os_(os) {}

    std::string SettingsFolder() override { return os_.SettingsFolder(); }
    std::string ReadIni(const std::string& p, const std::string& s, const std::string& k) override {
        return os_.ReadIni(p, s, k);
    }
    platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                              const std::string& v) override {
        return os_.WriteIni(p, s, k, v);
    }
    IniContent ReadIniFile(const std::string& p) override { return os_.ReadIniFile(p); }
    IniKey FindIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return os_.FindIniKey(p, s, k);
    }
    platform::Status RemoveIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return os_.RemoveIniKey(p, s, k);
    }
    std::string ReadRegistryString(const std::string& k, const std::string& v) override {
        return os_.ReadRegistryString(k, v);
    }
    bool FolderExists(const std::string& p) override { return os_.FolderExists(p); }
    bool IsLink(const std::string& p) override { return os_.IsLink(p); }
    bool FileExists(const std::string& p) override { return os_.FileExists(p); }
    bool SomethingAt(const std::string& p) override { return os_.SomethingAt(p); }
    std::string FolderIdentity(const std::string& p) override { return os_.FolderIdentity(p); }
    std::string FileStamp(const std::string& p) override { return os_.FileStamp(p); }
    platform::Status Rename(const std::string& from, const std::string& to) override { return os_.Rename(from, to); }
    platform::Status SyncFolder(const std::string& p) override { return os_.SyncFolder(p); }
    platform::Status RemoveFile(const std::string& p) override { return os_.RemoveFile(p); }
    platform::Status RemoveLink(const std::string& p) override { return os_.RemoveLink(p); }
    bool WorkFolderFits(const std::string& f) override { return os_.WorkFolderFits(f); }
    bool ProgramPathFits(const std::string& program) override { return os_.ProgramPathFits(program); }
    platform::Status StartProgram(const std::string& program, const std::string& work) override {
        return os_.StartProgram(program, work);
    }
    FolderTurn LockFolder(const std::string& folder, int waitMs) override { return os_.LockFolder(folder, waitMs); }
    std::string ForeignOwner(const std::string& folder) override { return os_.ForeignOwner(folder); }
    PlantedLink LinkOfAnother(const std::string& p) override { return os_.LinkOfAnother(p); }
    std::string MissingRunner(const std::string& program) override { return os_.MissingRunner(program); }
    bool ProgramIsDamaged(const std::string& program) override { return os_.ProgramIsDamaged(program); }
    bool RunsAsRoot() override { return os_.RunsAsRoot(); }
    std::string RunningProgram(const std::vector<std::string>& programs) override {
        return os_.RunningProgram(programs);
    }
    FolderUser ProcessInGameFolder(const std::string& f) override { return os_.ProcessInGameFolder(f); }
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
    platform::Status CheckWine(const std::string& wine) override { return os_.CheckWine(wine); }
    std::string LogFile() override { return os_.LogFile(); }
    platform::Status AppendLog(const std::string& lines) override { return os_.AppendLog(lines); }
    bool GameControllerAttached() override { return os_.GameControllerAttached(); }

protected:
    platform::Os& os_;
};

}  // namespace qs
