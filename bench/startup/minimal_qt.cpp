// The yardstick for the launcher's start-up: a Qt Widgets program that shows
// one empty window and nothing else, built with the launcher's own flags.
// With --text the window also shows one line of bold text, the least a
// window with a message must pay for (fontconfig, a font, shaping). With
// --timer a timer fires every 100 ms and does nothing: the idle floor of any
// window that looks at something ten times a second.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(642, 180);
    QTimer timer;
    if (argc > 1 && std::strcmp(argv[1], "--timer") == 0) {
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.start(100);
    }
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* label = new QLabel(QString::fromUtf8("Во что будем играть?"), &window);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setGeometry(70, 113, 497, 57);
        label->setAlignment(Qt::AlignCenter);
    }
    window.show();
    return QApplication::exec();
}
