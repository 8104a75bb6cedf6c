#include "data_switch.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "settings.h"
#include "text.h"
#include "texts.h"

namespace qs {

platform::Status RemoveFolderTree(platform::Os& os, std::string path) {
    if (!path.empty() && path.back() == platform::kSeparator) path.pop_back();
    // A link goes alone: walking it would empty the folder it points to.
    if (os.IsLink(path)) return os.RemoveFolder(path);
    std::vector<platform::DirEntry> entries;
    // Unlisted, the folder's own removal below fails and gives the reason.
    os.ListFolder(path, entries);
    // One entry that won't go does not stop the walk; the first refusal is
    // the telling one, since the folder itself then fails only for not being empty.
    platform::Status first;
    auto note = [&first](platform::Status status) {
        if (first && !status) first = std::move(status);
    };
    for (const platform::DirEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string child = path + platform::kSeparator + entry.name;
        // Its result is the removal's to tell: an attribute left set makes that fail.
        os.MakeRemovable(child, entry.folder);
        if (entry.link)
            note(entry.folder ? os.RemoveFolder(child) : os.RemoveFile(child));
        else if (entry.folder)
            note(RemoveFolderTree(os, child));
        else
            note(os.RemoveFile(child));
    }
    platform::Status removed = os.RemoveFolder(path);
    if (removed || first) return removed;
    return first;
}

namespace {

// Dru and Pav keep their options in the shared file while active; parking
// their data hands the options back to the launcher's settings.
void KeepOptionsOf(platform::Os& os, const Edition& edition, const std::string& game) {
    if (!edition.sharedConfig) return;
    const std::string shared = game + kSharedConfigFile;
    // A missing or unreadable file, or an emptied key, says nothing of the
    // player's options: the remembered ones stay rather than being lost.
    auto keep = [&](std::string_view settingKey, const char* sharedKey) {
        const std::string value = ReadIniValue(os, shared, kSharedConfigSection, sharedKey);
        if (!value.empty()) WriteSetting(os, section::kLastOptions, std::string(settingKey), value);
    };
    keep(edition.optionsNameKey, "Options_File_Name");
    keep(edition.optionsPathKey, "Options_File_Path");
}

// A name inside the game folder as the file system takes it: "." steps
// dropped, ".." steps taken, either slash a separator, ASCII case folded (both
// programs find names in any case, the Linux one as Wine does), and
// on Windows trailing dots and blanks dropped, as it drops them. "" for the
// game folder itself; nullopt for a name that leads out of it.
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

bool SwitchDataFolder(platform::Os& os, View& view, std::string_view code, const Offered& offered,
                      SwitchReport* report) {
    if (report) *report = {};
    view.SetMessage(text::kGreeting);

    const std::string game = GameFolder(os);
    std::array<std::string, 3> parked;
    for (size_t i = 0; i < kEditions.size(); ++i)
        parked[i] = ReadSetting(os, section::kDataFolders, std::string(kEditions[i].code));
    const std::string chosen = ReadSetting(os, section::kDataFolders, std::string(code));
    if (!ParkedNamesAreSound(os, game, parked)) {
        view.SetMessage(text::FoldersNotFound(os.ToUtf8(SettingsPath(os))));
        return false;
    }

    // The editions without a parked folder: one of them owns "Data".
    std::vector<size_t> lacking, offeredLacking;
    for (size_t i = 0; i < kEditions.size(); ++i) {
        if (os.FolderExists(game + parked[i])) continue;
        lacking.push_back(i);
        if (offered[i]) offeredLacking.push_back(i);
    }
    const std::string data = game + kActiveDataFolder;
    const bool dataExists = os.FolderExists(data);

    auto refuse = [&](const std::string& message, const platform::Status& why = {}) {
        if (report) report->refusedForRights = why.accessDenied;
        view.SetMessage(message);
        return false;
    };
    auto foldersNotFound = [&] { return refuse(text::FoldersNotFound(os.ToUtf8(SettingsPath(os)))); };

    std::optional<size_t> owner;  // the edition whose data is "Data" now
    if (!dataExists) {
        if (!offeredLacking.empty()) return foldersNotFound();
    } else if (offeredLacking.size() == 1) {
        owner = offeredLacking.front();
    } else if (!offeredLacking.empty()) {
        return foldersNotFound();
    } else if (lacking.empty()) {
        // Every edition has its data parked: "Data" belongs to none of them.
        // It is most likely what the game made when started without the
        // launcher, newest saves and all: to the trash, where it can be had
        // back; removed only where no trash takes it.
        if (!os.MoveToTrash(data)) {
            if (const platform::Status removed = RemoveFolderTree(os, data); !removed)
                return refuse(text::StaleDataNotRemoved(os.ToUtf8(data), removed.reason), removed);
        }
    } else if (lacking.size() == 1) {
        // An edition whose executable went while its data was active: its
        // data is parked, never taken for stale.
        owner = lacking.front();
    } else {
        return foldersNotFound();  // whose data it is can't be told
    }

    if (owner) {
        // Options first: a refused write then leaves every folder where it was,
        // and the options of the data about to be parked are never lost.
        KeepOptionsOf(os, kEditions[*owner], game);
        const std::string ownerFolder = game + parked[*owner];
        if (const platform::Status parkedNow = os.Rename(data, ownerFolder); !parkedNow)
            return refuse(text::RenameFailed(os.ToUtf8(data), true, parkedNow.reason), parkedNow);
    }
    if (const platform::Status activated = os.Rename(game + chosen, data); !activated) {
        const bool restored = !owner || static_cast<bool>(os.Rename(game + parked[*owner], data));
        return refuse(text::RenameFailed(os.ToUtf8(game + chosen), restored, activated.reason), activated);
    }
    if (report) {
        report->data = data;
        report->activatedFrom = game + chosen;
        if (owner) report->parkedTo = game + parked[*owner];
    }
    return true;
}

PutBackResult PutBackDataFolder(platform::Os& os, const SwitchReport& done) {
    if (platform::Status parked = os.Rename(done.data, done.activatedFrom); !parked)
        return {std::move(parked), done.data};
    if (done.parkedTo.empty()) return {};
    if (platform::Status active = os.Rename(done.parkedTo, done.data); !active)
        return {std::move(active), done.parkedTo};
    return {};
}

}  // namespace qs
