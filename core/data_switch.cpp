#include "data_switch.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "data_owner.h"
#include "settings.h"
#include "shared_options.h"
#include "stale_data_note.h"
#include "text.h"
#include "texts.h"

namespace qs {

namespace {

// A name inside the game folder as the file system takes it: "." steps
// dropped, ".." steps taken, either slash a separator, ASCII case folded (both
// programs find names in any case, the Linux one as Wine does), and
// on Windows trailing dots and blanks dropped, as it drops them. "" for the
// game folder itself; nullopt for a name that leads out of it.
// A spelling, not the platform's lookup: it serves names that need not be
// there yet, which no lookup can compare; those that are there are compared
// by the identity the platform finds them by. Only ASCII is folded: beyond
// it, a fold of core's own could disagree with the system's.
std::optional<std::string> NormalisedName(const std::string& name) {
    // A backslash too on Linux, where the platform reads it as Wine does:
    // hand-edited settings often come from Windows.
    constexpr std::string_view kSeparators = "\\/";
    std::vector<std::string> steps;
    size_t at = 0;
    while (at <= name.size()) {
        const size_t end = std::min(name.find_first_of(kSeparators, at), name.size());
        std::string step = name.substr(at, end - at);
        at = end + 1;
#ifdef _WIN32
        if (step != "." && step != "..")
            while (!step.empty() && (step.back() == '.' || step.back() == ' ')) step.pop_back();
#endif
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            if (steps.empty()) return std::nullopt;
            steps.pop_back();
            continue;
        }
        steps.push_back(platform::AsciiLowered(step));
    }
    std::string normalised;
    for (const std::string& step : steps) normalised += (normalised.empty() ? "" : "/") + step;
    return normalised;
}

// Each parked name must lead to a folder of its own, apart from "Data" and
// from the others: one that reaches "Data" however it is spelt ("./Data",
// "Data.", a link to it) makes its edition look parked, and "Data" would be
// taken for stale and removed; one shared with another edition starts an
// edition on the wrong data. Such settings come only from a hand edit.
// Folders that exist are compared by their identity on disk, the others by
// spelling; a name inside another of these folders is refused too.
bool ParkedNamesAreSound(platform::Os& os, const std::string& game, const std::array<std::string, 3>& parked) {
    std::vector<std::string> names{kActiveDataFolder};
    names.insert(names.end(), parked.begin(), parked.end());

    std::vector<std::string> spellings;
    std::vector<std::string> identities{os.FolderIdentity(game)};
    for (const std::string& name : names) {
        const auto normalised = NormalisedName(name);
        if (!normalised || normalised->empty()) return false;
        for (const std::string& other : spellings)
            if (*normalised == other || normalised->starts_with(other + "/") || other.starts_with(*normalised + "/"))
                return false;
        spellings.push_back(*normalised);

        const std::string identity = os.FolderIdentity(game + name);
        if (identity.empty()) continue;
        if (std::find(identities.begin(), identities.end(), identity) != identities.end()) return false;
        identities.push_back(identity);
    }
    return true;
}

}  // namespace

std::string SetAsideName(const std::tm& when, const std::function<bool(const std::string&)>& taken) {
    char stamp[64];  // room for any year the C library can give
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    const std::string name = std::string(kActiveDataFolder) + "_unknown_" + stamp;
    std::string candidate = name;
    for (int n = 2; taken(candidate); ++n) candidate = name + "_" + std::to_string(n);
    return candidate;
}

// Whose data "Data" is, as the switch reads it; kUnknown for unsound settings.
DataReading ReadDataOwner(platform::Os& os, const std::string& game, const Offered& offered) {
    DataReading reading;
    for (size_t i = 0; i < kEditions.size(); ++i)
        reading.parked[i] = ReadSetting(os, section::kDataFolders, std::string(kEditions[i].code));
    if (!ParkedNamesAreSound(os, game, reading.parked)) return reading;
    reading.sound = true;
    for (size_t i = 0; i < kEditions.size(); ++i)
        reading.parkedExists[i] = os.FolderExists(game + reading.parked[i]);
    reading.dataExists = os.FolderExists(game + kActiveDataFolder);
    reading.owner = OwnerOfData(reading.parkedExists, offered, reading.dataExists);
    return reading;
}

