#include "texts.h"

#include <algorithm>
#include <atomic>

namespace qs::text {
namespace {

std::atomic<platform::Language> language{platform::Language::kRussian};

std::string WithReason(std::string text, const std::string& reason) {
    return reason.empty() ? text : text + "\r\n" + reason;
}

}  // namespace

void SetLanguage(platform::Language chosen) { language.store(chosen); }
platform::Language CurrentLanguage() { return language.load(); }

std::string Text::str() const { return CurrentLanguage() == platform::Language::kEnglish ? en : ru; }

std::string Fill(const Text& text, std::initializer_list<std::string_view> args) {
    const std::string pattern = text.str();
    std::string filled;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const size_t n = static_cast<size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && n < args.size()) {
            filled += *(args.begin() + n);
            ++i;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

std::string FoldersNotFound(const std::string& settingsPath, const std::string& game,
                            const std::vector<std::string>& missing) {
    if (missing.empty()) return Fill(kFoldersNotFound, {settingsPath});
    std::string named;
    for (const std::string& folder : missing) named += (named.empty() ? "'" : ", '") + folder + "'";
    return Fill(kFolderMissing, {game, named, settingsPath});
}

// The path goes on a line of its own: the message line does not wrap.
std::string RenameFailed(const std::string& folder, bool restored, const std::string& reason) {
    return WithReason(Fill(kRenameFailed, {folder}) + (restored ? "\r\n" + kFoldersLeftAsTheyWere.str() : ""),
                      reason);
}

std::string FileNotPutBack(const std::string& file, const std::string& reason) {
    return WithReason(Fill(kFileNotPutBack, {file}), reason);
}

std::string StaleDataNotRemoved(const std::string& folder, const std::string& reason) {
    return WithReason(Fill(kStaleDataNotRemoved, {folder}), reason);
}

std::string StartFailed(const std::string& program, bool restored, const std::string& reason) {
    return WithReason(Fill(kStartFailed, {program}) + (restored ? "\r\n" + kFoldersLeftAsTheyWere.str() : ""),
                      reason);
}

std::string GameFolderNotLocked(const std::string& folder, const std::string& reason, bool unwritable) {
    return WithReason(Fill(unwritable ? kGameFolderNotWritable : kGameFolderNotLocked, {folder}), reason);
}

std::string RunAsOwner(const std::string& folder, const std::string& owner) {
    return Fill(kRunAsOwner, {folder, owner});
}

// A box, not the message line: its lines end in "\n" alone.
std::string UnableToWrite(const std::string& path, const std::string& reason) {
    const std::string text = Fill(kUnableToWrite, {path});
    return reason.empty() ? text : text + "\n" + reason;
}

std::string WriteRefused(const std::string& path, const std::string& reason) {
    return WithReason(Fill(kWriteRefused, {path}), reason) + "\r\n" + kFoldersPutBack.str();
}

std::string RunnerMissing(const std::string& runner) { return Fill(kRunnerMissing, {runner}); }

std::string GameRunning(const std::string& edition, const std::string& executable) {
    return Fill(kGameRunning, {edition, executable});
}

std::string GameStarting() { return kGameStarting; }

std::string EndedAtOnce(int exitCode) { return Fill(kEndedAtOnce, {std::to_string(exitCode)}); }

std::string GameFolderTooLong(const std::string& folder) { return Fill(kGameFolderTooLong, {folder}); }

std::string GameFolderBusy() { return kGameFolderBusy; }

std::string EditionMissing(const std::string& program) { return Fill(kEditionMissing, {program}); }

std::string ElevationFailed(const std::string& reason) { return Fill(kElevationFailed, {reason}); }

std::string NoGameInFolder(const std::string& folder, const std::string& programs) {
    return Fill(kNoGameInFolder, {folder, programs});
}

std::string GameInProton(const std::string& prefix, const std::string& settingsPath, bool refused) {
    return (refused ? kProtonNotStarted.str() : std::string()) + Fill(kGameInProton, {prefix, {}, settingsPath});
}

namespace {

std::string Joined(const std::vector<std::string>& names, bool quoted) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + (quoted ? "'" + name + "'" : name);
    return joined;
}

// How many prefixes the message names before it only counts the rest.
constexpr size_t kPrefixesNamed = 4;

}  // namespace

std::string DataMissing(const std::string& game, const std::vector<std::string>& editions,
                        const std::vector<std::string>& parked, bool dataThere, const std::string& settingsPath) {
    return Fill(dataThere ? kDataOfOneMissing : kDataMissing,
                {game, Joined(editions, false), Joined(parked, true), settingsPath});
}

std::string ProgramDamaged(const std::string& program) { return Fill(kProgramDamaged, {program}); }

std::string SearchedPrefixes(const std::vector<std::string>& prefixes, bool managersHadNone) {
    std::vector<std::string> named(prefixes.begin(), prefixes.begin() + std::min(prefixes.size(), kPrefixesNamed));
    std::string list = Joined(named, true);
    if (prefixes.size() > named.size()) list += Fill(kAndMore, {std::to_string(prefixes.size() - named.size())});
    std::string said = Fill(kSearchedPrefixes, {list});
    if (managersHadNone) said += "\r\n" + kNoManagerPrefixes.str();
    return said;
}

std::string WineRefused(const std::string& wine, const std::string& reason) {
    if (reason.empty()) return Fill(kPickedNotAWine, {wine});
    return WithReason(Fill(kWineNotUsable, {wine}), reason) + "\r\n" + kWineNotChanged.str();
}

std::string WindowNotCreated(const std::string& reason) {
    return reason.empty() ? kWindowNotCreated.str() : kWindowNotCreated.str() + "\n" + reason;
}

std::string SettingsUnreadable(const std::string& path, const std::string& reason) {
    return WithReason(Fill(kSettingsUnreadable, {path}), reason);
}

std::string RecordUnreadable(const std::string& path, const std::string& reason) {
    return WithReason(Fill(kRecordUnreadable, {path}), reason);
}

std::string ValueTooLong(const std::string& settingsPath, const std::string& key) {
    return Fill(kValueTooLong, {settingsPath, key});
}

std::string ChosenWineMissing(const std::string& wine, bool fromEnvironment) {
    return Fill(kChosenWineMissing, {wine, fromEnvironment ? "WINE" : "[Paths] Wine"});
}

std::string NotAWine(const std::string& wine, const platform::Status& why) {
    if (why.reason.empty()) return Fill(kNotAWine, {wine});
    return WithReason(Fill(kWineNotRun, {wine}), why.reason);
}

std::string PrefixWineMissing(const std::string& tool, const std::string& name, const std::string& path) {
    return Fill(kPrefixWineMissing, {name, path, tool, kChooseWine.str()});
}

std::string StartsWithWine(const platform::WineHost::WineUse& wine) {
    using From = platform::WineHost::WineUse::From;
    if (wine.from == From::kNone || !wine.there) return {};
    const std::string which = wine.from == From::kEnvironment ? kWineOfVariable.str()
                              : wine.from == From::kSettings  ? kWineOfSettings.str()
                              : wine.from == From::kPrefixTool ? Fill(kWineOfTool, {wine.tool})
                                                               : kSystemWine.str();
    return Fill(kStartsWithWine, {which, wine.wine});
}

std::string PlantedLink(const std::string& path, const std::string& owner) {
    return owner.empty() ? Fill(kLinkRefused, {path}) : Fill(kPlantedLink, {path, owner});
}

std::string OthersFolderAsRoot(const std::string& folder, const std::string& owner) {
    return Fill(kOthersFolderAsRoot, {folder, owner});
}

std::string LockOfAnother(const std::string& lockFile, const std::string& owner) {
    return Fill(kLockOfAnother, {lockFile, owner});
}

std::string FolderInUse(const std::string& program, const std::string& process) {
    return Fill(kFolderInUse, {program, process});
}

}  // namespace qs::text
