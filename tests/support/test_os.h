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

    // Renames whose source is one of these paths fail.
    std::vector<std::string> failingRenames;
    // Folders that refuse to be removed.
    std::vector<std::string> failingRemovals;
    // When set, programs are not really started: the call is recorded and this is the result.
    std::optional<bool> fakeStart;
    struct Start {
        std::string program, workFolder;
    };
    std::vector<Start> starts;
    std::vector<std::pair<std::string, std::string>> renames;  // successful ones, in order
    std::string registryValue;  // what the registry holds for any key

    std::string OwnFolder() override { return ownFolder_; }
    // The settings follow the test's own folder.
    std::string SettingsFolder() override { return ownFolder_; }
    std::string ReadIni(const std::string& p, const std::string& s, const std::string& k) override {
        return real().ReadIni(p, s, k);
    }
    void WriteIni(const std::string& p, const std::string& s, const std::string& k,
                  const std::string& v) override {
        real().WriteIni(p, s, k, v);
    }
    std::string ReadRegistryString(const std::string&, const std::string&) override { return registryValue; }
    bool FolderExists(const std::string& p) override { return real().FolderExists(p); }
    bool IsLink(const std::string& p) override { return real().IsLink(p); }
    bool FileExists(const std::string& p) override { return real().FileExists(p); }
    bool Rename(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& p) override { return real().RemoveFile(p); }
    bool RemoveFolder(const std::string& p) override;
    bool MakeRemovable(const std::string& p, bool folder) override { return real().MakeRemovable(p, folder); }
    bool ListFolder(const std::string& p, std::vector<platform::DirEntry>& e) override {
        return real().ListFolder(p, e);
    }
    bool StartProgram(const std::string& program, const std::string& work) override;
    std::string ToUtf8(const std::string& ansi) override { return real().ToUtf8(ansi); }

private:
    static platform::Os& real() { return platform::NativeOs(); }
    std::string ownFolder_;
};

}  // namespace qs::test
