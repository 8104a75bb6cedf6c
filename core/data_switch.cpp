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

namespace {

// A rename of a folder in the game folder. Refused, it moved nothing: its
// take-back is due only once it was done.
class RenameStep final : public LaunchStep {
public:
    RenameStep(platform::Os& os, std::string from, std::string to)
        : os_(os), from_(std::move(from)), to_(std::move(to)) {}
    const std::string& Target() const override { return to_; }
    platform::Status Run() override {
        platform::Status renamed = os_.Rename(from_, to_);
        moved_ = static_cast<bool>(renamed);
        return renamed;
    }
    platform::Status Undo() override {
        if (!moved_) return {};
        platform::Status back = os_.Rename(to_, from_);
        if (back) moved_ = false;
        return back;
    }
    std::optional<std::string> Told(const platform::Status& why, bool restored) const override {
        return text::RenameFailed(os_.ToUtf8(from_), restored, why.reason);
    }

private:
    platform::Os& os_;
    const std::string from_, to_;
    bool moved_ = false;
};

// Every edition has its data parked: "Data" belongs to none of them. It is
// most likely what the game made when started without the launcher, newest
// saves and all: never deleted. Set aside in the game folder first, where a
// launch that fails puts it back, and only once the edition has started
// moved on to the trash, where the player can have it back; where no trash
// takes it, it stays set aside. Either way the settings note where it went.
class StaleDataStep final : public LaunchStep {
public:
    StaleDataStep(platform::Os& os, const std::string& game)
        : os_(os), game_(game), data_(game + kActiveDataFolder) {}
    const std::string& Target() const override { return data_; }
    platform::Status Run() override {
        // A link holds nothing of its own: it goes, what it points to stays.
        // Set aside, Wine would move what it points to instead.
        if (os_.IsLink(data_)) return os_.RemoveLink(data_);
        if (!os_.FolderExists(data_)) return {};
        const std::time_t now = std::time(nullptr);
        const std::tm* local = std::localtime(&now);
        const std::string name = game_ + SetAsideName(local ? *local : std::tm{}, [&](const std::string& n) {
                                     return os_.SomethingAt(game_ + n);
                                 });
        platform::Status moved = os_.Rename(data_, name);
        if (moved) aside_ = name;
        return moved;
    }
    platform::Status Undo() override {
        if (aside_.empty()) return {};
        platform::Status back = os_.Rename(aside_, data_);
        if (back) aside_.clear();
        return back;
    }
    std::optional<std::string> Told(const platform::Status& why, bool) const override {
        return text::StaleDataNotRemoved(os_.ToUtf8(data_), why.reason);
    }
    void Finalize() override {
        if (aside_.empty()) return;
        // Why the trash refused matters not: set aside, it is safe.
        if (os_.MoveToTrash(aside_))
            NoteStaleDataMoved(os_, {});
        else
            NoteStaleDataMoved(os_, aside_);
    }
    std::optional<std::string> NotBackTold(const platform::Status& why) const override {
        const std::string told = text::Fill(text::kStaleDataStillAside, {os_.ToUtf8(aside_)});
        return why.reason.empty() ? told : told + "\r\n" + why.reason;
    }

private:
    platform::Os& os_;
    const std::string game_, data_;
    std::string aside_;  // the name it was set aside under; empty while it is not
};

}  // namespace

SwitchPlan PlanSwitch(platform::Os& os, const std::string& game, std::string_view code,
                      const Offered& offered, const platform::Status* unlocked, const std::string& unlockedText) {
    SwitchPlan plan;

    const auto chosenIndex = EditionIndex(code);
    auto refuse = [&](const std::string& message, const platform::Status& why = {},
                      Refusal kind = Refusal::kConfiguration) {
        plan.refusal = why.accessDenied ? Refusal::kRights : kind;
        plan.told = message;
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
    if (unlocked && !unlockedText.empty()) return refuse(unlockedText, *unlocked);
    if (unlocked)
        return refuse(text::GameFolderNotLocked(os.ToUtf8(game), unlocked->reason, unlocked->accessDenied), *unlocked,
                      Refusal::kNotWritten);

    if (owner.kind == Kind::kEdition) KeepOptionsOf(os, kEditions[owner.edition], game);
    plan.moves = true;

    // Each rename lasts once done (the platform's): those that trust them
    // (the options record) come after, and so do those of the take-back.
    if (owner.kind == Kind::kStale) plan.steps.push_back(std::make_unique<StaleDataStep>(os, game));
    if (owner.kind == Kind::kEdition)
        plan.steps.push_back(std::make_unique<RenameStep>(os, data, game + reading.parked[owner.edition]));
    plan.steps.push_back(std::make_unique<RenameStep>(os, game + chosen, data));
    plan.ok = true;
    return plan;
}

SwitchReport SwitchDataFolder(platform::Os& os, const std::string& game, std::string_view code,
                              const Offered& offered, StepRunner& runner, bool clearRecord,
                              const platform::Status* unlocked, const std::string& unlockedText) {
    SwitchPlan plan = PlanSwitch(os, game, code, offered, unlocked, unlockedText);
    if (!plan) return {.refusal = plan.refusal, .told = std::move(plan.told)};
    // Whatever happens from here, "Dru.ini" belongs to no one until the
    // launch has handed the chosen edition its options.
    const bool switched = (!plan.moves && !clearRecord) || runner.Run(ForgetOptionsHolder(os, game));
    if (switched && runner.RunAll(std::move(plan.steps))) return {.switched = true};
    return {.stepRefused = true,
            .refusal = runner.Outcome().why.accessDenied ? Refusal::kRights : Refusal::kNotWritten};
}

}  // namespace qs
