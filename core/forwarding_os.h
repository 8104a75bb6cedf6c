#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "os.h"

namespace qs {

// An Os that hands every operation to another: the base of a view of the
// system that changes a few operations (a log of a launch's changes) and
// lets the rest through as they are. Given INI files of their own (a
// reading of the settings), it hands the INI operations to those instead.
class ForwardingOs : public platform::Os {
public:
    explicit ForwardingOs(platform::Os& os) : ForwardingOs(os, os) {}
    ForwardingOs(platform::Os& os, platform::IniFiles& ini) : os_(os), ini_(ini) {}

    std::string SettingsFolder() override { return ini_.SettingsFolder(); }
    std::string ReadIni(const std::string& p, const std::string& s, const std::string& k) override {
        return ini_.ReadIni(p, s, k);
    }
    platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                              const std::string& v) override {
        return ini_.WriteIni(p, s, k, v);
    }
    IniContent ReadIniFile(const std::string& p) override { return ini_.ReadIniFile(p); }
    IniKey FindIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return ini_.FindIniKey(p, s, k);
    }
    platform::Status RemoveIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return ini_.RemoveIniKey(p, s, k);
    }
    platform::Status RemoveIniFile(const std::string& p) override { return ini_.RemoveIniFile(p); }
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
    platform::Status RemoveFile(const std::string& p) override { return os_.RemoveFile(p); }
    platform::Status RemoveLink(const std::string& p) override { return os_.RemoveLink(p); }
    bool WorkFolderFits(const std::string& f) override { return os_.WorkFolderFits(f); }
    bool ProgramPathFits(const std::string& program) override { return os_.ProgramPathFits(program); }
    platform::Status StartProgram(const std::string& program, const std::string& work) override {
        return os_.StartProgram(program, work);
    }
    void CallWhileWaiting(std::function<void()> whileWaiting) override {
        os_.CallWhileWaiting(std::move(whileWaiting));
    }
    FolderTurn LockFolder(const std::string& folder, int waitMs) override { return os_.LockFolder(folder, waitMs); }
    PlantedLink LinkOfAnother(const std::string& p) override { return os_.LinkOfAnother(p); }
    bool ProgramIsDamaged(const std::string& program) override { return os_.ProgramIsDamaged(program); }
    std::string RunningProgram(const std::vector<std::string>& programs) override {
        return os_.RunningProgram(programs);
    }
    FolderUser ProcessInGameFolder(const std::string& f) override { return os_.ProcessInGameFolder(f); }
    platform::Status MoveToTrash(const std::string& p) override { return os_.MoveToTrash(p); }
    std::vector<std::string> PreferredLanguages() override { return os_.PreferredLanguages(); }
    void UseLanguage(platform::Language language) override { os_.UseLanguage(language); }
    std::string RegistryPlace() override { return os_.RegistryPlace(); }
    std::string ToUtf8(const std::string& ansi) override { return os_.ToUtf8(ansi); }
    platform::WineHost* Wine() override { return os_.Wine(); }
    std::string LogFile() override { return os_.LogFile(); }
    platform::Status AppendLog(const std::string& lines) override { return os_.AppendLog(lines); }
    bool GameControllerAttached() override { return os_.GameControllerAttached(); }

protected:
    platform::Os& os_;
    platform::IniFiles& ini_;
};

}  // namespace qs
