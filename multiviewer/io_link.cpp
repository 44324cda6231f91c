#include "multiviewer/io_link.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/ansi_codepage.h"
#include "platform/ip_address.h"
#include "platform/serial_port.h"
#include "platform/serial_port_list.h"
#include "platform/tcp_client.h"
#include "platform/udp_peer.h"

#include <QFile>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcIo, "veltaro.multiviewer.io")

namespace IO {

namespace {

constexpr QChar kCR = u'\r';
constexpr QChar kLF = u'\n';

constexpr qint32 kSerialLink = 0;
constexpr qint32 kTcpLink = 1;
constexpr qint32 kUdpLink = 2;

// Catalogue messages of the link.
constexpr qint32 kMsgTcpTimeout = 1;
constexpr qint32 kMsgAnswering = 2;
constexpr qint32 kMsgSilent = 3;
constexpr qint32 kMsgError = 4;

// The control a link type writes to; null for a type that has none.
EventTransport *controlFor(State &s, qint32 type) {
    if (type == kSerialLink)
        return &s.MSComm1;
    if (type == kTcpLink || type == kUdpLink)
        return &s.Winsock1;
    return nullptr;
}

// The link closes and the traffic line says why; state 2.
void failWith(const QString &error) {
    CloseLink();
    State &s = state();
    s.mainWindow.setLabX(error);
    s.gLinkState = kLinkError;
}

// The device's address and port from the settings; an empty address and the reason when they
// are unusable.
IpAddress deviceAddress(QString &error) {
    const MAIN::Globals &g = MAIN::g();
    const IpAddress address = IpAddress::parse(g.gIPAddr);
    if (address.isNull())
        error = g.gIPAddr + QStringLiteral(": not an IPv4 address");
    else if (g.gIPPort < 1 || g.gIPPort > 65535)
        error = QStringLiteral("%1: no port %2").arg(g.gIPAddr).arg(g.gIPPort);
    return error.isEmpty() ? address : IpAddress();
}

// Port 0 opens nothing: the link counts as open and every write then fails on the closed port.
// Returns false in that case (the receive buffer is left alone).
bool openSerial(State &s) {
    const MAIN::Globals &g = MAIN::g();
    if (g.gComPort == 0)
        return false;
    const QString path = SerialPortList::pathOf(g.gComPort);
    const qint32 baudRate = Qvo_add::ValLong(g.gComBaud);
    QString error;
    if (path.isEmpty()) {
        error = QStringLiteral("no port COM%1").arg(g.gComPort);
    } else if (baudRate <= 0) {
        error = QStringLiteral("no baud rate \"%1\"").arg(g.gComBaud);
    } else {
        SerialSettings settings;
        settings.path = path;
        settings.baudRate = baudRate;
        settings.dataBits = 8;
        settings.parity = SerialParity::None;
        settings.stopBits = SerialStopBits::One;
        if (s.MSComm1.open(std::make_unique<SerialPort>(settings)) != IoStatus::Ok)
            error = s.MSComm1.lastErrorText();
    }
    if (!error.isEmpty())
        failWith(QStringLiteral("COM: ") + error);
    return true;
}

// Waits for the TCP connection: up to ten passes of 20 ms that process events (State's
// connectPause).  Commands sent from inside the wait are kept by the socket and go out once it is
// connected.
void waitForConnection(quint64 open) {
    for (int counter = kTcpWaitPasses;;) {
        const std::function<void(int)> pause = state().connectPause; // a pass may replace it
        pause(kTcpWaitPassMs);
        State &s = state(); // an event handler may have done anything meanwhile
        if (s.openCount != open)
            return; // it opened the link anew: that open owns the link now
        if (--counter <= 0) {
            CloseLink();
            state().mainWindow.setLabX(QStringLiteral("TCP/IP: ") + basTONGUE::gMSG(kMsgTcpTimeout));
            return;
        }
        const IoStatus status = s.Winsock1.pollConnected();
        if (status == IoStatus::Ok)
            return;
        if (s.Winsock1.isConnected()) { // connected, but the commands kept meanwhile failed
            failWith(s.Winsock1.lastErrorText());
            return;
        }
        if (status != IoStatus::Timeout && status != IoStatus::NotOpen)
            failWith(s.Winsock1.lastErrorText()); // refused: the wait still ends by time-out
    }
}

void openTcp(State &s, quint64 open) {
    QString error;
    const IpAddress address = deviceAddress(error);
    if (error.isEmpty()) {
        const TcpClientSettings settings{address, quint16(MAIN::g().gIPPort)};
        if (s.Winsock1.open(std::make_unique<TcpClient>(settings)) != IoStatus::Ok)
            error = s.Winsock1.lastErrorText();
    }
    if (!error.isEmpty())
        failWith(error);
    waitForConnection(open);
}

// The program listens on the device's port number.  A device on this machine's loopback (a
// stand-in device) can only reach us through loopback, so the socket is bound to 127.0.0.1 then:
// the stand-in, on another loopback address, may use the same port number.
void openUdp(State &s) {
    QString error;
    const IpAddress address = deviceAddress(error);
    if (error.isEmpty()) {
        const auto port = quint16(MAIN::g().gIPPort);
        const IpAddress local(address.isLoopback() ? IpAddress::localHost() : IpAddress::any());
        if (s.Winsock1.open(std::make_unique<UdpPeer>(UdpPeerSettings{local, port, address, port})) !=
            IoStatus::Ok)
            error = s.Winsock1.lastErrorText();
    }
    if (!error.isEmpty()) {
        CloseLink(); // a bind failure leaves state 1
        state().mainWindow.setLabX(QStringLiteral("UDP/IP: ") + error);
    }
}

} // namespace

void SendCommandList(const QString &text, qint32 quiet) {
    QString rest = text;
    QString echo;
    while (!rest.isEmpty()) {
        const QString command = Qvo_add::NextToken(rest, u'|', true);
        if (command.isEmpty() || !SendCommand(command) || quiet != 0)
            continue;
        echo += command;
        if (!rest.isEmpty())
            echo += QStringLiteral("| ");
    }
    if (quiet == 0)
        state().mainWindow.setLabX(echo);
}

bool SendCommand(const QString &command) {
    if (command.contains(kCR) || command.contains(kLF)) {
        qCWarning(lcIo) << "refused a command holding CR or LF:" << command;
        return false;
    }
    const MAIN::Globals &g = MAIN::g();
    if (!g.gLogPath.isEmpty())
        LogLine(command);
    if (g.gSimulate != 0) {
        SimHandleCommand(command + kCR);
        return true;
    }
    if (state().gLinkOpen != -1)
        OpenLink();
    State &s = state();
    if (s.gLinkOpen != -1)
        return true; // the opener has shown why
    EventTransport *control = controlFor(s, g.gCommunicationType);
    if (control && control->writeText(command + kCR) != IoStatus::Ok)
        failWith(control->lastErrorText());
    return true;
}

void OpenLink() {
    CloseLink();
    State &s = state();
    s.gVersionText.fill(QString());
    s.gLinkOpen = -1;
    s.gLinkState = kLinkSilent;
    const quint64 open = ++s.openCount;
    switch (MAIN::g().gCommunicationType) {
    case kSerialLink:
        if (!openSerial(s))
            return;
        break;
    case kTcpLink:
        openTcp(s, open);
        if (state().openCount != open)
            return;
        break;
    case kUdpLink:
        openUdp(s);
        break;
    default:
        break;
    }
    state().gRecvBuffer.clear();
    state().gLastWasCR = false;
}

void CloseLink() {
    State &s = state();
    s.Winsock1.close();
    s.MSComm1.close();
    s.mainWindow.setLabX(QString());
    s.gLinkOpen = 0;
    s.gLinkState = kLinkSilent;
}

void ShowLinkState() {
    State &s = state();
    switch (s.gLinkState) {
    case kLinkAnswering:
        s.mainWindow.showLamp(LinkControls::Lamp::Green, basTONGUE::gMSG(kMsgAnswering));
        break;
    case kLinkSilent:
        s.mainWindow.showLamp(LinkControls::Lamp::Gray, basTONGUE::gMSG(kMsgSilent));
        break;
    case kLinkError:
        s.mainWindow.showLamp(LinkControls::Lamp::Red, basTONGUE::gMSG(kMsgError));
        break;
    default:
        break;
    }
}

void LogLine(const QString &text) {
    const QString &path = MAIN::g().gLogPath;
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line = Qvo_add::FormatDateTime(Qvo_add::Now()) + u' ' + text + QStringLiteral("\r\n");
    file.write(Ansi::encode(line));
}

} // namespace IO
