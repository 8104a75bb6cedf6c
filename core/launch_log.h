#pragma once
#include <string>
#include <string_view>

#include "os.h"

namespace qs {

// Appends one line to the launcher's log, the local time before it. A log
// that can't be written is no reason to stop anything: its refusal is dropped.
void LogLine(platform::Os& os, std::string_view line);

// The system as one launch sees it: every change the launch makes on disk
// (renames, INI keys written or removed, files removed, the trash) and the
// program it starts goes to the log, a line each, with how it went.
// Reads pass through unlogged.
class LaunchLog final : public platform::Os {
public:
    explicit LaunchLog(platform::Os& os) : os_(os) {}

    void Note(std::string_view line) { LogLine(os_, line); }

    // While set, what the launch does is taking back its own steps.
    void TakingBack(bool taking) { takingBack_ = taking; }

    platform::Status WriteIni(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value) override;
    platform::Status RemoveIniKey(const std::string& path, const std::string& section,
                                  const std::string& key) override;
    platform::Status Rename(const std::string& from, const std::string& to) override;
    platform::Status RemoveFile(const std::string& path) override;
    platform::Status RemoveLink(const std::string& path) override;
    platform::Status MoveToTrash(const std::string& path) override;
    platform::Status StartProgram(const std::string& program, const std::string& workFolder) override;

    std::string SettingsFolder() override { return os_.SettingsFolder(); }
    std::string ReadIni(const std::string& p, const std::string& s, const std::string& k) override {
        return os_.ReadIni(p, s, k);
    }
    IniContent ReadIniFile(const std::string& p) override { return os_.ReadIniFile(p); }
    IniKey FindIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return os_.FindIniKey(p, s, k);
    }
    std::string ReadRegistryString(const std::string& k, const std::string& v) override {
        return os_.ReadRegistryString(k, v);
    }
    bool FolderExists(const std::string& p) override { return os_.FolderExists(p); }
    bool IsLink(const std::string& p) override { return os_.IsLink(p); }
    bool FileExists(const std::string& p) override { return os_.FileExists(p); }
    bool SomethingAt(const std::string& p) override { return os_.SomethingAt(p); }
    std::string FolderIdentity(const std::string& p) override { return os_.FolderIdentity(p); }
    platform::Status SyncFolder(const std::string& p) override { return os_.SyncFolder(p); }
    bool WorkFolderFits(const std::string& f) override { return os_.WorkFolderFits(f); }
    FolderTurn LockFolder(const std::string& folder, int waitMs) override { return os_.LockFolder(folder, waitMs); }
    std::string ForeignOwner(const std::string& folder) override { return os_.ForeignOwner(folder); }
    std::string MissingRunner(const std::string& program) override { return os_.MissingRunner(program); }
    std::string RunningProgram(const std::vector<std::string>& programs) override {
        return os_.RunningProgram(programs);
    }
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
    bool GameControllerAttached() override { return os_.GameControllerAttached(); }
    bool ProgramPathFits(const std::string& program) override { return os_.ProgramPathFits(program); }
    PlantedLink LinkOfAnother(const std::string& p) override { return os_.LinkOfAnother(p); }
    FolderUser ProcessInGameFolder(const std::string& f) override { return os_.ProcessInGameFolder(f); }
    bool ProgramIsDamaged(const std::string& program) override { return os_.ProgramIsDamaged(program); }
    bool RunsAsRoot() override { return os_.RunsAsRoot(); }
    std::string LogFile() override { return os_.LogFile(); }
    platform::Status AppendLog(const std::string& lines) override { return os_.AppendLog(lines); }

private:
    // The step's line, "take back: " before it while taking back, and how it went.
    void Done(const std::string& what, const platform::Status& status);
    std::string Shown(const std::string& path) { return "'" + os_.ToUtf8(path) + "'"; }

    platform::Os& os_;
    bool takingBack_ = false;
};

}  // namespace qs
