#include "data_switch.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "settings.h"
#include "texts.h"

namespace qs {

bool RemoveFolderTree(platform::Os& os, std::string path) {
    if (!path.empty() && path.back() == platform::kSeparator) path.pop_back();
    // A link goes alone: walking it would empty the folder it points to.
    if (os.IsLink(path)) return os.RemoveFolder(path);
    std::vector<platform::DirEntry> entries;
    os.ListFolder(path, entries);
    for (const platform::DirEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string child = path + platform::kSeparator + entry.name;
        os.MakeRemovable(child, entry.folder);
        if (entry.link)
            entry.folder ? os.RemoveFolder(child) : os.RemoveFile(child);
        else if (entry.folder)
            RemoveFolderTree(os, child);
        else
            os.RemoveFile(child);
    }
    return os.RemoveFolder(path);
}

namespace {

// Dru and Pav keep their options in the shared file while active; parking
// their data hands the options back to the launcher's settings.
void KeepOptionsOf(platform::Os& os, const Edition& edition, const std::string& game) {
    if (!edition.sharedConfig) return;
    const std::string shared = game + kSharedConfigFile;
    WriteSetting(os, section::kLastOptions, std::string(edition.optionsNameKey),
                 ReadIniValue(os, shared, kSharedConfigSection, "Options_File_Name"));
    WriteSetting(os, section::kLastOptions, std::string(edition.optionsPathKey),
                 ReadIniValue(os, shared, kSharedConfigSection, "Options_File_Path"));
}

// A parked name that is empty, names "Data" itself or is shared by two
// editions would make the game folder or one edition's data pass for
// another's: "Data" would be taken for stale and removed, or an edition
// started on the wrong data. Such settings come only from a hand edit.
bool ParkedNamesAreSound(const std::array<std::string, 3>& parked) {
    auto folded = [](std::string name) {
        while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    };
    std::vector<std::string> names{folded(kActiveDataFolder)};
    for (const std::string& name : parked) {
        const std::string f = folded(name);
        if (f.empty() || f == "." || std::find(names.begin(), names.end(), f) != names.end()) return false;
        names.push_back(f);
    }
    return true;
}

}  // namespace

bool SwitchDataFolder(platform::Os& os, View& view, std::string_view code, const Offered& offered) {
    view.SetMessage(text::kGreeting);

    const std::string game = ReadSetting(os, section::kPaths, kAppPathKey);
    std::array<std::string, 3> parked;
    for (size_t i = 0; i < kEditions.size(); ++i)
        parked[i] = ReadSetting(os, section::kDataFolders, std::string(kEditions[i].code));
    const std::string chosen = ReadSetting(os, section::kDataFolders, std::string(code));
    if (!ParkedNamesAreSound(parked)) {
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

    auto refuse = [&](const std::string& message) {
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
        if (!RemoveFolderTree(os, data)) return refuse(text::StaleDataNotRemoved(os.ToUtf8(data)));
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
        if (!os.Rename(data, ownerFolder)) return refuse(text::RenameFailed(os.ToUtf8(data), true));
    }
    if (!os.Rename(game + chosen, data)) {
        const bool restored = !owner || os.Rename(game + parked[*owner], data);
        return refuse(text::RenameFailed(os.ToUtf8(game + chosen), restored));
    }
    return true;
}

}  // namespace qs
