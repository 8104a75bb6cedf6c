// The Linux window on a temporary launcher folder and game folder: what the
// timer offers, the keyboard, clicks that launch through the core (programs
// are recorded, not started), and the error boxes.
#include <QAccessible>
#include <QMenu>
#include <QToolTip>
#include <QHelpEvent>
#include <QClipboard>
#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <memory>

#include <unistd.h>
#include <utime.h>

#include "direct_launch.h"
#include "main.h"
#include "error.h"
#include "settings.h"
#include "temp_folder.h"
#include "test_os.h"
#include "language.h"
#include "texts.h"

using qs::test::TempFolder;
namespace ui = qs::ui;

namespace {

// The real system, with refusals the window must show in its error box; the
// core's own tests check that the platform raises these very texts.
class FaultyOs : public qs::test::TestOs {
public:
    using TestOs::TestOs;
    std::vector<std::string> refusedWrites;  // INI files that cannot be written
    bool registryFails = false;

    qs::platform::Status WriteIni(const std::string& p, const std::string& s, const std::string& k,
                                  const std::string& v) override {
        for (const std::string& refused : refusedWrites)
            if (p == refused) return kRefused;
        return TestOs::WriteIni(p, s, k, v);
    }
    std::string ReadRegistryString(const std::string& key, const std::string& value) override {
        if (registryFails) throw qs::Error("Invalid data type for '" + value + "'");
        return TestOs::ReadRegistryString(key, value);
    }
};

// Closes the next error box once `ready` holds (or after a while), noting what it showed.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(std::function<bool()> ready = {}) : ready_(std::move(ready)) {
        connect(&poll_, &QTimer::timeout, this, &BoxCloser::Poll);
        poll_.start(10);
        started_.start();
    }
    int shown = 0;
    bool readyWhileOpen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (ready_ && !ready_() && started_.elapsed() < 5000) return;
        ++shown;
        readyWhileOpen = !ready_ || ready_();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->done(QMessageBox::Ok);
    }
    std::function<bool()> ready_;
    QTimer poll_;
    QElapsedTimer started_;
};

QString Shown(const TFormMain& form) {
    const qs::Offered o = form.OfferedNow();
    return QString("%1 %2 %3").arg(o[0] ? "Kel" : "-", o[1] ? "Dru" : "-", o[2] ? "Pav" : "-");
}

QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("none");
}

