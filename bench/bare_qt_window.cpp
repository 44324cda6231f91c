// The reference of the start-up and idle benchmarks: a bare Qt program, built with nothing of the
// project linked, that shows one empty 640 x 480 window and waits, as a program's main window would.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
