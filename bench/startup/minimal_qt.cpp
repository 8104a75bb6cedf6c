// The yardstick for the launcher's start-up: a Qt Widgets program that shows
// one empty window and nothing else, built with the launcher's own flags.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(642, 180);
    window.show();
    return QApplication::exec();
}
