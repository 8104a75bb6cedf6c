#include "launch_log.h"

#include <cstdio>
#include <ctime>

namespace qs {

void LogLine(platform::Os& os, std::string_view line) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[64];  // room for any year
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // One line a step: a line break inside (a message's) would start a line with no time.
    std::string text = stamp;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') continue;
        text += line[i] == '\n' || line[i] == '\r' ? ' ' : line[i];
    }
    (void)os.AppendLog(text + "\n");
}

void LaunchLog::Done(const std::string& what, const platform::Status& status) {
    std::string line = (takingBack_ ? "take back: " : "") + what;
    if (!status)
        line += ": refused: " + (status.reason.empty() ? "error " + std::to_string(status.code) : status.reason);
    Note(line);
}

platform::Status LaunchLog::WriteIni(const std::string& path, const std::string& section, const std::string& key,
                                     const std::string& value) {
    platform::Status status = os_.WriteIni(path, section, key, value);
    Done("write " + Shown(path) + " [" + os_.ToUtf8(section) + "] " + os_.ToUtf8(key) + "=" + os_.ToUtf8(value),
         status);
    return status;
}

platform::Status LaunchLog::RemoveIniKey(const std::string& path, const std::string& section, const std::string& key) {
    platform::Status status = os_.RemoveIniKey(path, section, key);
    Done("remove from " + Shown(path) + " [" + os_.ToUtf8(section) + "]" + (key.empty() ? "" : " " + os_.ToUtf8(key)),
         status);
    return status;
}

platform::Status LaunchLog::Rename(const std::string& from, const std::string& to) {
    platform::Status status = os_.Rename(from, to);
    Done("rename " + Shown(from) + " -> " + Shown(to), status);
    return status;
}

platform::Status LaunchLog::RemoveFile(const std::string& path) {
    platform::Status status = os_.RemoveFile(path);
    Done("remove " + Shown(path), status);
    return status;
}

platform::Status LaunchLog::RemoveIniFile(const std::string& path) {
    platform::Status status = os_.RemoveIniFile(path);
    Done("remove " + Shown(path), status);
    return status;
}

platform::Status LaunchLog::RemoveLink(const std::string& path) {
    platform::Status status = os_.RemoveLink(path);
    Done("remove the link " + Shown(path), status);
    return status;
}

platform::Status LaunchLog::MoveToTrash(const std::string& path) {
    platform::Status status = os_.MoveToTrash(path);
    Done("move to the trash " + Shown(path), status);
    return status;
}

platform::Status LaunchLog::StartProgram(const std::string& program, const std::string& workFolder) {
    std::string what = "start " + Shown(program) + " in " + Shown(workFolder);
    using WineUse = platform::WineHost::WineUse;
    if (platform::WineHost* const host = os_.Wine())
        if (const WineUse wine = host->WineFor(program); wine.from != WineUse::From::kNone)
            what += " with Wine " + (wine.there ? Shown(wine.wine) : std::string("(none found)")) + ", prefix " +
                    (wine.prefix.empty() ? std::string("(Wine's own)") : Shown(wine.prefix));
    platform::Status status = os_.StartProgram(program, workFolder);
    if (status.exitCode) {
        Note(what + ": ended at once with exit code " + std::to_string(status.exitCode) +
             (status.printed.empty() ? ", printing nothing" : ", printing:"));
        // Each line of its own, as it printed them.
        size_t at = 0;
        while (at < status.printed.size()) {
            const size_t end = std::min(status.printed.find('\n', at), status.printed.size());
            Note("  | " + status.printed.substr(at, end - at));
            at = end + 1;
        }
    } else {
        Done(what, status);
    }
    return status;
}

}  // namespace qs
