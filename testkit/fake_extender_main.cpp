// veltaro_fake_extender: a scripted extender pair on a pseudo-terminal, to run the extender
// program against by hand.  It prints the port to pin and every line it receives:
//
//   build/bin/veltaro_fake_extender [--crlf] [--get-prefix] [--silent]
//   VELTARO_SERIAL_PORTS=COM1=/dev/pts/N scripts/run extender
#include "testkit/fake_extender.h"
#include "testkit/pty_pair.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList options = app.arguments().mid(1);
    QTextStream out(stdout);
    const char* help = "usage: veltaro_fake_extender [--crlf] [--get-prefix] [--silent]\n"
                       "  --crlf        ends its lines with CR LF (else CR)\n"
                       "  --get-prefix  begins its answers with \"GET \", as some firmware does\n"
                       "  --silent      answers nothing\n";
    if (options.contains("--help")) {
        out << help;
        return 0;
    }
    for (const QString& option : options) {
        if (option != "--crlf" && option != "--get-prefix" && option != "--silent") {
            QTextStream(stderr) << help;
            return 2;
        }
    }

    PtyPair pty;
    if (!pty.isOpen()) {
        QTextStream(stderr) << "cannot create a pseudo-terminal\n";
        return 1;
    }
    FakeExtender device(pty.fd(PtyPair::Side::Master));
    device.setLineEnd(options.contains("--crlf") ? FakeExtender::LineEnd::CRLF : FakeExtender::LineEnd::CR);
    device.setGetPrefix(options.contains("--get-prefix"));
    device.setSilent(options.contains("--silent"));
    QObject::connect(&device, &FakeExtender::lineReceived, [&out](const QString& line) {
        out << "<- " << line << Qt::endl;
    });

    out << "extender pair listening on " << pty.slavePath() << Qt::endl
        << "start the program with VELTARO_SERIAL_PORTS=COM1=" << pty.slavePath() << Qt::endl;
    return app.exec();
}
