// Renames refused at each step of a launch's switch, from every starting state
// that renames: nothing starts, nothing is lost, the folders are as they were
// or the message says they are not, and the next click, once renames work
// again, starts the chosen edition on its own data.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "editions.h"
#include "launch_fixture.h"
#include "settings.h"
#include "texts.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "posix/system_error.h"
#endif

namespace qs::test {
namespace {

struct StartState {
    const char* name;
    Layout layout;
    Offered offered;
    int owner;  // the edition whose data is "Data"; -1 for none
};

const StartState kStates[] = {
    {"KelActive", {"Kel", "", "Dru", "Pav"}, kAllOffered, 0},
    {"DruActive", {"Dru", "Kel", "", "Pav"}, kAllOffered, 1},
    {"PavActive", {"Pav", "Kel", "Dru", ""}, kAllOffered, 2},
    // Kel's executable went while its data was active.
    {"KelActiveNotOffered", {"Kel", "", "Dru", "Pav"}, {false, true, true}, 0},
    {"AllParked", {"", "Kel", "Dru", "Pav"}, kAllOffered, -1},
    {"StaleData", {"stale", "Kel", "Dru", "Pav"}, kAllOffered, -1},
};

// Which renames the file system refuses: parking "Data", activating the
// chosen edition's folder, or activating and then putting the parked data back.
enum class Fault { Park, Activate, ActivateAndRestore };
const char* const kFaultNames[] = {"Park", "Activate", "ActivateAndRestore"};

struct RenameCase {
    StartState state;
    size_t chosen;
    Fault fault;
    std::string name() const {
        return std::string(state.name) + "_Choose" + std::string(kEditions[chosen].code) + "_" +
               kFaultNames[static_cast<int>(fault)];
    }
};

std::vector<RenameCase> AllCases() {
    std::vector<RenameCase> cases;
    for (const StartState& s : kStates)
        for (size_t chosen = 0; chosen < kEditions.size(); ++chosen) {
            if (!s.offered[chosen]) continue;
            // The active edition's own data stays where it is: no rename to refuse.
            if (s.owner >= 0 && static_cast<size_t>(s.owner) == chosen) continue;
            cases.push_back({s, chosen, Fault::Activate});
            if (s.owner < 0) continue;  // nothing to park
            cases.push_back({s, chosen, Fault::Park});
            cases.push_back({s, chosen, Fault::ActivateAndRestore});
        }
    return cases;
}

class RefusedRename : public LaunchFixture, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RefusedRename, NothingStartsNothingIsLostAndTheNextClickWorks) {
    const RenameCase& c = GetParam();
    const std::string code(kEditions[c.chosen].code);
    const std::string data = game / "Data";
    const std::string chosenFolder = game / kDataFolders[c.chosen + 1];
    const std::string sharedBefore = "[Druification]\r\nOptions_File_Name=Mine.dat\r\nOptions_File_Path=.\\My\\\r\n";
    WriteFile(game / "Dru.ini", sharedBefore);
    LayOut(c.state.layout);
    // Whose options "Dru.ini" holds, as a launch before this one left it.
    WriteSetting(os, "Last options", "Options_In_Dru_Ini", "Pav");

    // What the player is told, and where the folders stand after the step that failed.
    Layout expected = c.state.layout;
    std::string message;
    const bool hasOwner = c.state.owner >= 0;
    const std::string ownerFolder = hasOwner ? game / kDataFolders[c.state.owner + 1] : std::string();
    switch (c.fault) {
        case Fault::Park:
            os.failingRenames = {data};
            message = text::RenameFailed(data, true, TestOs::kRefused.reason);
            break;
        case Fault::Activate:
            os.failingRenames = {chosenFolder};
            // A stale "Data" set aside before the activation is put back too.
            message = text::RenameFailed(chosenFolder, true, TestOs::kRefused.reason);
            break;
        case Fault::ActivateAndRestore:
            os.failingRenames = {chosenFolder, ownerFolder};
            expected[0] = "";
            expected[c.state.owner + 1] = std::string(kEditions[c.state.owner].code);
            message = text::RenameFailed(chosenFolder, false, TestOs::kRefused.reason);
            break;
    }

