// The offer to start again as administrator after a refusal for lack of
// rights: the Win32 window in this process, with the system's rights and the
// start as administrator answered by the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command_line.h"
#include "error.h"
#include "form_view.h"
#include "game_fixture.h"
#include "main.h"
#include "settings.h"
#include "texts.h"
#include "top_window.h"
#include "win32/wide_text.h"

namespace qs::test {
namespace {

// Answers each message box this process shows, from another thread, with the
// next of `answers` (then IDOK), noting the texts in order.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::vector<int> answers) : answers_(std::move(answers)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::wstring> Texts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }

private:
    // The box's message: its longest static text.
    static std::wstring MessageOf(HWND box) {
        std::wstring longest;
        for (HWND child = nullptr; (child = FindWindowExW(box, child, L"Static", nullptr));) {
            wchar_t text[2048] = L"";
            GetWindowTextW(child, text, 2048);
            if (lstrlenW(text) > static_cast<int>(longest.size())) longest = text;
        }
        return longest;
    }
    void Run() {
        HWND answered = nullptr;
        while (!stop_) {
            const HWND box = WindowOf(GetCurrentProcessId(), L"#32770");
            if (box && box != answered) {
                size_t n;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    texts_.push_back(MessageOf(box));
                    n = texts_.size();
                }
                const int answer = n <= answers_.size() ? answers_[n - 1] : IDOK;
                PostMessageW(box, WM_COMMAND, answer, 0);
                answered = box;
            }
            Sleep(20);
        }
    }

    std::vector<int> answers_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::wstring> texts_;
    std::thread thread_;
};

// Rights answered by the test: whether the process counts as elevated, and
// each request to start again as administrator (its arguments), answered
// with `start`.
class FakeRights : public win32::Rights {
public:
    bool elevated = false;
    std::vector<std::string> starts;
    platform::Status start;

    bool IsElevated() override { return elevated; }
    platform::Status StartSelfElevated(const std::string& arguments) override {
        starts.push_back(arguments);
        return start;
    }
};

std::wstring W(const std::string& utf8) { return platform::win32::WideFromUtf8(utf8); }

class ElevationTest : public GameFixture {
protected:
    ElevationTest() {
        os.fakeStart = true;
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) WriteFile(game / name, "");
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }
    void Open() {
        ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
        form.Show(SW_SHOWNORMAL);
        MSG msg;
        const DWORD start = GetTickCount();
        while (form.OfferedNow() != Offered{true, true, true} && GetTickCount() - start < 5000) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                if (msg.message != WM_QUIT) form.Deliver(msg);
            Sleep(10);
        }
        ASSERT_EQ(form.OfferedNow(), (Offered{true, true, true}));
    }
    // The refused "Dru.ini" write, with its full stop, as the box shows it.
    std::wstring DruIniRefusal() { return Refusal(game / "Dru.ini"); }
    std::wstring Refusal(const std::string& path) {
        return W(ui::ErrorBoxText(text::UnableToWrite(path, TestOs::kDenied.reason)));
    }
    std::wstring Offer(const std::wstring& refusal) { return refusal + L"\r\n\r\n" + W(text::kAskElevation.str()); }

    FakeRights rights;
    TFormMain form{os, rights};
};

TEST_F(ElevationTest, YesStartsTheLauncherAgainOnTheSameEditionAndQuits) {
    os.deniedWrites = {game / "Dru.ini"};
    Open();
    BoxAnswerer boxes({IDYES});
    form.ButtonDruClick();
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Offer(DruIniRefusal())});
    EXPECT_EQ(rights.starts, std::vector<std::string>{"--launch Dru"});
    EXPECT_TRUE(form.QuitRequested());
    EXPECT_TRUE(os.starts.empty());
}

TEST_F(ElevationTest, NoOrARefusedPromptLeavesAllAsAfterTheError) {
    struct Case {
        const char* what;
        int answer;
        platform::Status start;
        size_t elevatedStarts;
    };
    const Case cases[] = {
        {"No", IDNO, {}, 0},
        {"Yes, then the system's prompt refused", IDYES, {ERROR_CANCELLED, "The operation was canceled by the user.", false}, 1},
    };
    os.deniedWrites = {game / "Dru.ini"};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rights.starts.clear();
        rights.start = c.start;
        {
            BoxAnswerer boxes({c.answer});
            form.ButtonPavClick();
            EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Offer(DruIniRefusal())}) << "one box, nothing after it";
        }
        EXPECT_EQ(rights.starts.size(), c.elevatedStarts);
        EXPECT_FALSE(form.QuitRequested());
        EXPECT_TRUE(IsWindowVisible(FormWindow(form)));
        EXPECT_EQ(Owner("Data"), "Kel") << "the folders put back, as after the error";
        EXPECT_TRUE(os.starts.empty());
        EXPECT_EQ(form.OfferedNow(), (Offered{true, true, true})) << "the buttons as usual";
    }
}

