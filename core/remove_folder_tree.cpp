#include "remove_folder_tree.h"

#include <vector>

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

}  // namespace qs
