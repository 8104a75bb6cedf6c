// The Linux window driven by a game controller through the real SDL path:
// SDL's virtual joystick stands in for the pad, the window's own poller reads
// it as it reads a player's pad. On a real X server, where activation and
// focus are the server's.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <dirent.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "gamepad_poller.h"
#include "main.h"
#include "settings.h"
#include "temp_folder.h"
#include "test_os.h"

using qs::test::TempFolder;

namespace {

int Threads() {
    int n = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(tasks))
            if (e->d_name[0] != '.') ++n;
        closedir(tasks);
    }
    return n;
}

// A pad of SDL's own making, seen by SDL as any game controller is.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "quorvane-shell test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) qFatal("no virtual joystick: %s", SDL_GetError());
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_) qFatal("virtual joystick not opened: %s", SDL_GetError());
        instance_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() {
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    void Set(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Stick(int x, int y) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    }
    // Pressed and let go as a thumb does: long enough for the window's readings.
    void Tap(SDL_GameControllerButton b) {
        Set(b, true);
        QTest::qWait(120);
        Set(b, false);
        QTest::qWait(120);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

}  // namespace

class GamepadWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> launcher_, game_;
    std::unique_ptr<qs::test::TestOs> os_;
    std::unique_ptr<TFormMain> form_;

    std::string game(const std::string& name = {}) const { return *game_ / name; }
    std::string settingsPath() const { return os_->SettingsFolder() + qs::kSettingsFileName; }
    void WriteSettings(const std::string& appPath) {
        qs::test::WriteFile(settingsPath(), "[Paths]\r\nAppPath=" + appPath +
                                                "\r\n[Data folders]\r\nKel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n");
    }
    void MakeData(const std::string& folder) { qs::test::MakeFolder(game(folder)); }
    GamepadPoller* Poller() const { return form_->findChild<GamepadPoller*>(); }
    TFormMain& OpenAndShow() {
        form_ = std::make_unique<TFormMain>(*os_);
        form_->show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get())) qWarning("window not active");
        return *form_;
    }
    QString FocusName() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("none");
    }

