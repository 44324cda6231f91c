// The reference of the start-up and idle benchmarks (with "--size" and "--form"): a bare Qt program,
// built with nothing of the project linked, that shows one empty 640 x 480 window and waits, as a
// program's main window would.
// With the argument "--tick <ms>" an empty timer of that interval runs too: the least a program
// that polls at that interval costs while idle.  With "--size <width>x<height>" the window has that
// size instead: what a window of a program's size costs by itself.  With "--form" the window holds a
// plain form: a handful of standard Qt controls with text, in the face and sizes the programs draw
// their forms in, and nothing else: what any Qt form of that size costs before its program adds a
// thing of its own.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

void addPlainForm(QWidget &window) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    auto *label = new QLabel(QStringLiteral("Input 1"), &window);
    label->move(12, 12);
    auto *edit = new QLineEdit(QStringLiteral("Name"), &window);
    edit->setGeometry(12, 40, 120, 21);
    auto *combo = new QComboBox(&window);
    combo->addItem(QStringLiteral("COM3"));
    combo->setGeometry(12, 72, 120, 21);
    auto *group = new QGroupBox(QStringLiteral("Connection"), &window);
    group->setGeometry(160, 12, 200, 100);
    auto *button = new QPushButton(QStringLiteral("Connect"), group);
    button->setGeometry(12, 28, 90, 25);
    auto *check = new QCheckBox(QStringLiteral("Auto connect"), group);
    check->move(12, 64);
    QFont captionFont = font;
    captionFont.setPixelSize(14);
    captionFont.setBold(true);
    auto *caption = new QLabel(QStringLiteral("Caption"), &window);
    caption->setFont(captionFont);
    caption->move(12, 120);
}

} // namespace

int main(int argc, char **argv) {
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
    if (arguments.contains(QStringLiteral("--form")))
        addPlainForm(window);
    window.show();
    QTimer tick;
    const qsizetype at = arguments.indexOf(QStringLiteral("--tick"));
    if (at > 0 && at + 1 < arguments.size()) {
        tick.setInterval(arguments.at(at + 1).toInt());
        tick.start();
    }
    return app.exec();
}
