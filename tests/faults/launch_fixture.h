#pragma once
// A game folder whose data folders are laid out by whose data they hold, and
// clicks on its buttons that start nothing real.
#include <array>
#include <string>

#include "game_fixture.h"
#include "launch.h"

namespace qs::test {

// Whose data each folder holds ("" = absent), in the order of kDataFolders.
using Layout = std::array<std::string, 4>;
inline const std::array<std::string, 4> kDataFolders{"Data", "Data_Kel", "Data_Dru", "Data_Pav"};
inline constexpr Offered kAllOffered{true, true, true};

class LaunchFixture : public GameFixture {
protected:
    LaunchFixture() { os.fakeStart = true; }

    void LayOut(const Layout& layout) {
        for (size_t i = 0; i < kDataFolders.size(); ++i)
            if (!layout[i].empty()) MakeData(kDataFolders[i], layout[i]);
    }
    Layout Now() const {
        Layout now;
        for (size_t i = 0; i < kDataFolders.size(); ++i) now[i] = Owner(kDataFolders[i]);
        return now;
    }
    LaunchOutcome Click(const std::string& code, const Offered& offered = kAllOffered) {
        return LaunchEdition(os, view, code, offered);
    }
    // A fresh click: the last one's starts, messages and quit request forgotten.
    void Reset() {
        os.starts.clear();
        view = RecordingView();
    }
};

}  // namespace qs::test