private slots:
    void initTestCase() {
        // The test's own hold on SDL, for its virtual pad; the window's
        // poller loads the same library and sees the same pads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        QVERIFY2(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0, SDL_GetError());
    }
    void cleanupTestCase() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
    void init() {
        launcher_ = std::make_unique<TempFolder>();
        game_ = std::make_unique<TempFolder>();
        os_ = std::make_unique<qs::test::TestOs>(launcher_->path());
        os_->fakeStart = true;
        // SDL's virtual pads are no input devices of the system.
        os_->gameController = true;
    }
    void cleanup() {
        form_.reset();
        os_.reset();
        game_.reset();
        launcher_.reset();
    }

    // SDL is loaded once a controller is in sight, and starts no thread.
    // The d-pad and the stick move the focus from button to button, shown
    // as the focus rectangle; A starts the edition that has it.
    void focusMovesAndAStartsTheFocusedEdition() {
        WriteSettings(game());
        for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"})
            qs::test::WriteFile(game(exe), "#!/bin/sh\nexit 0\n");
        MakeData("Data");
        MakeData("Data_Dru");
        MakeData("Data_Pav");
        // No controller in sight: SDL is left alone.
        os_->gameController = false;
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(!form.ButtonPav->isHidden());
        QVERIFY(Poller());
        QTest::qWait(1500);
        QVERIFY(!Poller()->Ready());
        const int threads = Threads();
        os_->gameController = true;
        QTRY_VERIFY(Poller()->Ready());
        QCOMPARE(FocusName(), QStringLiteral("none"));  // an ordinary start: no button has it

        VirtualPad pad;
        QTRY_VERIFY(Poller()->Connected());
        QCOMPARE(Threads(), threads);  // SDL reads the pad in the window's own thread

        const QImage unfocused = form.ButtonKel->grab().toImage();
        pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // the first push: the first button
        QTRY_COMPARE(FocusName(), QStringLiteral("ButtonKel"));
        QVERIFY2(form.ButtonKel->grab().toImage() != unfocused, "the focus rectangle shows where the pad is");
        pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        QTRY_COMPARE(FocusName(), QStringLiteral("ButtonDru"));
        // The stick: one move per push, however long it is held short of the repeat.
        pad.Stick(30000, 0);
        QTRY_COMPARE(FocusName(), QStringLiteral("ButtonPav"));
        QTest::qWait(200);
        QCOMPARE(FocusName(), QStringLiteral("ButtonPav"));
        pad.Stick(0, 0);
        QTest::qWait(100);
        pad.Stick(0, -30000);  // up: back along the row
        QTRY_COMPARE(FocusName(), QStringLiteral("ButtonDru"));
        pad.Stick(0, 0);
        QTest::qWait(100);
        QVERIFY(os_->starts.empty());

        QSignalSpy quit(&form, &TFormMain::quitRequested);
        pad.Tap(SDL_CONTROLLER_BUTTON_A);
        QTRY_COMPARE(os_->starts.size(), size_t{1});
        QCOMPARE(os_->starts.front().program, game("quorvanedru.exe"));
        QTRY_COMPARE(quit.count(), 1);
        QVERIFY(QFileInfo::exists(QString::fromStdString(game("Data_Kel"))));  // Kel's data parked
    }

    // While a launch waits for another launcher's turn, the window takes no
    // input, and none from the pad either: A pressed again meanwhile starts
    // no second launch inside the first.
    void padWaitsWhileALaunchWaits() {
        WriteSettings(game());
        for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"})
            qs::test::WriteFile(game(exe), "#!/bin/sh\nexit 0\n");
        MakeData("Data");
        MakeData("Data_Dru");
        MakeData("Data_Pav");
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(!form.ButtonPav->isHidden());
        QTRY_VERIFY(Poller() && Poller()->Ready());
        VirtualPad pad;
        QTRY_VERIFY(Poller()->Connected());
        pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        pad.Tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        QTRY_COMPARE(FocusName(), QStringLiteral("ButtonDru"));

        std::atomic<bool> held{false};
        std::thread other([&] {
            const auto turn = os_->LockFolder(game(), 0);
            held = true;
            if (turn.lock) std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        });
        while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Pressed, and pressed again while the first press waits.
        QTimer::singleShot(150, [&] { pad.Set(SDL_CONTROLLER_BUTTON_A, false); });
        QTimer::singleShot(500, [&] { pad.Set(SDL_CONTROLLER_BUTTON_A, true); });
        QTimer::singleShot(700, [&] { pad.Set(SDL_CONTROLLER_BUTTON_A, false); });
        pad.Set(SDL_CONTROLLER_BUTTON_A, true);
        QTest::qWait(1500);
        other.join();
        QTRY_COMPARE(os_->starts.size(), size_t{1});
        QTest::qWait(300);
        QCOMPARE(os_->starts.size(), size_t{1});
        QCOMPARE(os_->starts.front().program, game("quorvanedru.exe"));
    }

    // With no game found, Start opens the real folder picker as Enter does;
    // B closes it as Cancel: the readings go on in the picker's modal loop.
    void startOpensThePickerAndBClosesIt() {
        WriteSettings("");
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(!form.ButtonChooseFolder->isHidden());
        QTRY_VERIFY(Poller() && Poller()->Ready());
        VirtualPad pad;
        QTRY_VERIFY(Poller()->Connected());

        bool pickerSeen = false, closedByPad = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (picker && !pickerSeen) {
                pickerSeen = true;
                // Let go of Start first: B alone closes it.
                QTimer::singleShot(200, [&] { pad.Set(SDL_CONTROLLER_BUTTON_B, true); });
            }
        });
        watch.start();
        // Should the pad fail, the picker closes after a while all the same.
        QTimer::singleShot(8000, [&] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        pad.Set(SDL_CONTROLLER_BUTTON_START, true);
        QTest::qWait(100);
        pad.Set(SDL_CONTROLLER_BUTTON_START, false);
        QTRY_VERIFY_WITH_TIMEOUT(pickerSeen, 5000);
        QElapsedTimer took;
        took.start();
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 9000);
        closedByPad = took.elapsed() < 5000;
        pad.Set(SDL_CONTROLLER_BUTTON_B, false);
        watch.stop();
        QVERIFY2(closedByPad, "the picker stayed open until the test closed it");
        QCOMPARE(qs::ReadSetting(*os_, qs::section::kPaths, qs::kAppPathKey), std::string());
        QVERIFY(!form.ButtonChooseFolder->isHidden());
    }

    // An error box: B closes it too.
    void bClosesABox() {
        WriteSettings("");
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(Poller() && Poller()->Ready());
        VirtualPad pad;
        QTRY_VERIFY(Poller()->Connected());
        bool boxSeen = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, [&] {
            if (!boxSeen && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxSeen = true;
                pad.Set(SDL_CONTROLLER_BUTTON_B, true);
            }
        });
        watch.start();
        QTimer::singleShot(8000, [&] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        QElapsedTimer took;
        took.start();
        QMessageBox::critical(&form, QStringLiteral("test"), QStringLiteral("a box"));
        watch.stop();
        pad.Set(SDL_CONTROLLER_BUTTON_B, false);
        QVERIFY(boxSeen);
        QVERIFY2(took.elapsed() < 5000, "the box stayed open until the test closed it");
    }
};

QTEST_MAIN(GamepadWindowTest)
#include "gamepad_window_test.moc"
