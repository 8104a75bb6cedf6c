// A stale "Data" moved to the Trash / Recycle Bin: whole, links kept as
// links, and where no trash can take it, left exactly where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "os.h"
#include "path_separator.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "../posix/scoped_env.h"
#endif

namespace qs::test {
namespace {

namespace fs = std::filesystem;

platform::Os& os = platform::NativeOs();

// Every entry under a folder by relative path: a file's content, "<dir>", or
// "-> target" for a link, which is never followed.
using Tree = std::map<std::string, std::string>;

Tree Snapshot(const std::string& folder) {
    Tree tree;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (it->is_symlink()) {
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            tree[name] = "<dir>";
        } else {
            tree[name] = ReadFile(it->path().string());
        }
    }
    return tree;
}

// A stale "Data" as the game makes it: saves, a subfolder, a hidden file, a
// read-only file.
void MakeStaleData(const std::string& data) {
    MakeFolder(data);
    MakeFolder(data + platform::kSeparator + "Saves");
    WriteFile(data + platform::kSeparator + "Saves" + platform::kSeparator + "newest.sav", "the newest save");
    WriteFile(data + platform::kSeparator + "Morrow.bsa", "archive");
    WriteFile(data + platform::kSeparator + ".hidden", "hidden");
    MakeHidden(data + platform::kSeparator + ".hidden");
    WriteFile(data + platform::kSeparator + "locked.esp", "read-only");
    SetReadOnly(data + platform::kSeparator + "locked.esp", true);
}

TEST(TrashTest, MissingPathFailsWithTheSystemsReason) {
    TempFolder t;
    const platform::Status status = os.MoveToTrash(t / "Data");
    EXPECT_FALSE(status);
    EXPECT_NE(status.code, 0);
    EXPECT_FALSE(status.reason.empty());
}

#ifdef _WIN32

// Where the shell can recycle it, the folder is gone from the game folder;
// where it can't (Wine's shell has no recycling file operation), it stays
// whole: the shell never deletes it for good.
TEST(TrashTest, FolderIsRecycledOrLeftWhole) {
    TempFolder t;
    MakeStaleData(t / "Data");
    const Tree before = Snapshot(t / "Data");

    const platform::Status status = os.MoveToTrash(t / "Data");
    if (status) {
        EXPECT_FALSE(Exists(t / "Data"));
    } else {
        EXPECT_FALSE(status.reason.empty());
        EXPECT_EQ(Snapshot(t / "Data"), before);
    }
}

#else

// Percent-decoding of a trash info file's Path.
std::string Decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string InfoPath(const std::string& infoFile) {
    const std::string text = ReadFile(infoFile);
    const size_t at = text.find("\nPath=");
    if (at == std::string::npos) return "";
    const size_t end = text.find('\n', at + 6);
    return Decoded(text.substr(at + 6, end - at - 6));
}

// A home and a data home of their own, so no test touches the real Trash,
// and a working folder that must stay empty.
class TrashFixture : public ::testing::Test {
protected:
    TrashFixture()
        : homeEnv_("HOME", home_.path()),
          dataEnv_("XDG_DATA_HOME", home_ / "data"),
          trash_(home_ / "data/Trash/") {
        MakeFolder(home_ / "data");
        cwd_ = fs::current_path();
        fs::current_path(work_.path());
    }
    ~TrashFixture() override { fs::current_path(cwd_); }