    Click(code, c.state.offered);
    EXPECT_TRUE(os.starts.empty());
    EXPECT_FALSE(view.quitRequested);
    EXPECT_EQ(view.message(), message);
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(ReadFile(game / "Dru.ini"), sharedBefore) << "nothing handed over to the game";
    // The record put back as it was; where the folders could not be, it trusts no one.
    EXPECT_EQ(record("Options_In_Dru_Ini"),
              c.fault == Fault::ActivateAndRestore ? "None" : "Pav");

    os.failingRenames.clear();
    Reset();
    Click(code, c.state.offered);
    ASSERT_EQ(os.starts.size(), 1u) << view.message();
    EXPECT_EQ(os.starts[0].program, game / std::string(kEditions[c.chosen].executable));
    EXPECT_TRUE(view.quitRequested);
    // The started edition runs on its own data; every other edition's is parked.
    Layout recovered{code, "Kel", "Dru", "Pav"};
    recovered[c.chosen + 1] = "";
    EXPECT_EQ(Now(), recovered);
}

INSTANTIATE_TEST_SUITE_P(EachStep, RefusedRename, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return info.param.name(); });

#ifdef __linux__
// The same refusals from the file system itself: an immutable folder can be
// neither renamed nor renamed into, for root too.
class Immutable {
public:
    explicit Immutable(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {
        int flags = 0;
        if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        ok_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~Immutable() {
        int flags = 0;
        if (ok_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

struct RealRefusal {
    const char* name;
    const char* immutable;  // relative to the game folder; "" for the game folder itself
    const char* failedFolder;  // "" when no lock can be had, so nothing is tried
    bool restored;
};

class RealRefusedRename : public LaunchFixture, public ::testing::WithParamInterface<RealRefusal> {};

TEST_P(RealRefusedRename, StartsNothingAndKeepsTheFolders) {
    const RealRefusal& r = GetParam();
    const Layout before{"Kel", "", "Dru", "Pav"};
    LayOut(before);
    {
        Immutable locked(game / r.immutable);
        if (!locked.ok()) GTEST_SKIP() << "this file system or user cannot make folders immutable";
        Click("Dru");
    }
    EXPECT_TRUE(os.starts.empty());
    // The system's own words for why: an immutable folder refuses root too.
    const std::string why = platform::posix::ErrnoStatus(EPERM).reason;
    if (*r.failedFolder)
        EXPECT_EQ(view.message(), text::RenameFailed(game / r.failedFolder, r.restored, why));
    else  // a game folder that takes no new name takes no lock file either: said as "can't be written", naming it
        EXPECT_EQ(view.message(),
                  text::GameFolderNotLocked(game.path(), "'" + game / ".quorvane-shell.lock" + "': " + why, true));
    EXPECT_EQ(Now(), before);
}

INSTANTIATE_TEST_SUITE_P(
    FileSystem, RealRefusedRename,
    ::testing::Values(RealRefusal{"GameFolderLocked", "", "", true},
                      RealRefusal{"ChosenDataInUse", "Data_Dru", "Data_Dru", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The edition whose data is "Data" already starts from a game folder that
// takes no rename (a read-only medium, an immutable folder): nothing moves.
TEST_F(LaunchFixture, ActiveEditionStartsFromAFolderThatTakesNoRename) {
    for (const char* code : {"Kel", "Dru"}) {
        SCOPED_TRACE(code);
        Reset();
        for (const std::string& folder : kDataFolders) std::filesystem::remove_all(game / folder);
        Layout before{"Kel", "", "Dru", "Pav"};
        if (std::string(code) == "Dru") before = {"Dru", "Kel", "", "Pav"};
        LayOut(before);
        WriteFile(game / "Dru.ini", "[Druification]\r\nOptions_File_Name=Mine.dat\r\n");
        {
            Immutable locked(game.path());
            if (!locked.ok()) GTEST_SKIP() << "this file system or user cannot make folders immutable";
            Click(code);
        }
        ASSERT_EQ(os.starts.size(), 1u) << view.message();
        EXPECT_TRUE(view.quitRequested);
        EXPECT_EQ(Now(), before);
        if (std::string(code) == "Dru") {
            EXPECT_EQ(ReadIniValue(os, game / "Dru.ini", "Druification", "Options_File_Name"), "Mine.dat");
        }
    }
}
#endif

}  // namespace
}  // namespace qs::test
