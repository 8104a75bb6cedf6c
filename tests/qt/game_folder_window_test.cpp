// The game folder chosen in the Linux window: the button that stands in for
// the editions while none is found, Ctrl+O, the context menu, the picker
// through a stand-in and once the real one; and what the window says at its
// next start after a launch set a stale "Data" aside.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "direct_launch.h"
#include "main.h"
#include "settings.h"
#include "stale_data_note.h"
#include "system_folders.h"
#include "temp_folder.h"
#include "test_os.h"
#include "qt_translations.h"
#include "texts.h"

using qs::test::TempFolder;
namespace ui = qs::ui;

namespace {

// Stands in for the desktop's dialogs: answers with `answer` and notes what it was asked.
class StandInFolders final : public ui::SystemFolders {
public:
    std::optional<std::string> answer;
    std::vector<std::string> asked;  // where each picker was to open
    std::vector<std::string> shown;  // folders shown in the file manager
    std::function<void()> whilePicking;  // as the dialog would, while it is open
    std::optional<std::string> PickFolder(const std::string& start) override {
        asked.push_back(start);
        if (whilePicking) whilePicking();
        return answer;
    }
    bool ShowFolder(const std::string& folder) override {
        shown.push_back(folder);
        return opens;
    }
    std::optional<std::string> PickWine(const std::string&) override {
        ++winesAsked;
        return wine;
    }
    bool opens = true;               // a file manager answers
    std::optional<std::string> wine;  // the Wine picked; none: cancelled
    int winesAsked = 0;
};

// The system, where a test may take Wine away.
class SystemWithoutWine final : public qs::test::TestOs {
public:
    using TestOs::TestOs;
    bool noWine = false;
    std::string MissingRunner(const std::string& program) override {
        return noWine ? "wine" : TestOs::MissingRunner(program);
    }
};

QString Shown(const TFormMain& form) {
    const qs::Offered o = form.OfferedNow();
    return QString("%1 %2 %3").arg(o[0] ? "Kel" : "-", o[1] ? "Dru" : "-", o[2] ? "Pav" : "-");
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class GameFolderWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempFolder> launcher_, game_;
    std::unique_ptr<SystemWithoutWine> os_;
    std::unique_ptr<TFormMain> form_;
    StandInFolders folders_;

    std::string game(const std::string& name = {}) const { return *game_ / name; }
    std::string settingsPath() const { return os_->SettingsFolder() + qs::kSettingsFileName; }
    std::string AppPath() { return qs::ReadSetting(*os_, qs::section::kPaths, qs::kAppPathKey); }
    void WriteSettings(const std::string& appPath) {
        qs::test::WriteFile(settingsPath(), "[Paths]\r\nAppPath=" + appPath +
                                                "\r\n[Data folders]\r\nKel=Data_Kel\r\nDru=Data_Dru\r\nPav=Data_Pav\r\n");
    }
    void InstallAll() {
        for (const char* exe : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"})
            qs::test::WriteFile(game(exe), "#!/bin/sh\nexit 0\n");
    }
    // The game folder without its closing separator, as a picker gives it.
    std::string Picked() const {
        std::string folder = game();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    TFormMain& OpenAndShow(bool standIn = true) {
        form_ = std::make_unique<TFormMain>(*os_);
        if (standIn) form_->UseSystemFolders(folders_);
        form_->show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get())) qWarning("window not active");
        return *form_;
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(form_->windowHandle(), Qt::Key(key), mods);
    }

private slots:
    void init() {
        launcher_ = std::make_unique<TempFolder>();
        game_ = std::make_unique<TempFolder>();
        os_ = std::make_unique<SystemWithoutWine>(launcher_->path());
        os_->fakeStart = true;
        folders_ = {};
    }
    void cleanup() {
        form_.reset();
        os_.reset();
        game_.reset();
        launcher_.reset();
    }

    // After the picker, chosen or cancelled, the focus is on the same button
    // every time, also when a window of its own took the activation while it
    // was open, as the system's dialog does: the game folder's button while
    // no game is found, else the default button, Dru.
    void afterThePickerTheFocusIsOnTheSameButton() {
        WriteSettings("");
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(form.ButtonChooseFolder->hasFocus());
        folders_.whilePicking = [] {
            QWidget dialog;
            dialog.setWindowTitle("picker");
            dialog.show();
            dialog.activateWindow();
            (void)QTest::qWaitForWindowActive(&dialog, 2000);
        };
        const auto focusedWhenActive = [&form]() -> QWidget* {
            form.activateWindow();
            (void)QTest::qWaitForWindowActive(&form, 2000);
            QTest::qWait(100);
            return form.focusWidget();
        };
        for (int run = 0; run < 3; ++run) {
            folders_.answer.reset();  // cancelled
            Key(Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(focusedWhenActive(), static_cast<QWidget*>(form.ButtonChooseFolder));
        }
        folders_.answer = Picked();
        Key(Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QTRY_COMPARE(form.focusWidget(), static_cast<QWidget*>(form.ButtonDru));
        QCOMPARE(focusedWhenActive(), static_cast<QWidget*>(form.ButtonDru));
        Key(Qt::Key_O, Qt::ControlModifier);  // again, with the editions shown
        QCOMPARE(focusedWhenActive(), static_cast<QWidget*>(form.ButtonDru));
        QVERIFY(form.ButtonDru->hasFocus());
    }

    // No game: the button stands where the editions would, focused and
    // default, named for screen readers; Enter opens the picker.
    void noGameOffersTheButtonAndEnterPicksTheFolder() {
        WriteSettings("");
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(!form.ButtonChooseFolder->isHidden());
        QCOMPARE(Shown(form), QString("- - -"));
        QVERIFY(form.ButtonChooseFolder->isDefault());
        QCOMPARE(form.ButtonChooseFolder->text(), Q(qs::text::kChooseGameFolder));
        QCOMPARE(form.ButtonChooseFolder->accessibleName(), Q(qs::text::kChooseGameFolder));
        QTRY_VERIFY(form.ButtonChooseFolder->hasFocus());
        // The message line names the button that does it, not a setting.
        QVERIFY(form.LMess->accessibleName().contains(Q(qs::text::kChooseGameFolder)));
        QVERIFY(!form.LMess->accessibleName().contains("[Paths]"));

        folders_.answer = Picked();
        Key(Qt::Key_Return);
        QCOMPARE(folders_.asked.size(), size_t{1});
        QCOMPARE(AppPath(), Picked());
        QCOMPARE(form.LMess->accessibleName(), Q(qs::text::Fill(qs::text::kGameFolderChosen, {Picked()})).replace("\r\n", "\n"));
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));  // no restart
        QVERIFY(form.ButtonChooseFolder->isHidden());
        // The message the choice gave stays over the editions.
        QCOMPARE(form.LMess->accessibleName(), Q(qs::text::Fill(qs::text::kGameFolderChosen, {Picked()})).replace("\r\n", "\n"));
    }

    void refusedAndCancelledChoicesChangeNothing() {
        WriteSettings("");
        TFormMain& form = OpenAndShow();
        QTRY_VERIFY(!form.ButtonChooseFolder->isHidden());
        TempFolder empty;
        std::string folder = empty.path();
        folder.pop_back();
        folders_.answer = folder;
        QTest::mouseClick(form.ButtonChooseFolder, Qt::LeftButton);
        QCOMPARE(AppPath(), std::string());
        const QString said = form.LMess->accessibleName();
        for (const char* name : {"quorvane.exe", "quorvanedru.exe", "quorvanepav.exe"}) QVERIFY2(said.contains(name), qPrintable(said));
        QVERIFY2(said.contains(Q(folder)), qPrintable(said));

        folders_.answer.reset();  // Cancel
        Key(Qt::Key_Return);
        QCOMPARE(folders_.asked.size(), size_t{2});
        QCOMPARE(AppPath(), std::string());
        QCOMPARE(form.LMess->accessibleName(), said);
        QTest::qWait(250);
        QVERIFY(!form.ButtonChooseFolder->isHidden());
        // The refusal stays: the ticks that go on looking for the game don't
        // put "not found" back over it.
        QCOMPARE(form.LMess->accessibleName(), said);
    }

    // With a game found: Ctrl+O moves to another copy, opening where the game is;
    // the context menu holds both actions, named.
    void ctrlOAndTheMenuWithAGameFound() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QVERIFY(form.ButtonChooseFolder->isHidden());
        TempFolder copy;
        qs::test::WriteFile(copy / "quorvanedru.exe", "");
        folders_.answer = copy.path();
        Key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(folders_.asked, std::vector<std::string>{game()});
        QCOMPARE(AppPath(), copy.path());
        QTRY_COMPARE(Shown(form), QString("- Dru -"));

        QCOMPARE(form.contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(form.actions(), (QList<QAction*>{form.ActionChooseFolder, form.ActionOpenFolder,
                                                  form.ActionChooseWine, form.ActionOpenLog}));
        QCOMPARE(form.ActionChooseWine->text(), Q(qs::text::kChooseWine));
        QCOMPARE(form.ActionChooseFolder->text(), Q(qs::text::kChooseGameFolder));
        QCOMPARE(form.ActionOpenFolder->text(), Q(qs::text::kOpenGameFolder));
        QVERIFY(form.ActionOpenFolder->isEnabled());
        form.ActionOpenFolder->trigger();
        QCOMPARE(folders_.shown, std::vector<std::string>{copy.path()});

        WriteSettings(game("missing/"));
        QTRY_VERIFY(!form.ActionOpenFolder->isEnabled());
    }

    // "Open the log" beside it: the log a launch wrote, opened as the desktop
    // opens such a file; nothing before any launch wrote one.
    void openTheLogOpensWhatTheLaunchWrote() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QCOMPARE(form.ActionOpenLog->text(), Q(qs::text::kOpenLog));
        form.ActionOpenLog->trigger();
        QVERIFY(folders_.shown.empty());
        const std::string log = os_->LogFile();
        qs::test::WriteFile(log, "2027-01-04 03:11:40 launch Dru\n");
        form.ActionOpenLog->trigger();
        QCOMPARE(folders_.shown, std::vector<std::string>{log});
    }

