// The program entry of the Linux launcher.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "direct_launch.h"
#include "exit_status.h"
#include "language.h"
#include "main.h"
#include "png_picture.h"
#include "status_report.h"
#include "version.h"

namespace {

// Qt's own options, which QApplication reads and removes from the arguments.
constexpr qs::ui::ToolkitOption kQtOptions[] = {
    {"-platform", true},   {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-qwindowicon", true},   {"-qwindowtitle", true},  {"-session", true},
    {"-display", true},    {"-geometry", true},           {"-style", true},         {"-stylesheet", true},
    {"-qmljsdebugger", true}, {"-reverse", false},        {"-widgetcount", false},
};

// Whether QApplication could open its window: asked before it is made, as
// Qt ends the process where there is no display to connect to.
bool HasDisplay(const std::vector<std::string>& args) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* env = std::getenv("QT_QPA_PLATFORM");
    std::string platform = env ? env : "";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-platform" && i + 1 < args.size()) platform = args[i + 1];
        if (args[i].starts_with("-platform=")) platform = args[i].substr(10);
    }
    return qs::ui::DisplayReachable(platform, set("DISPLAY"), set("WAYLAND_DISPLAY") || set("WAYLAND_SOCKET"));
}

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
        case qs::ui::CommandLine::Action::kStatus:
            // No application object: a script may ask where there is no display.
            std::fputs(qs::ui::StatusJson(qs::platform::NativeOs()).c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : qs::ui::kNotWrittenExitStatus;
        case qs::ui::CommandLine::Action::kLaunch:
        case qs::ui::CommandLine::Action::kWindow:
            break;
    }

    // A shortcut's launch needs no display: the window opens only when it stops.
    std::optional<qs::ui::DirectLaunch> launch;
    if (command.action == qs::ui::CommandLine::Action::kLaunch) {
        launch = qs::ui::LaunchDirectly(qs::platform::NativeOs(), command.code);
        if (launch->Started()) return 0;
        // No window to say why: the terminal or the script's log is told.
        if (!HasDisplay(args)) {
            std::fputs(qs::ui::StoppedLaunchReport(*launch, program,
                                                   qs::platform::NativeOs().LogFile()).c_str(),
                       stderr);
            return qs::ui::ExitStatus(launch->outcome);
        }
    }

    QApplication app(argc, argv);
    // The title names the error boxes. Not the display name: Qt would append
    // that to the window's caption.
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(QS_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral("quorvane-shell"));
    QApplication::setWindowIcon(QIcon(qs::qt::PngPicture(QStringLiteral(":/icon.png"))));

    // OnOpen runs in here; an error box it shows does not stop the window.
    TFormMain FormMain(qs::platform::NativeOs());
    // A launch ends the program once its click has been handled.
    QObject::connect(&FormMain, &TFormMain::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Closed after a stopped launch, the program ends as that launch did;
    // an edition started from the window meanwhile ends it as started.
    bool launchedFromWindow = false;
    QObject::connect(&FormMain, &TFormMain::quitRequested, [&launchedFromWindow] { launchedFromWindow = true; });
    // Qt applies -qwindowgeometry (and -geometry) to this first window itself.
    FormMain.show();
    if (launch && !launch->seedingFailed) FormMain.ShowStoppedLaunch(*launch);
    const int result = QApplication::exec();
    if (launch && !launchedFromWindow) return qs::ui::ExitStatus(launch->outcome);
    return result;
}
