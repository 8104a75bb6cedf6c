#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"
#include "test_os.h"
#include "view.h"

namespace qs::test {

class RecordingView : public View {
public:
    void SetMessage(const std::string& text) override { messages.push_back(text); }
    void RequestQuit() override { quitRequested = true; }
    std::string message() const { return messages.empty() ? std::string() : messages.back(); }

    std::vector<std::string> messages;
    bool quitRequested = false;
};

// A launcher folder with seeded settings pointing at an empty game folder.
class GameFixture : public ::testing::Test {
protected:
    GameFixture();

    std::string settingsPath() const { return launcher / "quorvane-shell.ini"; }
    std::string setting(const std::string& section, const std::string& key);
    // One key of the game folder's record of options (whose "Dru.ini" holds, the parked ones).
    std::string record(const std::string& key);
    std::string recordPath() const { return game / ".quorvane-shell-state.ini"; }
    // A data folder holding a marker that names whose data it is.
    void MakeData(const std::string& folder, const std::string& owner);
    // Whose data the folder holds, "" when it is gone.
    std::string Owner(const std::string& folder) const;
    // What a launch of Dru leaves with the default settings: its data active,
    // Kel's parked, and Dru's default options handed over in "Dru.ini".
    void ExpectDruActiveWithDefaultOptions();

    TempFolder launcher;
    TempFolder game;
    TestOs os{launcher.path()};
    RecordingView view;
};

}  // namespace qs::test
