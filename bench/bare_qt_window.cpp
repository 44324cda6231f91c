// The reference of the start-up and idle benchmarks: a bare Qt program, built with nothing of the
// project linked, that shows one empty 640 x 480 window and waits, as a program's main window would.
// With the argument "--tick <ms>" an empty timer of that interval runs too: the least a program
// that polls at that interval costs while idle.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(640, 480);
    window.show();
    QTimer tick;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--tick"));
    if (at > 0 && at + 1 < arguments.size()) {
        tick.setInterval(arguments.at(at + 1).toInt());
        tick.start();
    }
    return app.exec();
}
