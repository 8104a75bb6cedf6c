#pragma once
#include <optional>
#include <string>
#include <vector>

#include "os.h"

namespace qs::test {

// The real operating system, but with the launcher's own folder set by the
// test and with faults and program starts under the test's control.
class TestOs : public platform::Os {
public:
    explicit TestOs(std::string ownFolder) : ownFolder_(std::move(ownFolder)) {}

    // What a refusal below gives back.
    static inline const platform::Status kRefused{1, "Refused by the test", false};
    // What a write refused below gives back: for lack of rights.
    static inline const platform::Status kDenied{13, "Denied by the test", true};
    // Renames whose source is one of these paths fail.
    std::vector<std::string> failingRenames;
    // Renames onto one of these paths fail: a launch's way back, not its way forward.
    std::vector<std::string> failingRenameTargets;
    // When set, programs are not really started: the call is recorded and this is the result.
    std::optional<bool> fakeStart;
    // The system's trash, off unless a test points it at a folder of its own.
    bool realTrash = false;
    std::vector<std::string> trashed;  // what went to the trash, in order
    // Programs taken for running, besides those that really run;
    // platform::kStartingProgram for a start under way that tells none.
    std::vector<std::string> runningPrograms;
    struct Start {
        std::string program, workFolder;
    };
    std::vector<Start> starts;
    std::vector<std::pair<std::string, std::string>> renames;  // successful ones, in order
    std::string registryValue;  // what the registry holds for any key
    // INI files whose writes are refused for lack of rights.
    std::vector<std::string> deniedWrites;
    // INI keys whose writes are refused, in whichever file: a file that takes
    // some writes and then refuses.
    std::vector<std::string> deniedKeys;
    // Every INI read raises something that is no std::exception.
    bool readsRaiseNonStandard = false;

    // The settings follow the test's own folder.
    std::string SettingsFolder() override { return ownFolder_; }
    std::string ReadIni(const std::string& p, const std::string& s, const std::string& k) override {
        if (readsRaiseNonStandard) throw 1;
        return real().ReadIni(p, s, k);
    }
    IniContent ReadIniFile(const std::string& p) override {
        if (readsRaiseNonStandard) throw 1;
        return real().ReadIniFile(p);
    }
    platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                              const std::string& v) override;
    IniKey FindIniKey(const std::string& p, const std::string& s, const std::string& k) override {
        return real().FindIniKey(p, s, k);
    }
    platform::Status RemoveIniKey(const std::string& p, const std::string& s, const std::string& k) override;
    platform::Status SyncFolder(const std::string& p) override { return real().SyncFolder(p); }
    platform::Status RemoveFile(const std::string& p) override;
    std::string ReadRegistryString(const std::string&, const std::string&) override { return registryValue; }
    bool FolderExists(const std::string& p) override { return real().FolderExists(p); }
    bool IsLink(const std::string& p) override { return real().IsLink(p); }
    bool FileExists(const std::string& p) override { return real().FileExists(p); }
    bool SomethingAt(const std::string& p) override { return real().SomethingAt(p); }
    std::string FolderIdentity(const std::string& p) override { return real().FolderIdentity(p); }
    // Part of reading the file: raises with the reads.
    std::string FileStamp(const std::string& p) override {
        if (readsRaiseNonStandard) throw 1;
        return real().FileStamp(p);
    }
    platform::Status Rename(const std::string& from, const std::string& to) override;
    platform::Status RemoveLink(const std::string& p) override { return real().RemoveLink(p); }
    bool WorkFolderFits(const std::string& f) override { return real().WorkFolderFits(f); }
    bool ProgramPathFits(const std::string& program) override { return real().ProgramPathFits(program); }
    platform::Status StartProgram(const std::string& program, const std::string& work) override;
    FolderTurn LockFolder(const std::string& folder, int waitMs) override {
        return real().LockFolder(folder, waitMs);
    }
    std::string ForeignOwner(const std::string& folder) override { return real().ForeignOwner(folder); }
    PlantedLink LinkOfAnother(const std::string& p) override { return real().LinkOfAnother(p); }
    FolderUser ProcessInGameFolder(const std::string& f) override { return real().ProcessInGameFolder(f); }
    std::string MissingRunner(const std::string& program) override { return real().MissingRunner(program); }
    std::string RunningProgram(const std::vector<std::string>& programs) override;
    // A fake start stands in for the program: what the file holds is not looked at.
    bool ProgramIsDamaged(const std::string& program) override {
        return !fakeStart && real().ProgramIsDamaged(program);
    }
    // Whether the launcher is taken to run as root; unset: the real answer.
    // Not root by default: the tests run as root on some machines.
    std::optional<bool> asRoot = false;
    bool RunsAsRoot() override { return asRoot ? *asRoot : real().RunsAsRoot(); }
    platform::Status MoveToTrash(const std::string& p) override;
    std::vector<std::string> PreferredLanguages() override { return real().PreferredLanguages(); }
    void UseLanguage(platform::Language language) override { real().UseLanguage(language); }
    // Where the registry above is said to be.
    std::string registryPlace;
    std::string RegistryPlace() override { return registryPlace; }
    std::string ToUtf8(const std::string& ansi) override { return real().ToUtf8(ansi); }
    // What the other registries hold, for any key; unset: the real ones.
    std::optional<RegistryFind> registryElsewhere = RegistryFind{};
    RegistryFind FindRegistryStringElsewhere(const std::string& key, const std::string& value) override {
        return registryElsewhere ? *registryElsewhere : real().FindRegistryStringElsewhere(key, value);
    }
    void UseWine(const std::string& wine) override { real().UseWine(wine); }
    std::string ProtonPrefixWithoutWine(const std::string& program) override {
        return real().ProtonPrefixWithoutWine(program);
    }
    // The Wine that would start a program and whether it is one; unset: the real ones.
    std::optional<WineUse> wineUse;
    std::optional<platform::Status> wineCheck;
    std::vector<std::string> wineChecks;  // the Wines checked, in order
    WineUse WineFor(const std::string& program) override {
        return wineUse ? *wineUse : real().WineFor(program);
    }
    platform::Status CheckWine(const std::string& wine) override {
        wineChecks.push_back(wine);
        return wineCheck ? *wineCheck : real().CheckWine(wine);
    }
    // The log stays in memory: a test never writes to the player's.
    std::string logged;
    bool logRefused = false;
    std::string LogFile() override { return ownFolder_ + "quorvane-shell.log"; }
    platform::Status AppendLog(const std::string& lines) override {
        if (logRefused) return kDenied;
        logged += lines;
        return {};
    }
    // When set, whether a game controller is taken for attached; else the real look.
    std::optional<bool> gameController;
    bool GameControllerAttached() override { return gameController ? *gameController : real().GameControllerAttached(); }

private:
    static platform::Os& real() { return platform::NativeOs(); }
    std::string ownFolder_;
};

}  // namespace qs::test
