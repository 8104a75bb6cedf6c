// The program entry of the Linux launcher.
#include <QApplication>
#include <QIcon>

#include "main.h"
#include "version.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The title names the error boxes. Not the display name: Qt would append
    // that to the window's caption.
    QApplication::setApplicationName(ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(QS_VERSION_STRING));
    QApplication::setDesktopFileName(QStringLiteral("quorvane-shell"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    // OnOpen runs in here; an error box it shows does not stop the window.
    TFormMain form(qs::platform::NativeOs());
    FormMain = &form;
    // A launch ends the program once its click has been handled.
    QObject::connect(&form, &TFormMain::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Qt applies -qwindowgeometry (and -geometry) to this first window itself.
    form.show();
    const int result = QApplication::exec();
    FormMain = nullptr;
    return result;
}