SwitchPlan PlanSwitch(platform::Os& os, View& view, const std::string& game, std::string_view code,
                      const Offered& offered, const platform::Status* unlocked) {
    SwitchPlan plan;
    view.SetMessage(text::kGreeting);

    const auto chosenIndex = EditionIndex(code);
    auto refuse = [&](const std::string& message, const platform::Status& why = {}) {
        plan.refusedForRights = why.accessDenied;
        view.SetMessage(message);
        return std::move(plan);
    };
    auto foldersNotFound = [&](const std::vector<std::string>& missing = {}) {
        return refuse(text::FoldersNotFound(os.ToUtf8(SettingsPath(os)), os.ToUtf8(game), missing));
    };
    if (!chosenIndex) return foldersNotFound();
    const DataReading reading = ReadDataOwner(os, game, offered);
    const DataOwner& owner = reading.owner;
    const std::string chosen = reading.parked[*chosenIndex];
    const std::string data = game + kActiveDataFolder;
    using Kind = DataOwner::Kind;
    if (owner.kind == Kind::kUnknown) {
        if (!reading.sound) return foldersNotFound();
        // Named as they are: with "Data" there, it holds one of these
        // editions' data and only the others' are missing.
        std::vector<std::string> editions, parked;
        for (size_t i : EditionsWithoutData(reading.parkedExists, offered)) {
            editions.emplace_back(kEditions[i].code);
            parked.push_back(os.ToUtf8(reading.parked[i]));
        }
        return refuse(text::DataMissing(os.ToUtf8(game), editions, parked, reading.dataExists,
                                        os.ToUtf8(SettingsPath(os))));
    }
    if (owner == DataOwner{Kind::kEdition, *chosenIndex}) {
        // Its data is "Data" already: nothing moves, so a folder that takes
        // no rename still starts it. Its options are taken from "Dru.ini"
        // as at any parking, to be handed back unchanged.
        KeepOptionsOf(os, kEditions[*chosenIndex], game);
        plan.ok = true;
        return plan;
    }
    if (unlocked)
        return refuse(text::GameFolderNotLocked(os.ToUtf8(game), unlocked->reason, unlocked->accessDenied), *unlocked);

    if (owner.kind == Kind::kEdition) KeepOptionsOf(os, kEditions[owner.edition], game);
    plan.moves = true;

    // A rename refused moved nothing: its take-back is due only once it was done.
    auto rename = [&](const std::string& from, const std::string& to) {
        auto moved = std::make_shared<bool>(false);
        return Step{.target = to,
                    .run = [&os, from, to, moved] {
                        platform::Status status = os.Rename(from, to);
                        *moved = static_cast<bool>(status);
                        return status;
                    },
                    .undo = [&os, from, to, moved] { return *moved ? os.Rename(to, from) : platform::Status{}; },
                    .told = [&os, from](const platform::Status& why, bool restored) {
                        return text::RenameFailed(os.ToUtf8(from), restored, why.reason);
                    }};
    };
    // The renames last before anything trusts them (the options record),
    // and so do those that put them back.
    plan.steps.push_back(
        {.target = game, .run = nullptr, .undo = [&os, game] { return os.SyncFolder(game); }, .told = nullptr});

    if (owner.kind == Kind::kStale) {
        // Every edition has its data parked: "Data" belongs to none of them.
        // It is most likely what the game made when started without the
        // launcher, newest saves and all: to the trash, where it can be had
        // back, or else set aside in the game folder, never deleted.
        // Why the trash refused matters not: setting aside is the way out.
        // Nothing had moved before it: a refusal puts back only the record.
        auto setAside = std::make_shared<Step>();
        plan.steps.push_back(
            {.target = data,
             .run = [&os, game, data, setAside] {
                 const bool trashed = static_cast<bool>(os.MoveToTrash(data));
                 if (trashed) NoteStaleDataMoved(os, {});
                 if (!trashed && os.IsLink(data)) {
                     // A link holds nothing of its own: it goes, what it points
                     // to stays. Set aside, Wine would move what it points to instead.
                     return os.RemoveLink(data);
                 }
                 if (!os.FolderExists(data)) return platform::Status{};
                 const std::time_t now = std::time(nullptr);
                 const std::tm* local = std::localtime(&now);
                 const std::string aside =
                     game + SetAsideName(local ? *local : std::tm{},
                                         [&](const std::string& name) { return os.SomethingAt(game + name); });
                 platform::Status moved = os.Rename(data, aside);
                 if (moved) {
                     NoteStaleDataMoved(os, aside);
                     *setAside = {.target = aside,
                                  .run = nullptr,
                                  .undo = [&os, data, aside] { return os.Rename(aside, data); },
                                  .told = nullptr};
                 }
                 return moved;
             },
             .undo = [setAside] { return setAside->undo ? setAside->undo() : platform::Status{}; },
             .told = [&os, data](const platform::Status& why, bool) {
                 return text::StaleDataNotRemoved(os.ToUtf8(data), why.reason);
             }});
    } else if (owner.kind == Kind::kEdition) {
        plan.steps.push_back(rename(data, game + reading.parked[owner.edition]));
    }
    plan.steps.push_back(rename(game + chosen, data));
    plan.steps.push_back({.target = game,
                          .run = [&os, game] { return os.SyncFolder(game); },
                          .undo = nullptr,
                          .told = [&os, game](const platform::Status& why, bool restored) {
                              return text::RenameFailed(os.ToUtf8(game), restored, why.reason);
                          }});
    plan.ok = true;
    return plan;
}

SwitchReport SwitchDataFolder(platform::Os& os, View& view, const std::string& game, std::string_view code,
                              const Offered& offered, const platform::Status* unlocked) {
    SwitchPlan plan = PlanSwitch(os, view, game, code, offered, unlocked);
    if (!plan) return {.refusedForRights = plan.refusedForRights};
    if (plan.moves) plan.steps.insert(plan.steps.begin(), ForgetOptionsHolder(os));
    const StepsOutcome outcome = RunSteps(plan.steps);
    if (outcome) return {.switched = true};
    const std::string told = StepsFailure(os, outcome);
    view.SetMessage(told.empty() ? text::WriteRefused(os.ToUtf8(outcome.failed->target)) : told);
    return {.refusedForRights = outcome.why.accessDenied};
}

}  // namespace qs
