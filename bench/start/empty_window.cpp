// The yardstick for the program's start-up: an empty Qt window, shown at once.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