    // The next start after a launch set a stale "Data" aside says where it went, once.
    void setAsideSaidOnceAtTheNextStart() {
        WriteSettings(game());
        InstallAll();
        qs::test::MakeFolder(game("Data_unknown_2026-12-15_153012"));
        qs::NoteStaleDataMoved(*os_, game("Data_unknown_2026-12-15_153012"));
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QTest::qWait(250);
        QVERIFY2(form.LMess->accessibleName().contains(Q(game("Data_unknown_2026-12-15_153012"))),
                 qPrintable(form.LMess->accessibleName()));
        form_.reset();
        TFormMain& again = OpenAndShow();
        QTRY_COMPARE(Shown(again), QString("Kel Dru Pav"));
        QCOMPARE(again.LMess->accessibleName(), Q(qs::text::kGreeting));
    }

    // A shortcut's launch that stopped opens the window with its reason; the
    // note the start took out of the settings stays said beside it.
    void setAsideSaidBesideAStoppedLaunch() {
        WriteSettings(game());
        qs::test::WriteFile(game("quorvanedru.exe"), "#!/bin/sh\nexit 0\n");
        qs::test::MakeFolder(game("Data_unknown_2026-12-15_153012"));
        qs::NoteStaleDataMoved(*os_, game("Data_unknown_2026-12-15_153012"));
        const qs::ui::DirectLaunch launch = qs::ui::LaunchDirectly(*os_, "Kel");
        QVERIFY(!launch.Started() && launch.message);
        TFormMain& form = OpenAndShow();
        form.ShowStoppedLaunch(launch);
        const QString said = form.LMess->accessibleName();
        QVERIFY2(said.contains(Q(qs::text::EditionMissing(game("quorvane.exe"))).replace("\r\n", "\n")) ||
                     said.contains(Q(qs::text::EditionMissing(game("quorvane.exe")))),
                 qPrintable(said));
        QVERIFY2(said.contains(Q(game("Data_unknown_2026-12-15_153012"))), qPrintable(said));
    }