TEST_F(ElevationTest, AFailedStartAsAdministratorIsShownWithTheSystemsReason) {
    os.deniedWrites = {game / "Dru.ini"};
    rights.start = {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.", false};
    Open();
    BoxAnswerer boxes({IDYES});
    form.ButtonDruClick();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::wstring>{
                                 Offer(DruIniRefusal()),
                                 W(text::ElevationFailed("The system cannot find the file specified."))}));
    EXPECT_FALSE(form.QuitRequested());
}

TEST_F(ElevationTest, NoOfferWhereAdministratorRightsCantHelp) {
    Open();
    {
        SCOPED_TRACE("already running as administrator");
        rights.elevated = true;
        os.deniedWrites = {game / "Dru.ini"};
        BoxAnswerer boxes({});
        form.ButtonDruClick();
        EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{DruIniRefusal()});
    }
    {
        SCOPED_TRACE("refused for another reason: the file is held open by another program");
        rights.elevated = false;
        os.deniedWrites.clear();
        WriteFile(game / "Dru.ini", "");
        WriteBlocker blocker(game / "Dru.ini");
        BoxAnswerer boxes({});
        form.ButtonPavClick();
        // The plain box, with the system's own reason.
        ASSERT_EQ(boxes.Texts().size(), 1u);
        const std::wstring head = W(text::UnableToWrite(game / "Dru.ini")) + L"\n";
        EXPECT_EQ(boxes.Texts()[0].substr(0, head.size()), head);
        EXPECT_GT(boxes.Texts()[0].size(), head.size() + 1);
    }
    EXPECT_TRUE(rights.starts.empty());
    EXPECT_FALSE(form.QuitRequested());
}

TEST_F(ElevationTest, ARefusalWhileSeedingStartsAgainWithoutArguments) {
    WriteFile(settingsPath(), "[Paths]\r\nAppPath=" + game.path() + "\r\n");
    os.deniedWrites = {settingsPath()};
    BoxAnswerer boxes({IDYES});
    ASSERT_TRUE(form.Create(GetModuleHandleW(nullptr)));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], Offer(Refusal(settingsPath())));
    EXPECT_EQ(rights.starts, std::vector<std::string>{""});
    EXPECT_TRUE(form.QuitRequested()) << "the entry then shows no window";
}

TEST_F(ElevationTest, AStoppedShortcutLaunchOffersTheSameEdition) {
    Open();
    ui::DirectLaunch launch;
    launch.code = "Pav";
    launch.outcome.refusal = qs::Refusal::kRights;
    launch.message = text::RenameFailed(game / "Data", true);
    BoxAnswerer boxes({IDYES});
    form.ShowStoppedLaunch(launch);
    EXPECT_EQ(FormMessage(form), W(text::RenameFailed(game / "Data", true)));
    EXPECT_EQ(boxes.Texts(), std::vector<std::wstring>{Offer(FormMessage(form))});
    EXPECT_EQ(rights.starts, std::vector<std::string>{"--launch Pav"});
    EXPECT_TRUE(form.QuitRequested());
}

// What the system says of a write refused for rights, and of one refused
// otherwise. (Under Wine as root a read-only file is written all the same: a
// folder in the file's place is what refuses access there.)
TEST(Win32OsRights, ARefusedIniWriteSaysWhetherRightsWereTheReason) {
    TempFolder folder;
    const std::string notAFile = folder / "Dru.ini";
    MakeFolder(notAFile);
    const platform::Status intoAFolder = platform::NativeOs().WriteIni(notAFile, "Druification", "Options_File_Name", "x");
    EXPECT_FALSE(intoAFolder) << "a folder was written as a file";
    EXPECT_TRUE(intoAFolder.accessDenied) << intoAFolder.reason;

    const std::string held = folder / "held.ini";
    WriteFile(held, "");
    WriteBlocker blocker(held);
    const platform::Status whileHeld = platform::NativeOs().WriteIni(held, "Druification", "Options_File_Name", "x");
    EXPECT_FALSE(whileHeld) << "a file held open without sharing was written";
    EXPECT_FALSE(whileHeld.accessDenied) << whileHeld.reason;
}

// The real start as administrator: this test program started again through
// the shell's "runas" with the arguments given. It runs no test, and its
// report file shows that it ran and read them. (Wine asks no one: its
// processes already hold an elevated token.)
TEST(Win32OsRights, StartsThisProgramAgainWithTheArguments) {
    TempFolder folder;
    const std::string report = folder / "again.xml";
    const platform::Status started =
        win32::NativeRights().StartSelfElevated("--gtest_filter=-* \"--gtest_output=xml:" + report + "\"");
    ASSERT_TRUE(started) << started.code << " " << started.reason;
    const DWORD begin = GetTickCount();
    while (!Exists(report) && GetTickCount() - begin < 20000) Sleep(50);
    ASSERT_TRUE(Exists(report)) << "the program did not run again with its arguments";
    Sleep(200);  // the report is written whole before the program ends
    EXPECT_NE(ReadFile(report).find("tests=\"0\""), std::string::npos) << ReadFile(report);
}

}  // namespace
}  // namespace qs::test
