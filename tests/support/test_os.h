#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forwarding_os.h"
#include "os.h"

namespace qs::test {

// The real operating system, but with the launcher's own folder set by the
// test and with faults and program starts under the test's control. Its own
// Wine host on every system: a test of the Wine's choice runs on Windows
// too, where the answers the test leaves alone are that there is no Wine.
class TestOs : public ForwardingOs, public platform::WineHost {
public:
    explicit TestOs(std::string ownFolder) : ForwardingOs(platform::NativeOs()), ownFolder_(std::move(ownFolder)) {}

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
    // A fake start waits a step for its answer, as a real one does.
    bool fakeStartWaits = false;
    // What the system's waits call, as last set; passed on to the real system.
    std::function<void()> whileWaiting;
    void CallWhileWaiting(std::function<void()> call) override {
        whileWaiting = call;
        ForwardingOs::CallWhileWaiting(std::move(call));
    }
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
    platform::Status RemoveIniKey(const std::string& p, const std::string& s, const std::string& k) override;
    platform::Status RemoveFile(const std::string& p) override;
    // A file as any other, so that what a test does to RemoveFile holds for it.
    platform::Status RemoveIniFile(const std::string& p) override { return RemoveFile(p); }
    std::string ReadRegistryString(const std::string&, const std::string&) override { return registryValue; }
    platform::Status Rename(const std::string& from, const std::string& to) override;
    platform::Status StartProgram(const std::string& program, const std::string& work) override;
    std::string ForeignOwner(const std::string& folder) override {
        return realWine() ? realWine()->ForeignOwner(folder) : std::string();
    }
    std::string MissingRunner(const std::string& program) override {
        return realWine() ? realWine()->MissingRunner(program) : std::string();
    }
    std::string RunningProgram(const std::vector<std::string>& programs) override;
    // A fake start stands in for the program: what the file holds is not looked at.
    bool ProgramIsDamaged(const std::string& program) override {
        return !fakeStart && real().ProgramIsDamaged(program);
    }
    // Whether the launcher is taken to run as root; unset: the real answer.
    // Not root by default: the tests run as root on some machines.
    std::optional<bool> asRoot = false;
    bool RunsAsRoot() override { return asRoot ? *asRoot : realWine() && realWine()->RunsAsRoot(); }
    platform::Status MoveToTrash(const std::string& p) override;
    // Where the registry above is said to be.
    std::string registryPlace;
    std::string RegistryPlace() override { return registryPlace; }
    platform::WineHost* Wine() override { return this; }
    // What the other registries hold, for any key; unset: the real ones.
    std::optional<RegistryFind> registryElsewhere = RegistryFind{};
    RegistryFind FindRegistryStringElsewhere(const std::string& key, const std::string& value) override {
        if (registryElsewhere) return *registryElsewhere;
        return realWine() ? realWine()->FindRegistryStringElsewhere(key, value) : RegistryFind{};
    }
    void UseWine(const std::string& wine) override {
        if (realWine()) realWine()->UseWine(wine);
    }
    std::string ProtonPrefixWithoutWine(const std::string& program) override {
        return realWine() ? realWine()->ProtonPrefixWithoutWine(program) : std::string();
    }
    // The Wine that would start a program and whether it is one; unset: the real ones.
    std::optional<WineUse> wineUse;
    std::optional<platform::Status> wineCheck;
    std::vector<std::string> wineChecks;  // the Wines checked, in order
    WineUse WineFor(const std::string& program) override {
        if (wineUse) return *wineUse;
        return realWine() ? realWine()->WineFor(program) : WineUse{};
    }
    platform::Status CheckWine(const std::string& wine) override {
        wineChecks.push_back(wine);
        if (wineCheck) return *wineCheck;
        return realWine() ? realWine()->CheckWine(wine) : platform::Status{};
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
    platform::Os& real() { return os_; }
    platform::WineHost* realWine() { return os_.Wine(); }
    std::string ownFolder_;
};

}  // namespace qs::test