    // The desktop's own picker (Qt's own on a bare X server): a folder typed
    // into it and Enter make it the game folder; the editions follow.
    void realPickerTakesATypedFolder() {
        WriteSettings("");
        InstallAll();
        TFormMain& form = OpenAndShow(false);
        QTRY_VERIFY(form.ButtonChooseFolder->hasFocus());
        bool typed = false;
        QString seenIn;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || typed || !dialog->isVisible()) return;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || !name->hasFocus()) return;
            typed = true;
            seenIn = dialog->directory().absolutePath();
            name->clear();
            QTest::keyClicks(name, Q(Picked()));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) QTest::keyClick(name, Qt::Key_Return);  // the completer's list took the first
        });
        poll.start();
        QTimer::singleShot(10000, [] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        Key(Qt::Key_Return);
        poll.stop();
        QVERIFY(typed);
        QCOMPARE(AppPath(), Picked());
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
    }

    // A launch stopped for want of a Wine offers to choose one below the
    // message, the window grown to hold it; the Wine chosen is written and
    // nothing starts until the player clicks again. The offer goes with the text.
    void aMissingWineIsOfferedBelowTheMessage() {
        WriteSettings(game());
        InstallAll();
        for (const char* data : {"Data", "Data_Dru", "Data_Pav"}) qs::test::MakeFolder(game(data));
        os_->noWine = true;
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QVERIFY(form.ButtonChooseWine->isHidden());
        const int height = form.height();
        QTest::mouseClick(form.ButtonDru, Qt::LeftButton);
        QCOMPARE(form.LMess->accessibleName(), Q(qs::text::RunnerMissing("wine")).replace("\r\n", "\n"));
        QVERIFY(!form.ButtonChooseWine->isHidden());
        QCOMPARE(form.ButtonChooseWine->text(), Q(qs::text::kChooseWine));
        QCOMPARE(form.height(), height + ui::kChooseWineRow);
        // Below the message line, inside the window.
        QVERIFY(form.ButtonChooseWine->geometry().top() >= form.LMess->geometry().bottom());
        QVERIFY(form.rect().contains(form.ButtonChooseWine->geometry()));

        os_->wineCheck = qs::platform::Status{};
        folders_.wine = "/opt/wine/bin/wine";
        QTest::mouseClick(form.ButtonChooseWine, Qt::LeftButton);
        QCOMPARE(folders_.winesAsked, 1);
        QCOMPARE(qs::ReadSetting(*os_, qs::section::kPaths, qs::kWineKey), std::string("/opt/wine/bin/wine"));
        QCOMPARE(form.LMess->accessibleName(),
                 Q(qs::text::Fill(qs::text::kWineChosen, {"/opt/wine/bin/wine"})).replace("\r\n", "\n"));
        QVERIFY(os_->starts.empty());
        QVERIFY(form.ButtonChooseWine->isHidden());
        QCOMPARE(form.height(), height);
        os_->UseWine("");
    }

    // A game found in a Proton prefix at the start: the Wine is offered at
    // once, its row inside the window as placed.
    void aProtonGameOffersTheWineFromTheStart() {
        WriteSettings("");
        InstallAll();
        os_->registryElsewhere =
            qs::platform::WineHost::RegistryFind{game(), "/h/.steam/steam/steamapps/compatdata/1/pfx", true, {}};
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QVERIFY(!form.ButtonChooseWine->isHidden());
        QVERIFY(form.rect().contains(form.ButtonChooseWine->geometry()));
        QVERIFY(form.ButtonChooseWine->geometry().top() >= form.LMess->geometry().bottom());
    }

    // "Open the game folder" with no file manager to answer says so.
    void aFolderNoFileManagerShowsIsSaid() {
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow();
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        folders_.opens = false;
        form.ActionOpenFolder->trigger();
        QCOMPARE(form.LMess->accessibleName(), Q(qs::text::Fill(qs::text::kFolderNotShown, {game()})).replace("\r\n", "\n"));
    }

    // The system's own file dialog, once: a Wine stand-in typed into it is
    // checked and taken.
    void realWinePickerTakesATypedWine() {
        WriteSettings(game());
        InstallAll();
        const std::string wine = game("wine-9");
        qs::test::WriteFile(wine, "#!/bin/sh\necho wine-9.0\n");
        std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
        TFormMain& form = OpenAndShow(false);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        bool typed = false;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || typed || !dialog->isVisible()) return;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name || !name->hasFocus()) return;
            typed = true;
            name->clear();
            QTest::keyClicks(name, Q(wine));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) QTest::keyClick(name, Qt::Key_Return);  // the completer's list took the first
        });
        poll.start();
        QTimer::singleShot(10000, [] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        form.ActionChooseWine->trigger();
        poll.stop();
        QVERIFY(typed);
        QCOMPARE(qs::ReadSetting(*os_, qs::section::kPaths, qs::kWineKey), wine);
        QVERIFY(os_->starts.empty());
        os_->UseWine("");
    }

    // The system's folder picker speaks the window's language (Qt's own
    // translation of itself) and lies wholly in the screen's free part, at
    // any density: run again at 2x on a 1280 x 800 screen.
    void realPickerLiesOnTheScreenInTheWindowsLanguage() {
        qs::text::SetLanguage(qs::platform::Language::kRussian);
        QVERIFY2(qs::qt::UseQtTranslations(), "qtbase_ru.qm is not installed");
        WriteSettings(game());
        InstallAll();
        TFormMain& form = OpenAndShow(false);
        QTRY_COMPARE(Shown(form), QString("Kel Dru Pav"));
        QRect placed, area;
        QString accept;
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !placed.isNull()) return;
            QTest::qWait(300);  // framed and placed by the window manager
            placed = dialog->frameGeometry();
            area = dialog->screen()->availableGeometry();
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                if (QPushButton* ok = box->button(QDialogButtonBox::Open)) accept = ok->text();
            dialog->reject();
        });
        poll.start();
        QTimer::singleShot(10000, [] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        Key(Qt::Key_O, Qt::ControlModifier);
        poll.stop();
        QVERIFY(!placed.isNull());
        QVERIFY2(area.contains(placed), qPrintable(QString("dialog %1,%2 %3x%4 on %5,%6 %7x%8")
                                                         .arg(placed.x()).arg(placed.y()).arg(placed.width())
                                                         .arg(placed.height()).arg(area.x()).arg(area.y())
                                                         .arg(area.width()).arg(area.height())));
        const QString english = QStringLiteral("&Choose");
        QVERIFY2(!accept.isEmpty() && accept != english && accept != QStringLiteral("Choose"), qPrintable(accept));
    }
};

QTEST_MAIN(GameFolderWindowTest)
#include "game_folder_window_test.moc"
