// The reference of the start-up and idle benchmarks: a bare Qt program, built with nothing of the
// project linked, that shows one empty 640 x 480 window and waits, as a program's main window would.
// With the argument "--tick <ms>" an empty timer of that interval runs too: the least a program
// that polls at that interval costs while idle.  With "--size <width>x<height>" the window has that
// size instead: what a window of a program's size costs by itself.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(640, 480);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype sized = arguments.indexOf(QStringLiteral("--size"));
    if (sized > 0 && sized + 1 < arguments.size()) {
        const QStringList wh = arguments.at(sized + 1).split(u'x');
        if (wh.size() == 2)
            window.resize(wh.at(0).toInt(), wh.at(1).toInt());
    }
    window.show();
    QTimer tick;
    const qsizetype at = arguments.indexOf(QStringLiteral("--tick"));
    if (at > 0 && at + 1 < arguments.size()) {
        tick.setInterval(arguments.at(at + 1).toInt());
        tick.start();
    }
    return app.exec();
}
