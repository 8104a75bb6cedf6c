#include "stale_data_note.h"

#include "settings.h"
#include "texts.h"

namespace qs {

void NoteStaleDataMoved(platform::Os& os, const std::string& setAside) {
    try {
        WriteSetting(os, section::kLastLaunch, kStaleDataKey, setAside.empty() ? kStaleDataInTrash : setAside);
    } catch (const std::exception&) {
    }
}

std::string TakeStaleDataNote(platform::Os& os) {
    const std::string where = ReadSetting(os, section::kLastLaunch, kStaleDataKey);
    if (where.empty()) return {};
    // Shown even where the settings refuse to forget it: better twice than never.
    try {
        WriteSetting(os, section::kLastLaunch, kStaleDataKey, "");
    } catch (const std::exception&) {
    }
    if (where == kStaleDataInTrash) {
#ifdef _WIN32
        return text::kStaleDataRecycled;
#else
        return text::kStaleDataTrashed;
#endif
    }
    if (!os.FolderExists(where)) return {};
    return text::Fill(text::kStaleDataSetAside, {os.ToUtf8(where)});
}

}  // namespace qs