// The window being created, before its constructor has returned.
TFormMain* FindForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFormMain*>(w)) return f;
    return nullptr;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> launcher_, game_;
    std::unique_ptr<FaultyOs> os_;
    std::unique_ptr<TFormMain> form_;

    std::string game(const std::string& name = {}) const { return *game_ / name; }
    std::string settingsPath() const { return os_->SettingsFolder() + qs::kSettingsFileName; }

    void UseLauncherFolder(const std::string& folder) {
        os_ = std::make_unique<FaultyOs>(folder);
        os_->fakeStart = true;
    }
    // The settings as a player's machine has them after the first start.
    void WriteSettings(const std::string& appPath, bool withDataFolders = true) {
        std::string ini = "[Paths]\r\nAppPath=" + appPath + "\r\n";
        if (withDataFolders) ini += "[Data folders]\r\nKel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n";
        qs::test::WriteFile(settingsPath(), ini);
    }
    void Install(const char* executable) { qs::test::WriteFile(game(executable), "#!/bin/sh\nexit 0\n"); }
    void InstallAll() {
        Install("quorvane.exe");
        Install("quorvanedru.exe");
        Install("quorvanepav.exe");
    }
    void MakeData(const std::string& folder, const std::string& owner) {
        qs::test::MakeFolder(game(folder));
        qs::test::WriteFile(game(folder + "/owner"), owner);
    }
    std::string Owner(const std::string& folder) const { return qs::test::ReadFile(game(folder + "/owner")); }
    // Kel's data active, the other two parked.
    void MakeKelActive() {
        MakeData("Data", "Kel");
        MakeData("Data_Dru", "Dru");
        MakeData("Data_Pav", "Pav");
    }

    TFormMain& Open() {
        form_ = std::make_unique<TFormMain>(*os_);
        return *form_;
    }
    TFormMain& OpenAndShow() {
        Open().show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get())) qWarning("window not active");
        return *form_;
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(form_->windowHandle(), Qt::Key(key), mods);
    }
    // Another window takes the activation; `whileAway` runs while it has it;
    // then the launcher is activated again. On a real X server both go
    // through the server's focus events.
    void Reactivate(const std::function<void()>& whileAway = {}) {
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.setGeometry(700, 500, 100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!form_->isActiveWindow());
        if (whileAway) whileAway();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    QString StartedProgram() const {
        return os_->starts.empty() ? QString() : Q(os_->starts.back().program);
    }

private slots:
    void init() {
        launcher_ = std::make_unique<TempFolder>();
        game_ = std::make_unique<TempFolder>();
        UseLauncherFolder(launcher_->path());
    }
    void cleanup() {
        form_.reset();
        os_.reset();
        game_.reset();
        launcher_.reset();
    }

    void hiddenAtStartThenShownForPresentExecutablesOnly() {
        WriteSettings(game());
        MakeKelActive();
        qs::test::MakeFolder(game("quorvane.exe"));  // a folder does not count
        Install("quorvanedru.exe");
        Install("quorvanepav.exe");
        utimbuf before1980{};
        before1980.actime = before1980.modtime = 86400 * 400;  // 1971
        QCOMPARE(utime(game("quorvanepav.exe").c_str(), &before1980), 0);

        TFormMain& form = Open();
        QCOMPARE(Shown(form), QString("- - -"));
        QCOMPARE(form.LMess->text(), QString::fromStdString(qs::text::kGreeting));
        form.show();
        QTRY_COMPARE(Shown(form), QString("- Dru -"));

        // Closing touches nothing.
        form.close();
        QVERIFY(os_->renames.empty());
        QVERIFY(os_->starts.empty());
        QCOMPARE(Owner("Data"), std::string("Kel"));
    }

    void buttonFollowsItsExecutable() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QVERIFY(qs::test::Exists(game("quorvanedru.exe")));
        std::remove(game("quorvanedru.exe").c_str());
        QTRY_COMPARE(Shown(form), QString("Kel - Pav"));
        Install("quorvanedru.exe");
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
    }

    void emptiedGameFolderHidesAll() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        WriteSettings("");
        QTRY_COMPARE(Shown(form), QString("- - -"));
        // No edition to press: Enter opens the folder picker, here one that is cancelled.
        struct Cancelled final : ui::SystemFolders {
            int asked = 0;
            std::optional<std::string> PickFolder(const std::string&) override { return ++asked, std::nullopt; }
            bool ShowFolder(const std::string&) override { return false; }
        } picker;
        form.UseSystemFolders(picker);
        Key(Qt::Key_Return);
        QCOMPARE(picker.asked, 1);
        QVERIFY(os_->starts.empty());
    }

    // A player (or another program) edits the settings file while the window
    // runs: every tick follows the file as it is, nothing is shown as an error.
    void handEditsOfTheSettingsFileAreFollowed() {
        WriteSettings(game());
        InstallAll();
        TempFolder other;  // a second game folder holding Pav only
        qs::test::WriteFile(other / "quorvanepav.exe", "#!/bin/sh\nexit 0\n");
        qs::test::MakeFolder(other / "Data");
        const std::string good = qs::test::ReadFile(settingsPath());
        const std::string path = settingsPath();
        const auto rewrite = [&](const std::string& text) { qs::test::WriteFile(path, text); };

        struct Edit {
            const char* what;
            std::function<void()> apply;
            const char* shown;
        };
        const Edit edits[] = {
            {"pointed at another game folder",
             [&] { rewrite("[Paths]\nAppPath=" + other.path() + "\n"); }, "- - Pav"},
            {"emptied", [&] { rewrite(""); }, "- - -"},
            {"game folder emptied", [&] { rewrite("[Paths]\r\nAppPath=\r\n"); }, "- - -"},
            {"[Paths] gone", [&] { rewrite("[Data folders]\r\nKel=Data_Kel\r\n"); }, "- - -"},
            {"binary garbage", [&] { rewrite(std::string("\0\xff\xfe[\r\x01\x80=\n\n]", 12)); }, "- - -"},
            {"deleted", [&] { QCOMPARE(std::remove(path.c_str()), 0); }, "- - -"},
            {"replaced by a folder",
             [&] {
                 QCOMPARE(std::remove(path.c_str()), 0);
                 qs::test::MakeFolder(path);
             },
             "- - -"},
        };

        BoxCloser boxes;
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        for (const Edit& edit : edits) {
            edit.apply();
            QTRY_COMPARE_WITH_TIMEOUT(Shown(form), QString(edit.shown), 2000);
            QVERIFY2(form.isVisible(), edit.what);
            QVERIFY2(boxes.shown == 0, edit.what);
            // Put back by hand: the next ticks find the game again.
            if (qs::test::IsFolder(path)) QCOMPARE(::rmdir(path.c_str()), 0);
            rewrite(good);
            QTRY_COMPARE_WITH_TIMEOUT(Shown(form), QString("Kel Dru Pav"), 2000);
        }

        // A click goes by the file as it is now. Without parked-folder names
        // the switch can't tell whose "Data" it is: refused, "Data" kept.
        rewrite("[Paths]\r\nAppPath=" + other.path() + "\r\n");
        QTRY_COMPARE(Shown(form), QString("- - Pav"));
        QTest::mouseClick(form.ButtonPav, Qt::LeftButton);
        QVERIFY(os_->starts.empty());
        QVERIFY(qs::test::IsFolder(other / "Data"));
        QCOMPARE(form.LMess->text(), Q(qs::text::FoldersNotFound(settingsPath())).replace("\r\n", "\n"));

        rewrite("[Paths]\r\nAppPath=" + other.path() + "\r\n[Data folders]\r\nKel=K\r\nDru=D\r\nPav=P\r\n");
        QTest::mouseClick(form.ButtonPav, Qt::LeftButton);
        QCOMPARE(StartedProgram(), Q(other / "quorvanepav.exe"));
        QCOMPARE(Q(os_->starts.back().workFolder), Q(other.path()));
        QVERIFY(qs::test::IsFolder(other / "Data"));
        QVERIFY(qs::test::Exists(other / "Dru.ini"));
    }

    void enterRightAfterStartLaunchesDru_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("launches");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false;  // nothing focused
    }
    void enterRightAfterStartLaunchesDru() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, launches);
        WriteSettings(game());
        MakeKelActive();
        // Activated before the first tick has shown a button, however busy the machine.
        TFormMain& form = OpenAndShow();
        InstallAll();
        QSignalSpy quit(&form, &TFormMain::quitRequested);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QCOMPARE(FocusName(), QString("none"));

        Key(key, mods);
        if (launches) {
            QCOMPARE(StartedProgram(), Q(game("quorvanedru.exe")));
            QCOMPARE(Q(os_->starts.back().workFolder), Q(game()));
            QCOMPARE(quit.count(), 1);
            QCOMPARE(Owner("Data"), std::string("Dru"));
        } else {
            QVERIFY(os_->starts.empty());
            QCOMPARE(quit.count(), 0);
            QVERIFY(os_->renames.empty());
            QVERIFY(form.isVisible());
        }
    }

    // Shift+F10 and the Menu key open the window's menu, as a right click does.
    void keyboardOpensTheWindowsMenu() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
        } keys[] = {{Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}};
        for (const auto& k : keys) {
            QStringList seen;
            QTimer::singleShot(300, [&seen] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (const QAction* a : menu->actions()) seen << a->text();
                    menu->close();
                }
            });
            Key(k.key, k.mods);  // returns once the menu is closed
            QCOMPARE(seen, QStringList({form.ActionChooseFolder->text(), form.ActionOpenFolder->text(),
                                        form.ActionChooseWine->text(), form.ActionOpenLog->text()}));
        }
        QVERIFY(os_->starts.empty());
    }

    // Dru, which Enter presses while no button has the focus, is drawn as
    // the default button then, and only then.
    void enterDefaultIsDrawnAsTheDefaultButton() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        const auto framed = [&form] {
            const QImage shot = form.ButtonDru->grab().toImage();
            const ui::Rgb c = ui::kDefaultFrame;
            return shot.pixelColor(ui::kDefaultFrameInset, shot.height() / 2) == QColor(c.r, c.g, c.b) &&
                   shot.pixelColor(shot.width() / 2, ui::kDefaultFrameInset) == QColor(c.r, c.g, c.b);
        };
        form.setFocus();  // no button has it
        QTRY_VERIFY(form.ButtonDru->HasDefaultLook());
        QVERIFY(framed());
        Key(Qt::Key_Tab);
        QTRY_VERIFY(form.ButtonKel->hasFocus());
        QVERIFY(!form.ButtonDru->HasDefaultLook());
        QVERIFY(!framed());
        QVERIFY(!form.ButtonKel->HasDefaultLook() && !form.ButtonPav->HasDefaultLook());
    }

    void tabAndArrowsWrapAndSkipHidden() {
        WriteSettings(game());
        OpenAndShow();
        Install("quorvane.exe");
        Install("quorvanepav.exe");
        QTRY_COMPARE(Shown(*form_), QString("Kel - Pav"));
        QCOMPARE(FocusName(), QString("none"));
        Key(Qt::Key_Right);  // arrows wait for a focused button
        QCOMPARE(FocusName(), QString("none"));

        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            const char* focus;
        } steps[] = {
            {Qt::Key_Tab, Qt::NoModifier, "ButtonKel"},   {Qt::Key_Tab, Qt::NoModifier, "ButtonPav"},
            {Qt::Key_Tab, Qt::NoModifier, "ButtonKel"},   {Qt::Key_Backtab, Qt::ShiftModifier, "ButtonPav"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "ButtonKel"}, {Qt::Key_Right, Qt::NoModifier, "ButtonPav"},
            {Qt::Key_Right, Qt::NoModifier, "ButtonKel"}, {Qt::Key_Down, Qt::NoModifier, "ButtonPav"},
            {Qt::Key_Left, Qt::NoModifier, "ButtonKel"},  {Qt::Key_Left, Qt::NoModifier, "ButtonPav"},
            {Qt::Key_Up, Qt::NoModifier, "ButtonKel"},    {Qt::Key_Escape, Qt::NoModifier, "ButtonKel"},
        };
        for (const auto& step : steps) {
            Key(step.key, step.mods);
            QCOMPARE(FocusName(), QString(step.focus));
        }
        // Dru comes back: the next Tab from Kel reaches it.
        Install("quorvanedru.exe");
        QTRY_COMPARE(Shown(*form_), QString("Kel Dru Pav"));
        Key(Qt::Key_Tab);
        QCOMPARE(FocusName(), QString("ButtonDru"));
        QVERIFY(os_->starts.empty());
    }

    // The button that had the focus when the window lost the activation gets
    // it back, however it got there; only a button gone meanwhile, or none at
    // all, sends the focus to the first shown one.
    void reactivationGivesTheFocusBack_data() {
        QTest::addColumn<QString>("move");     // how the focus got where it is
        QTest::addColumn<QString>("away");     // what changes while another window is active
        QTest::addColumn<QString>("focus");    // the focus once activated again
        QTest::addColumn<QString>("started");  // what Enter then starts
        QTest::newRow("press on Pav, release outside") << "press Pav" << "" << "ButtonPav" << "quorvanepav.exe";
        QTest::newRow("Tab to Dru") << "Tab Tab" << "" << "ButtonDru" << "quorvanedru.exe";
        QTest::newRow("arrow to Pav") << "Tab Left" << "" << "ButtonPav" << "quorvanepav.exe";
        QTest::newRow("Pav hidden and back while away") << "press Pav" << "hide Pav, show Pav" << "ButtonPav"
                                                        << "quorvanepav.exe";
        QTest::newRow("Dru gone while away") << "Tab Tab" << "hide Dru" << "ButtonKel" << "quorvane.exe";
        QTest::newRow("no focus before") << "" << "" << "ButtonKel" << "quorvane.exe";
        // The press that activates an inactive window moves the focus too.
        QTest::newRow("press on Dru while away") << "Tab" << "press Dru" << "ButtonDru" << "quorvanedru.exe";
    }
    void reactivationGivesTheFocusBack() {
        QFETCH(QString, move);
        QFETCH(QString, away);
        QFETCH(QString, focus);
        QFETCH(QString, started);
        WriteSettings(game());
        MakeKelActive();
        TFormMain& form = OpenAndShow();
        InstallAll();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));

        for (const QString& step : move.split(' ', Qt::SkipEmptyParts)) {
            if (step == "Tab") Key(Qt::Key_Tab);
            if (step == "Left") Key(Qt::Key_Left);
            if (step == "press") {
                // Pressed on the button, released off it: the focus moves, nothing is clicked.
                QWindow* window = form.windowHandle();
                const QPoint centre = form.ButtonPav->geometry().center();
                QTest::mousePress(window, Qt::LeftButton, {}, centre);
                QTest::mouseRelease(window, Qt::LeftButton, {}, form.LMess->geometry().center());
            }
        }
        QVERIFY(os_->starts.empty());
        Reactivate([&] {
            for (const QString& change : away.split(", ", Qt::SkipEmptyParts)) {
                if (change == "press Dru") {
                    QWindow* window = form.windowHandle();
                    QTest::mousePress(window, Qt::LeftButton, {}, form.ButtonDru->geometry().center());
                    QTest::mouseRelease(window, Qt::LeftButton, {}, form.LMess->geometry().center());
                    continue;
                }
                const QString executable = change.endsWith("Kel")   ? "quorvane.exe"
                                           : change.endsWith("Dru") ? "quorvanedru.exe"
                                                                    : "quorvanepav.exe";
                const QString shown = Shown(form);
                if (change.startsWith("hide")) {
                    QCOMPARE(std::remove(game(executable.toStdString()).c_str()), 0);
                } else {
                    Install(executable.toLatin1().constData());
                }
                QTRY_VERIFY(Shown(form) != shown);
            }
        });
        QCOMPARE(FocusName(), focus);

        QSignalSpy quit(&form, &TFormMain::quitRequested);
        Key(Qt::Key_Return);
        QCOMPARE(StartedProgram(), Q(game(started.toStdString())));
        QCOMPARE(quit.count(), 1);
    }

    void spacePressesFocusedButton() {
        WriteSettings(game());
        InstallAll();
        MakeKelActive();
        OpenAndShow();
        QTRY_COMPARE(Shown(*form_), QString("Kel Dru Pav"));
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(FocusName(), QString("ButtonPav"));
        Key(Qt::Key_Space);
        QCOMPARE(StartedProgram(), Q(game("quorvanepav.exe")));
    }

    void clickLaunchesThroughCore_data() {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("script");
        QTest::newRow("Kel") << 0 << QString();
        QTest::newRow("Dru") << 1 << QString("..\\RUS\\");
        QTest::newRow("Pav") << 2 << QString("..\\RUS_Pav\\");
    }
    void clickLaunchesThroughCore() {
        QFETCH(int, edition);
        QFETCH(QString, script);
        const qs::Edition& e = qs::kEditions[size_t(edition)];
        WriteSettings(game());
        InstallAll();
        MakeKelActive();
        TFormMain& form = OpenAndShow();
        QSignalSpy quit(&form, &TFormMain::quitRequested);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        PictureButton* buttons[] = {form.ButtonKel, form.ButtonDru, form.ButtonPav};

        QTest::mouseClick(buttons[edition], Qt::LeftButton);
        QCOMPARE(os_->starts.size(), size_t(1));
        QCOMPARE(StartedProgram(), Q(game(std::string(e.executable))));
        QCOMPARE(Q(os_->starts.back().workFolder), Q(game()));
        QCOMPARE(quit.count(), 1);
        QCOMPARE(Owner("Data"), std::string(e.code));
        if (edition != 0) QCOMPARE(Owner("Data_Kel"), std::string("Kel"));
        QCOMPARE(Q(os_->ReadIni(game("Dru.ini"), "Druification", "Alternate_Script_Location")), script);
    }

    void refusedSwitchKeepsWindowOpenWithErrorText() {
        // A launcher folder whose name holds an "&": shown as it is.
        qs::test::MakeFolder(*launcher_ / "R&D");
        UseLauncherFolder(*launcher_ / "R&D/");
        WriteSettings(game());
        InstallAll();  // and no data folders at all
        TFormMain& form = OpenAndShow();
        QSignalSpy quit(&form, &TFormMain::quitRequested);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));

        QTest::mouseClick(form.ButtonPav, Qt::LeftButton);
        QCOMPARE(FocusName(), QString("ButtonPav"));  // a click takes the focus
        const QString expected =
            Q(qs::text::DataMissing(game(), {"Kel", "Dru", "Pav"}, {"Data_Kel", "Data_Dru", "Data_Pav"}, false,
                                    settingsPath()))
                .replace("\r\n", "\n");
        QVERIFY(expected.contains("R&D/quorvane-shell.ini"));
        QCOMPARE(form.LMess->accessibleName(), expected);  // whole; the line may cut a path
        QVERIFY(os_->starts.empty());
        QCOMPARE(quit.count(), 0);
        QVERIFY(form.isVisible());

        // The next click starts over with the greeting: still refused here,
        // and the refusal blinks, so that it is seen to be said again.
        Key(Qt::Key_Return);
        QCOMPARE(form.LMess->text(), QString());
        QTRY_VERIFY(!form.LMess->text().isEmpty());
        QCOMPARE(form.LMess->accessibleName(), expected);
        QVERIFY(os_->starts.empty());
    }

    void messageLineDrawsAmpersandsAndWraps() {
        TFormMain& form = Open();
        // The extent of the yellow text drawn for `text`.
        auto drawnSize = [&form](const std::string& text) {
            form.SetMessage(text);
            const QImage image = form.LMess->grab().toImage();
            QRect box;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 32 && c.blue() < c.red() / 2) box |= QRect(x, y, 1, 1);  // yellow or orange red
                }
            return box.size();
        };
        const QFontMetrics metrics(form.LMess->font());
        // "&&&&" as four ampersands, not as two (accelerator markup).
        const int drawn = drawnSize("&&&&").width();
        QVERIFY2(drawn > metrics.horizontalAdvance("&&&") && drawn <= metrics.horizontalAdvance("&&&&") + 2,
                 qPrintable(QString::number(drawn)));
        // Lines wrap at spaces, and a word is never cut: even a word wider
        // than the line, which no text holds, is drawn whole over two lines.
        const QSize wide = drawnSize(std::string(200, 'W'));
        QVERIFY2(wide.width() <= ui::kMessageRect.width, qPrintable(QString::number(wide.width())));
        QVERIFY(!form.LMess->text().contains(QChar(0x2026)));
        QCOMPARE(form.LMess->text().remove('\n'), QString(200, 'W'));
        // Only a path is shortened, in its middle, its last name kept; the
        // whole text is in the tooltip.
        std::string path = "'/home/player";
        for (int i = 0; i < 30; ++i) path += "/folder" + std::to_string(i);
        path += "/quorvane.exe'";
        QVERIFY(drawnSize("Could not start the game:\r\n" + path).width() <= ui::kMessageRect.width);
        QVERIFY(form.LMess->text().startsWith("Could not start the game:\n'/home/player/"));
        QVERIFY(form.LMess->text().endsWith("/quorvane.exe'"));
        QVERIFY(form.LMess->text().contains(QChar(0x2026)));
        QCOMPARE(form.LMess->toolTip(), Q("Could not start the game:\n" + path));
        // CR LF starts a line; more lines than the four it was made for make
        // the area taller, and the window with it, by as much; a short text
        // gives both their designed height back.
        const int windowHeight = form.height();
        std::string tall;
        for (int i = 0; i < 12; ++i) tall += "WWW\r\n";
        const int drawnHeight = drawnSize(tall).height();
        QCOMPARE(form.LMess->text().count('\n'), 12);
        QVERIFY2(drawnHeight > 11 * metrics.lineSpacing(), qPrintable(QString::number(drawnHeight)));
        QCOMPARE(form.LMess->height(), 13 * metrics.lineSpacing());
        QCOMPARE(form.height() - windowHeight, form.LMess->height() - ui::kMessageRect.height);
        form.SetMessage(qs::text::kGreeting);
        QCOMPARE(form.LMess->height(), ui::kMessageRect.height);
        QCOMPARE(form.height(), windowHeight);
        QVERIFY(!form.LMess->text().contains('\r'));
    }

    // What a screen reader gets through AT-SPI: Qt's accessible interfaces.
    void screenReadersGetEveryControlsName() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        const struct {
            PictureButton* button;
            const char* name;
        } buttons[] = {{form.ButtonKel, "Kelvarra (Kel)"}, {form.ButtonDru, "Druvenna (Dru)"},
                       {form.ButtonPav, "Pavrosk (Pav)"}};
        for (const auto& b : buttons) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(b.button);
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), QString(b.name));
            // The tooltip names the edition first, then says what a click does.
            QVERIFY(b.button->toolTip().startsWith(QString(b.name) + "\n"));
            QVERIFY(!button->text(QAccessible::Description).isEmpty());
        }
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(form.LMess);
        QVERIFY(line);
        QCOMPARE(line->text(QAccessible::Name), QString::fromStdString(qs::text::kGreeting));
        // The window is a frame; the line's description is the greeting's
        // hint under the greeting only, never the greeting's under another
        // text, nor its own name again.
        QCOMPARE(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);
        QCOMPARE(line->text(QAccessible::Description), QString::fromStdString(qs::text::kMessageTooltip));
        std::string path = "'/home/player";
        for (int i = 0; i < 40; ++i) path += "/folder" + std::to_string(i);
        form.SetMessage("Could not start the game:\r\n" + path + "/quorvane.exe'");
        QVERIFY(form.LMess->text().contains(QChar(0x2026)));  // the whole is in the tooltip
        QCOMPARE(line->text(QAccessible::Description), QString());
    }

    // A new text on the message line is announced, and its name is the text
    // as shown, a folder's "&" and the line breaks included. Qt sends these
    // events only while a screen reader's bus is there (scripts start one
    // for the X server run: tests/qt/with_screen_reader_bus.sh).
    void messageLineAnnouncesItsNewText() {
        if (!QAccessible::isActive()) {
            if (qEnvironmentVariableIsSet("QS_SCREEN_READER_BUS")) QFAIL("Qt's AT-SPI bridge did not turn on");
            QSKIP("no AT-SPI bus: Qt sends no accessibility events");
        }
        TFormMain& form = OpenAndShow();
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(form.LMess);
        QVERIFY(line);

        static QList<QObject*> renamed, alerted;
        static QStringList shownAlerts;  // the names of alerts as they showed
        renamed.clear();
        alerted.clear();
        shownAlerts.clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
            if (e->type() == QAccessible::NameChanged) renamed << e->object();
            if (e->type() == QAccessible::Alert) alerted << e->object();
            if (e->type() == QAccessible::ObjectShow && e->accessibleInterface() &&
                e->accessibleInterface()->role() == QAccessible::AlertMessage)
                shownAlerts << e->accessibleInterface()->text(QAccessible::Name);
        });
        const struct {
            std::string text;
            std::string shown;  // drawn at once
            int announced;
        } steps[] = {
            {"R&D\r\nсломано", "R&D\nсломано", 1},
            // The same text again: blanked for a moment and said again, so it is seen to be new.
            {"R&D\r\nсломано", "", 2},
            {qs::text::kGreeting.str(), qs::text::kGreeting.str(), 3},
        };
        QString mismatch;  // the first step that went wrong; checked once the handler is back
        for (const auto& step : steps) {
            form.SetMessage(step.text);
            const QString name = line->text(QAccessible::Name);
            const QString whole = QString::fromStdString(step.text).replace("\r\n", "\n");
            if (mismatch.isEmpty() && (form.LMess->text() != QString::fromStdString(step.shown) || name != whole ||
                                       renamed.count(form.LMess) != step.announced))
                mismatch = QString("after \"%1\": name \"%2\", %3 announced")
                               .arg(QString::fromStdString(step.text), name)
                               .arg(renamed.count(form.LMess));
        }
        QAccessible::installUpdateHandler(previous);
        QCOMPARE(mismatch, QString());
        // The refusal, not the greeting, also came as an alert, shown with
        // its text (AT-SPI passes the showing on; Qt's bridge drops Alert
        // events), once for the first time and once for the same again.
        auto* alert = form.findChild<QWidget*>("LMessAlert");
        QVERIFY(alert);
        QCOMPARE(alerted.count(alert), 2);
        QCOMPARE(shownAlerts, QStringList({"R&D\nсломано", "R&D\nсломано"}).mid(0, shownAlerts.size()));
        QVERIFY(!shownAlerts.isEmpty());
        QVERIFY(alert->isHidden());  // the greeting is no refusal
    }

    // A refusal's every word drawn, in both languages and at the scale the
    // run has (a 2x run too: tests/qt/CMakeLists.txt), the window grown for
    // its lines and still on the screen.
    void refusalIsDrawnWhole() {
        struct Restore {
            ~Restore() { qs::text::SetLanguage(qs::platform::Language::kRussian); }
        } restore;
        for (const auto language : {qs::platform::Language::kEnglish, qs::platform::Language::kRussian}) {
            qs::text::SetLanguage(language);
            TFormMain& form = OpenAndShow();
            const std::string refusal =
                qs::text::GameInProton("/home/quorvaneplayer/.steam/steamapps/compatdata/2364120/pfx",
                                       "/home/quorvaneplayer/.config/quorvane-shell/quorvane-shell.ini", true) +
                "\r\n" + qs::text::Fill(qs::text::kRunAsOwner, {"/home/quorvaneplayer/Games/Quorvane/", "quorvaneplayer"});
            form.SetMessage(refusal);
            const QStringList drawn = form.LMess->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts),
                              written = Q(refusal).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
            QCOMPARE(drawn, written);
            const QFontMetrics metrics(form.LMess->font());
            for (const QString& line : form.LMess->text().split('\n'))
                QVERIFY2(metrics.horizontalAdvance(line) <= ui::kMessageRect.width, qPrintable(line));
            const int lines = static_cast<int>(form.LMess->text().count('\n')) + 1;
            QVERIFY(lines > 4);
            QCOMPARE(form.LMess->height(), lines * metrics.lineSpacing());
            QTRY_VERIFY(form.screen()->availableGeometry().contains(form.geometry()));
            form_.reset();
        }
    }

    // The message line's text can be had whole: Ctrl+C copies it, also
    // where the line cuts it, and the mouse can select it.
    void messageLineCopiesItsWholeText() {
        TFormMain& form = OpenAndShow();
        std::string text = "Could not rename a folder:\r\n'/home/player";
        for (int i = 0; i < 40; ++i) text += "/folder" + std::to_string(i);
        text += "/Data_Kel'";
        form.SetMessage(text);
        QVERIFY(form.LMess->text().contains(QChar(0x2026)));
        QGuiApplication::clipboard()->clear();
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), Q(text).replace("\r\n", "\n"));
        QVERIFY(form.LMess->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QCOMPARE(form.LMess->focusPolicy(), Qt::NoFocus);  // a click on it leaves the buttons' focus be
    }

    // The line's tooltip shows below it, never over the text the player reads.
    void messageLineTooltipLeavesTheTextInSight() {
        TFormMain& form = OpenAndShow();
        form.SetMessage(qs::text::GameFolderBusy());
        const QPoint at = form.LMess->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, form.LMess->mapToGlobal(at));
        QApplication::sendEvent(form.LMess, &hover);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "qtooltip_label" && w->isVisible()) return w;
            return static_cast<QWidget*>(nullptr);
        }()) != nullptr);
        QCOMPARE(QToolTip::text(), form.LMess->toolTip());
        QVERIFY2(tip->geometry().top() >= form.LMess->mapToGlobal(QPoint(0, form.LMess->height())).y(),
                 qPrintable(QString::number(tip->geometry().top())));
        QToolTip::hideText();
    }

    // Opened where it was left, as long as that is on a screen; the place
    // is recorded when it closes.
    void windowOpensWhereItWasLeft() {
        WriteSettings(game());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        qs::WriteSetting(*os_, "Window", "Left", std::to_string(area.left() + 40));
        qs::WriteSetting(*os_, "Window", "Top", std::to_string(area.top() + 30));
        {
            TFormMain& form = OpenAndShow();
            // The client area there, inside the frame it was guessed to have.
            const QPoint inside = form.geometry().topLeft() - (area.topLeft() + QPoint(40, 30));
            QVERIFY2(inside.x() >= 0 && inside.x() <= 8 && inside.y() >= 0 && inside.y() <= 40,
                     qPrintable(QString("%1,%2").arg(inside.x()).arg(inside.y())));
            form.move(form.pos() + QPoint(20, 20));
            QTRY_COMPARE(form.geometry().topLeft(), area.topLeft() + QPoint(60, 50) + inside);
            form_.reset();
        }
        QCOMPARE(qs::ReadSetting(*os_, "Window", "Left"), std::to_string(area.left() + 60));
        QCOMPARE(qs::ReadSetting(*os_, "Window", "Top"), std::to_string(area.top() + 50));
        // Off every screen (a monitor gone): centred on one again.
        qs::WriteSetting(*os_, "Window", "Left", "-30000");
        TFormMain& form = OpenAndShow();
        QVERIFY(area.contains(form.frameGeometry()));
    }

    void errorOfAnyTypeInAClickIsShownWhileTicksShowNone() {
        WriteSettings(game());
        MakeKelActive();
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        os_->readsRaiseNonStandard = true;
        {
            BoxCloser none;
            QTest::qWait(350);  // a few ticks
            QCOMPARE(none.shown, 0);
        }
        QCOMPARE(Shown(form), QString("Kel Dru Pav"));  // left as they were

        BoxCloser box;
        form.ButtonDru->click();
        QCOMPARE(box.shown, 1);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, QString("Unknown error."));
        QVERIFY(os_->starts.empty());
        QCOMPARE(Owner("Data"), std::string("Kel"));
    }

    void errorInOnOpenShowsBoxAndWindowStillOpens() {
        // Writes to the settings file refused while the game folder is set and Kel installed.
        WriteSettings(game(), false);
        Install("quorvane.exe");
        os_->refusedWrites = {settingsPath()};
        BoxCloser box([] {
            TFormMain* opening = FindForm();
            return opening && Shown(*opening) == "Kel - -";
        });
        TFormMain& form = Open();
        QCOMPARE(box.shown, 1);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, ApplicationTitle());
        // In the session's language, with the system's reason.
        QCOMPARE(box.text, Q(ui::ErrorBoxText(qs::text::UnableToWrite(settingsPath(), FaultyOs::kRefused.reason))));
        // The timer ran while the box was open.
        QVERIFY(box.readyWhileOpen);
        QCOMPARE(form.LMess->text(), QString::fromStdString(qs::text::kGreeting));

        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.isVisible());
        // First activated after a tick: the first shown button holds the focus.
        QCOMPARE(FocusName(), QString("ButtonKel"));
    }

    void registryErrorInOnOpenKeepsItsText() {
        WriteSettings("");
        os_->registryFails = true;
        BoxCloser box;
        TFormMain& form = Open();
        QCOMPARE(box.shown, 1);
        QCOMPARE(box.text, QString("Invalid data type for 'AppPath'"));  // ends in "'": no full stop
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    void refusedWriteInClickShowsBoxAndStaysOpen() {
        WriteSettings(game());
        InstallAll();
        MakeKelActive();
        TFormMain& form = OpenAndShow();
        QSignalSpy quit(&form, &TFormMain::quitRequested);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        os_->refusedWrites = {game("Dru.ini")};
        BoxCloser box;
        QTest::mouseClick(form.ButtonDru, Qt::LeftButton);
        QCOMPARE(box.shown, 1);
        QCOMPARE(box.text, Q(ui::ErrorBoxText(qs::text::UnableToWrite(game("Dru.ini"), FaultyOs::kRefused.reason))));
        // After the box, the line still says that the game was not started.
        QCOMPARE(form.LMess->text(), Q(qs::text::WriteRefused(game("Dru.ini"), FaultyOs::kRefused.reason)).replace("\r\n", "\n"));
        QVERIFY(os_->starts.empty());
        QCOMPARE(quit.count(), 0);
        QVERIFY(form.isVisible());
        QCOMPARE(Owner("Data"), std::string("Kel"));  // the switch was put back
    }

    void pictureButtonDrawsPictureShiftedAndFocus() {
        WriteSettings(game());
        Install("quorvane.exe");
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel - -"));
        const QImage picture = QImage(":/kel.png").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(ui::kPictureWidth, ui::kPictureHeight));
        PictureButton* button = form.ButtonKel;
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->text().isEmpty());

        // Returns the first mismatch, or an empty string.
        auto check = [&](int offset, bool focus) -> QString {
            const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int w = shot.width(), h = shot.height(), in = ui::kFocusInset;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool onRect = (x >= in && x <= w - 1 - in && y >= in && y <= h - 1 - in) &&
                                        (x == in || x == w - 1 - in || y == in || y == h - 1 - in);
                    QRgb want = picture.pixel(x + offset, y + offset);
                    if (focus && onRect && (x + y) % 2 == 0) want = ~want | 0xFF000000u;
                    if (shot.pixel(x, y) != want) return QString("%1,%2").arg(x).arg(y);
                }
            return {};
        };
        // Under load the first activation can come after the first tick, which
        // rightly gives Kel the focus; the unfocused picture is checked without it.
        button->clearFocus();
        QVERIFY(!button->hasFocus());
        QCOMPARE(check(3, false), QString());
        button->setDown(true);
        QCOMPARE(check(2, false), QString());  // pressed: one pixel right and down
        button->setDown(false);
        Key(Qt::Key_Tab);
        QVERIFY(button->hasFocus());
        QCOMPARE(check(3, true), QString());
    }

    void layoutAsDesigned() {
        TFormMain& form = OpenAndShow();
        QCOMPARE(form.windowTitle(), QString("Quorvane: Kel, Dru, Pav: shell v1.1"));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Centred, whole, in the screen's free area.
        const QRect area = form.screen()->availableGeometry();
        QVERIFY(area.contains(form.frameGeometry()));
        QVERIFY(qAbs(form.frameGeometry().center().x() - area.center().x()) <= 8);
        QCOMPARE(form.size(), QSize(642, 180));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(form.LMess->geometry(), QRect(70, 113, 497, 57));
        // Yellow for the greeting, orange red for what was not done.
        form.SetMessage(qs::text::kGreeting);
        QCOMPARE(form.LMess->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        form.SetMessage(qs::text::GameFolderBusy());
        QCOMPARE(form.LMess->palette().color(QPalette::WindowText), QColor(255, 104, 64));
        form.SetMessage(qs::text::kGreeting);
        QCOMPARE(form.LMess->toolTip(), QString::fromUtf8("Выбирайте игру, и вперед!"));
        const QFontInfo messageFont(form.LMess->font());
        QCOMPARE(messageFont.pixelSize(), 11);
        QVERIFY(messageFont.bold());
        QCOMPARE(form.ButtonKel->geometry(), QRect(8, 8, 200, 101));
        QCOMPARE(form.ButtonDru->geometry(), QRect(217, 8, 200, 101));
        QCOMPARE(form.ButtonPav->geometry(), QRect(432, 7, 200, 101));
        QVERIFY(form.ButtonDru->toolTip().startsWith("Druvenna (Dru)\n"));
        QVERIFY(form.Timer->isActive());
        QCOMPARE(form.Timer->interval(), 100);
        // Every control lies inside the client area.
        for (QWidget* w : std::initializer_list<QWidget*>{form.LMess, form.ButtonKel, form.ButtonDru, form.ButtonPav})
            QVERIFY(form.rect().contains(w->geometry()));
    }

    // A shortcut's start to an edition that is not installed: the window
    // opens naming the missing program, with the buttons as in any start.
    void stoppedDirectLaunchOpensWithItsMessage() {
        WriteSettings(game());
        MakeKelActive();
        Install("quorvanedru.exe");
        const qs::ui::DirectLaunch launch = qs::ui::LaunchDirectly(*os_, "Kel");
        QVERIFY(!launch.Started());
        QVERIFY(os_->renames.empty());

        TFormMain& form = OpenAndShow();
        form.ShowStoppedLaunch(launch);
        QCOMPARE(form.LMess->text(), QString::fromUtf8(qs::text::EditionMissing(game("quorvane.exe")))
                                         .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QTRY_COMPARE(Shown(form), QString("- Dru -"));
        Key(Qt::Key_Return);
        QCOMPARE(StartedProgram(), Q(game("quorvanedru.exe")));
        QCOMPARE(Owner("Data"), std::string("Dru"));
    }

    void stoppedDirectLaunchShowsItsErrorBox() {
        WriteSettings(game());
        MakeKelActive();
        InstallAll();
        os_->refusedWrites = {game("Dru.ini")};
        const qs::ui::DirectLaunch launch = qs::ui::LaunchDirectly(*os_, "Dru");
        QVERIFY(launch.outcome.error);

        TFormMain& form = OpenAndShow();
        BoxCloser closer;
        form.ShowStoppedLaunch(launch);
        QCOMPARE(closer.shown, 1);
        QCOMPARE(closer.text, Q(ui::ErrorBoxText(qs::text::UnableToWrite(game("Dru.ini"), FaultyOs::kRefused.reason))));
        QCOMPARE(closer.icon, QMessageBox::Critical);
        QTRY_COMPARE(form.LMess->text(), Q(qs::text::WriteRefused(game("Dru.ini"), FaultyOs::kRefused.reason)).replace("\r\n", "\n"));
        QVERIFY(form.isVisible());
        QVERIFY(os_->starts.empty());
    }

    // No game folder, or one without the game: the message line says so,
    // names what the window offers and where the game was looked for; the
    // greeting is back with the first button.
    void noGameNamesTheSettingsFileUntilAButtonShows() {
        os_->registryPlace = "/home/player/.wine";
        WriteSettings("");
        TFormMain& form = OpenAndShow();
        const QString notSet = Q(qs::text::kGameNotSet.str() + "\r\n" +
                                 qs::text::SearchedPrefixes({"/home/player/.wine"}, true))
                                   .replace("\r\n", "\n");
        QTRY_COMPARE(form.LMess->accessibleName(), notSet);
        QVERIFY(notSet.contains(Q(qs::text::kChooseGameFolder)) && notSet.contains("Ctrl+O"));
        QVERIFY(!notSet.contains("[Paths]"));

        WriteSettings(game());  // a folder without the game
        QTRY_VERIFY(form.LMess->accessibleName().contains(Q(game())));
        QVERIFY(form.LMess->accessibleName().contains(Q(qs::text::kChooseGameFolder)));

        Install("quorvanepav.exe");
        QTRY_COMPARE(Shown(form), QString("- - Pav"));
        QTRY_COMPARE(form.LMess->text(), QString::fromStdString(qs::text::kGreeting));
    }

    // "…/game" without its "/" is the game folder, as with it.
    void gameFolderWithoutItsSeparatorShowsItsButtons() {
        std::string noSeparator = game();
        noSeparator.pop_back();
        WriteSettings(noSeparator);
        MakeKelActive();
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QTest::mouseClick(form.ButtonDru, Qt::LeftButton);
        QCOMPARE(StartedProgram(), Q(game("quorvanedru.exe")));
        QCOMPARE(Owner("Data"), std::string("Dru"));
        QCOMPARE(Owner("Data_Kel"), std::string("Kel"));
    }

    // The button whose data is "Data" carries a thin yellow line inside its
    // bottom edge and says so; the mark follows the folders.
    void activeEditionIsMarkedAndSaysSo() {
        WriteSettings(game());
        MakeKelActive();
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QTRY_VERIFY(form.ButtonKel->IsActive());
        auto marked = [](PictureButton* button) {
            button->clearFocus();
            const QImage shot = button->grab().toImage();
            const int y = shot.height() - ui::kActiveMarkBottom - 1;
            return shot.pixelColor(shot.width() / 2, y) == QColor(Qt::yellow) &&
                   shot.pixelColor(ui::kActiveMarkInset - 1, y) != QColor(Qt::yellow);
        };
        QVERIFY(marked(form.ButtonKel));
        QVERIFY(!marked(form.ButtonDru) && !marked(form.ButtonPav));
        auto description = [](PictureButton* b) {
            return QAccessible::queryAccessibleInterface(b)->text(QAccessible::Description);
        };
        // Said once: Kel's data is "Data", and what a click does.
        QCOMPARE(description(form.ButtonKel), Q(qs::text::Fill(qs::text::kClickStarts, {"Kel"})));
        QCOMPARE(description(form.ButtonKel).count("'Data'"), 1);
        QCOMPARE(description(form.ButtonDru), Q(qs::text::Fill(qs::text::kClickSwitches, {"Dru"})));
        QCOMPARE(form.ButtonKel->toolTip(), Q(ui::ButtonTooltip(ui::Button::Kel, true)));
        QCOMPARE(form.ButtonDru->toolTip(), Q(ui::ButtonTooltip(ui::Button::Dru, false)));

        // Dru's data made "Data" behind the launcher's back: the mark moves within a second or so.
        QVERIFY(QDir().rename(Q(game("Data")), Q(game("Data_Kel"))));
        QVERIFY(QDir().rename(Q(game("Data_Dru")), Q(game("Data"))));
        QTRY_VERIFY_WITH_TIMEOUT(form.ButtonDru->IsActive() && !form.ButtonKel->IsActive(), 3000);
        QVERIFY(marked(form.ButtonDru) && !marked(form.ButtonKel));
        // Whose data it is can't be told: no mark.
        QVERIFY(QDir().rename(Q(game("Data_Pav")), Q(game("Data_Pav_away"))));
        QTRY_VERIFY_WITH_TIMEOUT(!form.ButtonDru->IsActive(), 3000);
    }

    // While a click waits for another launcher's turn, the window is still
    // painted, as the Win32 one is: a repaint asked for during the wait is
    // done before the click ends, and the click then launches.
    void windowKeepsPaintingWhileAClickWaitsForAnotherLauncher() {
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++paints;
                return false;
            }
        } counter;
        WriteSettings(game());
        InstallAll();
        MakeKelActive();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        std::atomic<bool> held{false};
        std::thread other([&] {
            const auto turn = os_->LockFolder(game(), 0);
            held = true;
            if (turn.lock) std::this_thread::sleep_for(std::chrono::milliseconds(800));
        });
        while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        form.LMess->installEventFilter(&counter);
        QTimer::singleShot(200, form.LMess, [&] { form.LMess->update(); });
        QTest::mouseClick(form.ButtonDru, Qt::LeftButton);
        const int paintedDuringTheClick = counter.paints;
        other.join();
        QVERIFY2(paintedDuringTheClick > 0, "nothing painted while the click waited");
        QCOMPARE(Owner("Data"), std::string("Dru"));
    }

    // Every text of the window in an English session: no Cyrillic.
    void englishSessionShowsNoCyrillic() {
        struct Restore {
            ~Restore() {
                qunsetenv("LANG");
                qs::text::SetLanguage(qs::platform::Language::kRussian);
            }
        } restore;
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
        qputenv("LANG", "en_US.UTF-8");
        qs::UseSessionLanguage(*os_);
        QCOMPARE(qs::text::CurrentLanguage(), qs::platform::Language::kEnglish);

        const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
        QStringList seen;
        WriteSettings("");
        TFormMain& form = OpenAndShow();
        seen << form.LMess->text() << form.LMess->toolTip();
        QTRY_VERIFY(form.LMess->text().contains("Game not found"));
        seen << form.LMess->text() << form.LMess->accessibleName();
        WriteSettings(game());
        InstallAll();  // and no data folders: a click is refused
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        seen << form.LMess->text();
        QTest::mouseClick(form.ButtonKel, Qt::LeftButton);
        seen << form.LMess->text();
        for (PictureButton* b : {form.ButtonKel, form.ButtonDru, form.ButtonPav})
            seen << b->toolTip() << b->accessibleName() << b->accessibleDescription();
        os_->refusedWrites = {game("Dru.ini")};
        MakeKelActive();
        {
            BoxCloser closer;
            QTest::mouseClick(form.ButtonDru, Qt::LeftButton);
            QCOMPARE(closer.shown, 1);
            seen << closer.title << closer.text;
        }
        seen << QString::fromStdString(qs::text::StartFailed("x", true, qs::platform::NativeOs().Rename("/nonexistent/a", "/nonexistent/b").reason));
        for (const QString& text : seen) QVERIFY2(!text.contains(cyrillic), qPrintable(text));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
