#pragma once
#include <string>
#include <string_view>

#include "forwarding_os.h"
#include "os.h"

namespace qs {

// Appends one line to the launcher's log, the local time before it. A log
// that can't be written is no reason to stop anything: its refusal is dropped.
void LogLine(platform::Os& os, std::string_view line);

// The system as one launch sees it: every change the launch makes on disk
// (renames, INI keys written or removed, files removed, the trash) and the
// program it starts goes to the log, a line each, with how it went.
// Reads pass through unlogged.
class LaunchLog final : public ForwardingOs {
public:
    explicit LaunchLog(platform::Os& os) : ForwardingOs(os) {}

    void Note(std::string_view line) { LogLine(os_, line); }

    // While set, what the launch does is taking back its own steps.
    void TakingBack(bool taking) { takingBack_ = taking; }

    platform::Status WriteIni(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& value) override;
    platform::Status RemoveIniKey(const std::string& path, const std::string& section,
                                  const std::string& key) override;
    platform::Status Rename(const std::string& from, const std::string& to) override;
    platform::Status RemoveFile(const std::string& path) override;
    platform::Status RemoveIniFile(const std::string& path) override;
    platform::Status RemoveLink(const std::string& path) override;
    platform::Status MoveToTrash(const std::string& path) override;
    platform::Status StartProgram(const std::string& program, const std::string& workFolder) override;

private:
    // The step's line, "take back: " before it while taking back, and how it went.
    void Done(const std::string& what, const platform::Status& status);
    std::string Shown(const std::string& path) { return "'" + os_.ToUtf8(path) + "'"; }

    bool takingBack_ = false;
};

}  // namespace qs