    TempFolder home_, game_, outside_, work_;
    ScopedEnv homeEnv_, dataEnv_;
    std::string trash_;
    fs::path cwd_;
};

TEST_F(TrashFixture, FolderGoesWholeWithLinksKeptAsLinks) {
    MakeStaleData(game_ / "Data");
    WriteFile(outside_ / "mine.txt", "not the game's");
    fs::create_directory_symlink(outside_.path(), game_ / "Data/elsewhere");
    const Tree before = Snapshot(game_ / "Data");
    ASSERT_EQ(before.at("elsewhere"), "-> " + outside_.path());

    ASSERT_TRUE(os.MoveToTrash(game_ / "Data"));

    EXPECT_FALSE(Exists(game_ / "Data"));
    EXPECT_EQ(Snapshot(trash_ + "files/Data"), before);
    EXPECT_EQ(Snapshot(outside_.path()), (Tree{{"mine.txt", "not the game's"}}));
    EXPECT_EQ(InfoPath(trash_ + "info/Data.trashinfo"), game_ / "Data");
    EXPECT_TRUE(FolderNames(work_.path()).empty());
}

TEST_F(TrashFixture, SecondStaleDataKeepsTheFirst) {
    MakeFolder(game_ / "Data");
    WriteFile(game_ / "Data/first.sav", "first");
    ASSERT_TRUE(os.MoveToTrash(game_ / "Data"));
    MakeFolder(game_ / "Data");
    WriteFile(game_ / "Data/second.sav", "second");
    ASSERT_TRUE(os.MoveToTrash(game_ / "Data/"));

    const std::vector<std::string> kept = FolderNames(trash_ + "files");
    ASSERT_EQ(kept.size(), 2u);
    Tree all;
    for (const std::string& name : kept) {
        for (const auto& [file, content] : Snapshot(trash_ + "files/" + name)) all[file] = content;
        EXPECT_EQ(InfoPath(trash_ + "info/" + name + ".trashinfo"), game_ / "Data");
    }
    EXPECT_EQ(all, (Tree{{"first.sav", "first"}, {"second.sav", "second"}}));
}

// A fresh account has no data home yet: it is made, as for any user data.
TEST_F(TrashFixture, MissingDataHomeIsMade) {
    ScopedEnv fresh("XDG_DATA_HOME", home_ / "new/share");
    MakeStaleData(game_ / "Data");
    ASSERT_TRUE(os.MoveToTrash(game_ / "Data"));
    EXPECT_TRUE(IsFolder(home_ / "new/share/Trash/files/Data"));
}

// With no home trash to be had, Qt would take the working folder for one.
TEST_F(TrashFixture, NoHomeTrashLeavesTheFolderInPlace) {
    WriteFile(home_ / "data/Trash", "a file where the trash would be");
    MakeStaleData(game_ / "Data");
    const Tree before = Snapshot(game_ / "Data");

    const platform::Status status = os.MoveToTrash(game_ / "Data");

    EXPECT_FALSE(status);
    EXPECT_EQ(status.code, ENOTDIR);
    EXPECT_FALSE(status.reason.empty());
    EXPECT_EQ(Snapshot(game_ / "Data"), before);
    EXPECT_TRUE(FolderNames(work_.path()).empty()) << "nothing made in the working folder";
}

// Runs `body` in a child process that has a small file system of its own
// mounted at `mountPoint`, seen by no other process. 77: no right to mount.
int OnOtherDrive(const std::string& mountPoint, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("qs-drive", mountPoint.c_str(), "tmpfs", 0, "size=8m,mode=0777") != 0) {
            _exit(77);
        }
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(TrashFixture, OtherDriveUsesItsOwnTrash) {
    TempFolder drive;
    const int result = OnOtherDrive(drive.path(), [&] {
        MakeStaleData(drive / "Game/Data");
        const Tree before = Snapshot(drive / "Game/Data");
        ASSERT_TRUE(os.MoveToTrash(drive / "Game/Data"));
        const std::string own = drive / (".Trash-" + std::to_string(getuid()) + "/");
        EXPECT_FALSE(Exists(drive / "Game/Data"));
        EXPECT_EQ(Snapshot(own + "files/Data"), before);
        EXPECT_EQ(InfoPath(own + "info/Data.trashinfo"), drive / "Game/Data");
        EXPECT_FALSE(Exists(trash_ + "files/Data"));
    });
    if (result == 77) GTEST_SKIP() << "mounting a file system needs rights this run lacks";
    EXPECT_EQ(result, 0);
}

// The drive's trash can't be made and the home trash is on another drive:
// moving there would mean copying, so it fails and nothing moves.
TEST_F(TrashFixture, OtherDriveWithoutTrashLeavesTheFolderInPlace) {
    TempFolder drive;
    const int result = OnOtherDrive(drive.path(), [&] {
        WriteFile(drive / (".Trash-" + std::to_string(getuid())), "not a folder");
        MakeStaleData(drive / "Game/Data");
        fs::create_directory_symlink(outside_.path(), drive / "Game/Data/elsewhere");
        const Tree before = Snapshot(drive / "Game/Data");

        const platform::Status status = os.MoveToTrash(drive / "Game/Data");

        EXPECT_FALSE(status);
        EXPECT_EQ(status.code, EXDEV);
        EXPECT_FALSE(status.reason.empty());
        EXPECT_EQ(Snapshot(drive / "Game/Data"), before);
        EXPECT_TRUE(FolderNames(trash_ + "files").empty());
    });
    if (result == 77) GTEST_SKIP() << "mounting a file system needs rights this run lacks";
    EXPECT_EQ(result, 0);
}

#endif

}  // namespace
}  // namespace qs::test
