#include "wine_choice.h"

#include "settings.h"
#include "texts.h"

namespace qs {

std::string WinePickerStartFolder(platform::Os& os) {
    const std::string wine = ReadSetting(os, section::kPaths, kWineKey);
    const size_t slash = wine.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    const std::string folder = wine.substr(0, slash + 1);
    return os.FolderExists(folder) ? folder : std::string();
}

WineChoice ChooseWine(platform::Os& os, const std::string& wine) {
    platform::WineHost* const host = os.Wine();
    if (const platform::Status checked = host ? host->CheckWine(wine) : platform::Status{}; !checked)
        return {false, text::WineRefused(os.ToUtf8(wine), checked.reason)};
    WriteSetting(os, section::kPaths, kWineKey, wine);
    if (host) host->UseWine(wine);
    return {true, text::Fill(text::kWineChosen, {os.ToUtf8(wine)})};
}

}  // namespace qs
