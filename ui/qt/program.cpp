// The program entry of the Linux launcher.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "direct_launch.h"
#include "language.h"
#include "main.h"
#include "qt_translations.h"
#include "version.h"

namespace {

// Qt's own options, which QApplication reads and removes from the arguments.
constexpr qs::ui::ToolkitOption kQtOptions[] = {
    {"-platform", true},   {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},   {"-qwindowtitle", true},  {"-session", true},
    {"-display", true},    {"-geometry", true},           {"-style", true},         {"-stylesheet", true},
    {"-qmljsdebugger", true}, {"-reverse", false},        {"-widgetcount", false},
};

}  // namespace

int main(int argc, char** argv) {
    // Before anything is said: the usage and its errors too follow the session.
    qs::UseSessionLanguage(qs::platform::NativeOs());
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string program = "quorvane-shell";
    const qs::ui::CommandLine command = qs::ui::ParseCommandLine(args, {false, kQtOptions});
    switch (command.action) {
        case qs::ui::CommandLine::Action::kHelp:
            std::fputs(qs::ui::Usage(program, false).c_str(), stdout);
            return 0;
        case qs::ui::CommandLine::Action::kVersion:
            std::fputs(qs::ui::VersionText(program).c_str(), stdout);
            return 0;
        case qs::ui::CommandLine::Action::kError:
            std::fprintf(stderr, "%s: %s\n\n%s", program.c_str(), command.error.c_str(),
                         qs::ui::Usage(program, false).c_str());
            return qs::ui::kUsageExitStatus;
        case qs::ui::CommandLine::Action::kLaunch:
        case qs::ui::CommandLine::Action::kWindow:
            break;
    }

    // A shortcut's launch needs no display: the window opens only when it stops.
    std::optional<qs::ui::DirectLaunch> launch;
    if (command.action == qs::ui::CommandLine::Action::kLaunch) {
        launch = qs::ui::LaunchDirectly(qs::platform::NativeOs(), command.code);
        if (launch->Started()) return 0;
    }

    QApplication app(argc, argv);
    // The title names the error boxes. Not the display name: Qt would append
    // that to the window's caption.
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(QS_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral("quorvane-shell"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Its dialogs (the folder picker) in the window's language.
    qs::qt::UseQtTranslations();

    // OnOpen runs in here; an error box it shows does not stop the window.
    TFormMain FormMain(qs::platform::NativeOs());
    // A launch ends the program once its click has been handled.
    QObject::connect(&FormMain, &TFormMain::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Qt applies -qwindowgeometry (and -geometry) to this first window itself.
    FormMain.show();
    if (launch && !launch->seedingFailed) FormMain.ShowStoppedLaunch(*launch);
    const int result = QApplication::exec();
    return result;
}
