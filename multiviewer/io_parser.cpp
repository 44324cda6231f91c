#include "multiviewer/io_parser.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_layouts.h"
#include "multiviewer/main_lookups.h"
#include "multiviewer/main_models.h"

#include "common/line_endings.h"
#include "common/qvo_add.h"

#include <QRegularExpression>

#include <limits>

namespace IO {

namespace {

using MAIN::DeviceModel;

constexpr QChar kCR = u'\r';
constexpr QChar kBlank = u' ';
constexpr int kWindows = 4;
constexpr int kWalls = 4;
constexpr qint32 kMaxBezel = 200;
constexpr qint32 kMinUserResolution = 480;
constexpr qint32 kMaxUserResolution = 4096;
constexpr qint32 kMaxMicVolume = 50;

// One received line taken apart.
struct ReplyLine {
    QString keyword;      // first word, or "OUT " / "IN " and the word after a port prefix
    QString value;        // the rest of the line after the keyword's words
    QString outputPrefix; // P: the output prefix and a blank ("OUT2 "), else ""
    QString inputPrefix;  // Q: the input prefix and a blank ("IN3 "), else ""
    qint32 port = 0;      // n: the prefix's output or input number; 0 without prefix
};

// Where a row stores its value in the simulator's table.
enum class SimKey { None, Fixed, OutputPrefixed, InputPrefixed };

struct ReplyRow {
    const char *keyword;
    const char *nextWord; // the word the value must begin with (taken off it), or null
    QString ReplySlots::*slot;
    SimKey sim;
    const char *simKey;
    void (*effect)(const ReplyLine &reply);
    bool echo = true;
};

QString nextWord(QString &text) {
    return Qvo_add::NextToken(text, kBlank, true);
}

// A 0-based number of a reply as a 1-based one.
qint32 oneBased(const QString &word) {
    const qint32 number = Qvo_add::ValLong(word);
    return number < std::numeric_limits<qint32>::max() ? number + 1 : number;
}

// Whether a word is a number as a whole (a port word "3333" is, "33x" and "" are not).
bool isNumber(const QString &word) {
    static const QRegularExpression number(
        QStringLiteral(R"(^(?:[+-]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][+-]?\d+)?|&[Hh][0-9A-Fa-f]+)$)"));
    return number.match(word).hasMatch();
}

void storeVersion(int entry, const QString &value) {
    State &s = state();
    s.gVersionText[entry] = value;
    s.gLastVersionText = value;
}

void mainVersion(const ReplyLine &r) {
    storeVersion(kMainVersion, r.value);
    state().gLinkState = kLinkAnswering;
    state().gAwaitingVersion = 0;
}

void secondVersion(const ReplyLine &r) {
    storeVersion(kSecondVersion, r.value);
}

void outputVersion(const ReplyLine &r) {
    storeVersion(kOutputVersion, r.value);
}

void expansionVersion(const ReplyLine &r) {
    storeVersion(kExpansionVersion, r.value);
}

void ducking(const ReplyLine &r) {
    MAIN::CurrentModel().Ducking = r.value;
}

// One 0-based input number per output, in output order.  An input the model lacks ends the line.
void matrixRoute(const ReplyLine &r) {
    const int outputs = MAIN::CurrentModel().outputCount();
    QString rest = r.value;
    for (int output = 1; output <= outputs; ++output) {
        const qint32 input = oneBased(nextWord(rest));
        if (input < 1 || input > MAIN::CurrentModel().inputCount())
            return;
        SetRoute(input, output, 1);
    }
}

// One output of a wall description: flag, anchor, output, bezels left, right, top and bottom,
// input; anchor, output and input 1-based here.
struct WallMember {
    qint32 flag = 0; // bits 0 and 2 only: 0 in no wall, 5 in the wall's field but not grouped
    qint32 anchor = 0;
    qint32 output = 0;
    std::array<qint32, 4> bezels{};
    qint32 input = 0;
};

// False when the anchor or the output is a port the model lacks.
bool readWallMember(QString &rest, const DeviceModel &m, WallMember &member) {
    member.flag = Qvo_add::ValLong(nextWord(rest)) & 5;
    member.anchor = oneBased(nextWord(rest));
    member.output = oneBased(nextWord(rest));
    for (qint32 &bezel : member.bezels)
        bezel = Qvo_add::Clamp(0, kMaxBezel, Qvo_add::ValLong(nextWord(rest)));
    member.input = Qvo_add::Clamp(1, m.inputCount(), oneBased(nextWord(rest)));
    const int outputs = m.outputCount();
    return member.anchor >= 1 && member.anchor <= outputs && member.output >= 1 && member.output <= outputs;
}

// The wall whose anchor output this is; a new wall takes it while fewer than four exist.  0 when
// all four walls belong to other anchors.
int wallOfAnchor(DeviceModel &m, qint32 anchor, int &wallsFound) {
    for (int wall = 1; wall <= kWalls; ++wall)
        if (m.Walls[wall].Anchor == anchor)
            return wall;
    if (wallsFound >= kWalls)
        return 0;
    ++wallsFound;
    m.Walls[wallsFound].Anchor = anchor;
    return wallsFound;
}

void joinWall(DeviceModel &m, const WallMember &member, int wall) {
    MAIN::ModelOutput &output = m.Outputs[member.output];
    output.WallGroup = member.flag == 5 ? 0 : wall;
    output.setInput(1, member.input);
    MAIN::VideoWallSlot &slot = m.Walls[wall];
    Qvo_add::KeepMax(slot.BezelLeft, member.bezels[0]);
    Qvo_add::KeepMax(slot.BezelRight, member.bezels[1]);
    Qvo_add::KeepMax(slot.BezelTop, member.bezels[2]);
    Qvo_add::KeepMax(slot.BezelBottom, member.bezels[3]);
}

// Count, rows and columns of the wall field, then one member per described output.
void wallInfo(const ReplyLine &r) {
    DeviceModel &m = MAIN::CurrentModel();
    if (m.VideoWallSupport != 1)
        return;
    MAIN::ResetVideoWallState(m);
    const int outputs = m.outputCount();
    QString rest = r.value;
    const qint32 count = Qvo_add::Clamp(0, outputs, Qvo_add::ValLong(nextWord(rest)));
    m.WallRows = Qvo_add::Clamp(0, outputs, Qvo_add::ValLong(nextWord(rest)));
    m.WallColumns = Qvo_add::Clamp(0, outputs, Qvo_add::ValLong(nextWord(rest)));
    int wallsFound = 0;
    for (int i = 1; i <= outputs; ++i) {
        if (i > count) {
            m.Outputs[i].WallGroup = 0;
            continue;
        }
        WallMember member;
        if (!readWallMember(rest, m, member))
            return;
        if (member.flag == 0)
            continue;
        if (const int wall = wallOfAnchor(m, member.anchor, wallsFound); wall != 0)
            joinWall(m, member, wall);
    }
}

// The value is taken as a rotation only when the model offers it.
void rotation(const ReplyLine &r) {
    DeviceModel &m = MAIN::CurrentModel();
    for (int k = 1; k < m.OutputRotations.size(); ++k) {
        if (m.OutputRotations.at(k) == r.value) {
            m.Outputs[r.port].Rotation = Qvo_add::ValLong(r.value);
            return;
        }
    }
}

void routeWindow1(const ReplyLine &r) {
    SetRoute(FindInputByName(r.value), r.port, 1);
}

// Width and height, each clamped to 480..4096.
void userResolution(const ReplyLine &r) {
    MAIN::Globals &g = MAIN::g();
    QString rest = r.value;
    const qint32 width = Qvo_add::ValLong(nextWord(rest));
    g.gUserResH = QString::number(Qvo_add::Clamp(kMinUserResolution, kMaxUserResolution, width));
    g.gUserResV =
        QString::number(Qvo_add::Clamp(kMinUserResolution, kMaxUserResolution, Qvo_add::ValLong(rest)));
}

// The sync id of a layout report: "SINGLE", or the mode and its first two parameters.  The PIP
// user layouts are the exception: they are named by the mode and all three parameters
// ("PIP USER USER NULL"), and a report of one gives that name whole, or it would match no layout.
QString syncId(const QString &mode, const QString &p1, const QString &p2, const QString &p3) {
    if (mode == QLatin1String("SINGLE"))
        return mode;
    const QString id = mode + kBlank + p1 + kBlank + p2;
    const QString whole = id + kBlank + p3;
    return whole == QLatin1String(MAIN::kPIPUserSync) ? whole : id;
}

// Mode, the input codes of windows 1..4, three parameters.
void multiviewSync(const ReplyLine &r) {
    QString rest = r.value;
    const QString mode = nextWord(rest);
    std::array<QString, kWindows> codes;
    for (QString &code : codes)
        code = nextWord(rest);
    const QString p1 = nextWord(rest);
    const QString p2 = nextWord(rest);
    const QString p3 = nextWord(rest);
    // The simulator's table holds the layout mode under this key; the rest of the report is not
    // a mode, and stored there it would garble the simulator's next layout report.
    SimSetValue(r.outputPrefix + QStringLiteral("MULTIVIEW"), mode);
    const qint32 output = r.outputPrefix.isEmpty() ? 0 : r.port;
    for (int k = 0; k < kWindows; ++k)
        SetRoute(FindInputByName(codes[k]), output, k + 1);
    state().gReplyMultiviewSync = syncId(mode, p1, p2, p3);
}

// "WINDOWk IN code" or "OUTn WINDOWk IN code".
void routeWindow(const ReplyLine &r) {
    const int window = r.keyword.back().digitValue();
    SetRoute(FindInputByName(r.value), r.outputPrefix.isEmpty() ? 0 : r.port, window);
}

// Items separated by ","; "ALL" routes the input to every output and ends the list.
void inputVideo(const ReplyLine &r) {
    const int outputs = MAIN::CurrentModel().outputCount();
    QString rest = r.value;
    while (!rest.isEmpty()) {
        QString item = Qvo_add::NextToken(rest, u',', true);
        if (item.isEmpty())
            continue;
        if (item == QLatin1String("ALL")) {
            for (int output = 1; output <= outputs; ++output)
                SetRoute(r.port, output, 1);
            return;
        }
        item.remove(QStringLiteral("OUT"));
        SetRoute(r.port, Qvo_add::Clamp(1, outputs, Qvo_add::ValLong(item)), 1);
    }
}

// Address, port, mask, gateway.  A port word that is no number leaves the port slot alone.
void networkInfo(const ReplyLine &r) {
    State &s = state();
    QString rest = r.value;
    s.gReplyNetIP = Qvo_add::NormalizeIP(nextWord(rest));
    const QString port = nextWord(rest);
    if (isNumber(port))
        s.gReplyNetPort = Qvo_add::Clamp(0, 65535, Qvo_add::ValLong(port));
    s.gReplyNetMask = Qvo_add::NormalizeIP(nextWord(rest));
    s.gReplyNetGateway = Qvo_add::NormalizeIP(nextWord(rest));
}

void usbRoaming(const ReplyLine &r) {
    MAIN::CurrentModel().USBRoaming = r.value == QLatin1String("ON") ? -1 : 0;
}

// "MICm VOL volume" or "MICm ONOFF ON|OFF", for a microphone the model has.
void microphone(const ReplyLine &r) {
    DeviceModel &m = MAIN::CurrentModel();
    const int mic = r.keyword.back().digitValue();
    if (mic < 1 || mic >= m.MicVolume.size() || mic >= m.MicOn.size())
        return;
    QString rest = r.value;
    const QString word = nextWord(rest);
    if (word == QLatin1String("VOL")) {
        m.MicVolume[mic] = Qvo_add::Clamp(0, kMaxMicVolume, Qvo_add::ValLong(rest));
        SimSetValue(r.keyword + QStringLiteral(" VOL"), rest);
    } else if (word == QLatin1String("ONOFF")) {
        m.MicOn[mic] = rest == QLatin1String("ON") ? -1 : 0;
        SimSetValue(r.keyword + QStringLiteral(" ONOFF"), rest);
    }
}

using S = ReplySlots;
constexpr bool kNoEcho = false;

// The reply keywords, in the order they are tested.
const ReplyRow kRows[] = {
    {"VERSION", nullptr, nullptr, SimKey::Fixed, "VERSION", mainVersion, kNoEcho},
    {"VERSION2", nullptr, nullptr, SimKey::Fixed, "VERSION2", secondVersion, kNoEcho},
    {"KEYBOARD-VERSION", nullptr, nullptr, SimKey::Fixed, "KEYBOARD-VERSION", secondVersion, kNoEcho},
    {"SUB-VERSION", nullptr, nullptr, SimKey::Fixed, "OUT VERSION", outputVersion, kNoEcho},
    {"OUT VERSION", nullptr, nullptr, SimKey::Fixed, "OUT VERSION", outputVersion, kNoEcho},
    {"EXPAND-VERSION", nullptr, nullptr, SimKey::Fixed, "EXPAND-VERSION", expansionVersion, kNoEcho},
    {"DUCKING", nullptr, nullptr, SimKey::Fixed, "DUCKING", ducking},
    {"BAUDRATE", nullptr, &S::gReplyBaudrate, SimKey::Fixed, "BAUDRATE", nullptr},
    {"OUTPORT-EDID", nullptr, &S::gReplyOutportEDID, SimKey::None, nullptr, nullptr},
    {"OUT OUTPORT-EDID", nullptr, &S::gReplyOutportEDID, SimKey::None, nullptr, nullptr},
    {"MULTIVIEW", nullptr, &S::gReplyMultiview, SimKey::None, nullptr, nullptr},
    {"MATRIX-ROUTE", nullptr, &S::gReplyMatrixRoute, SimKey::None, nullptr, matrixRoute},
    {"TVWALL-INFO", nullptr, &S::gReplyTVWallInfo, SimKey::None, nullptr, wallInfo},
    {"AUTO", "SWITCH", &S::gReplyAutoSwitch, SimKey::Fixed, "AUTO SWITCH", nullptr},
    {"OUT RESOLUTION", nullptr, &S::gReplyResolution, SimKey::OutputPrefixed, "RESOLUTION", nullptr},
    {"OUT HDCP", nullptr, &S::gReplyHDCP, SimKey::OutputPrefixed, "HDCP", nullptr},
    {"OUT VKA", nullptr, &S::gReplyVKA, SimKey::OutputPrefixed, "VKA", nullptr},
    {"OUT ROTATION", nullptr, &S::gReplyRotation, SimKey::OutputPrefixed, "ROTATION", rotation},
    {"OUT ITC", nullptr, &S::gReplyITC, SimKey::OutputPrefixed, "ITC", nullptr},
    {"OUT SOURCE", nullptr, &S::gReplyOutSource, SimKey::None, nullptr, routeWindow1},
    {"OUT RESO-USER", nullptr, nullptr, SimKey::OutputPrefixed, "RESO-USER", userResolution},
    {"RESO-USER", nullptr, nullptr, SimKey::OutputPrefixed, "RESO-USER", userResolution},
    {"OUT MULTIVIEW-SYNC", nullptr, &S::gReplyMultiview, SimKey::None, nullptr, multiviewSync},
    {"MULTIVIEW-SYNC", nullptr, &S::gReplyMultiview, SimKey::None, nullptr, multiviewSync},
    {"OUT VIDEO", "IN", &S::gReplyOutSource, SimKey::None, nullptr, routeWindow1},
    {"OUT AUDIO", "SOURCE", &S::gReplyAudioSource, SimKey::OutputPrefixed, "AUDIO SOURCE", nullptr},
    {"AUDIO", "SOURCE", &S::gReplyAudioSource, SimKey::Fixed, "AUDIO SOURCE", nullptr},
    {"OUT MULTIVIEW", nullptr, &S::gReplyMultiview, SimKey::OutputPrefixed, "MULTIVIEW", nullptr},
    {"OUT 4K-AUTO", nullptr, &S::gReply4KAuto, SimKey::Fixed, "4K-AUTO", nullptr},
    {"OUT TSP", nullptr, &S::gReplyTSP, SimKey::Fixed, "TSP", nullptr},
    {"OUT TSP-COLOR", nullptr, &S::gReplyTSPColor, SimKey::Fixed, "TSP-COLOR", nullptr},
    {"OUT TSP-TIMING", nullptr, &S::gReplyTSPTiming, SimKey::Fixed, "TSP-TIMING", nullptr},
    {"OUT WALLPORT", nullptr, &S::gReplyWallport, SimKey::None, nullptr, nullptr},
    {"IN SOURCE", nullptr, &S::gReplyInSource, SimKey::InputPrefixed, "SOURCE", nullptr},
    {"IN EDIDMODE", nullptr, &S::gReplyEDIDMode, SimKey::InputPrefixed, "EDIDMODE", nullptr},
    {"IN RESOLUTION", nullptr, &S::gReplyInResolution, SimKey::InputPrefixed, "RESOLUTION", nullptr},
    {"IN IN", "RESOLUTION", &S::gReplyInResolution, SimKey::InputPrefixed, "IN RESOLUTION", nullptr},
    {"IN STATUS", nullptr, &S::gReplyInStatus, SimKey::InputPrefixed, "STATUS", nullptr},
    {"IN EDID-USER", nullptr, &S::gReplyEDIDUser, SimKey::None, nullptr, nullptr},
    // A device (and the simulator) may confirm an upload without an input number.
    {"EDID-USER", nullptr, &S::gReplyEDIDUser, SimKey::None, nullptr, nullptr},
    {"IN AUDIO-SRC", nullptr, &S::gReplyInAudioSrc, SimKey::InputPrefixed, "AUDIO-SRC", nullptr},
    {"WINDOW1", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"WINDOW2", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"WINDOW3", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"WINDOW4", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"OUT WINDOW1", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"OUT WINDOW2", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"OUT WINDOW3", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"OUT WINDOW4", "IN", &S::gReplyWindow, SimKey::None, nullptr, routeWindow},
    {"IN VIDEO", nullptr, &S::gReplyInVideo, SimKey::None, nullptr, inputVideo},
    {"NETWORK-INFO", nullptr, nullptr, SimKey::Fixed, "NETWORK-INFO", networkInfo},
    {"USB", "ROAMING", &S::gReplyUSBRoaming, SimKey::Fixed, "USB ROAMING", usbRoaming},
    {"LONG-REACH", nullptr, &S::gReplyLongReach, SimKey::Fixed, "LONG-REACH", nullptr},
    {"KVM-BORDER", nullptr, &S::gReplyKVMBorder, SimKey::Fixed, "KVM-BORDER", nullptr},
    {"KVM-BORDER-COLOR", nullptr, &S::gReplyKVMBorderColor, SimKey::Fixed, "KVM-BORDER-COLOR", nullptr},
    {"USB-HDBT", nullptr, &S::gReplyUSBHDBT, SimKey::Fixed, "USB-HDBT", nullptr},
    {"RS232-PER", nullptr, &S::gReplyRS232Per, SimKey::Fixed, "RS232-PER", nullptr},
    {"MIC1", nullptr, nullptr, SimKey::None, nullptr, microphone},
    {"MIC2", nullptr, nullptr, SimKey::None, nullptr, microphone},
};

const ReplyRow *findRow(const QString &keyword) {
    for (const ReplyRow &row : kRows)
        if (keyword == QLatin1String(row.keyword))
            return &row;
    return nullptr;
}

// Stores the reply as its row says; returns whether the line is echoed.
bool fileReply(const ReplyRow &row, ReplyLine &r) {
    if (row.nextWord && nextWord(r.value) != QLatin1String(row.nextWord))
        return row.echo;
    if (row.slot)
        state().*row.slot = r.value;
    switch (row.sim) {
    case SimKey::None:
        break;
    case SimKey::Fixed:
        SimSetValue(QLatin1String(row.simKey), r.value);
        break;
    case SimKey::OutputPrefixed:
        SimSetValue(r.outputPrefix + QLatin1String(row.simKey), r.value);
        break;
    case SimKey::InputPrefixed:
        SimSetValue(r.inputPrefix + QLatin1String(row.simKey), r.value);
        break;
    }
    if (row.effect)
        row.effect(r);
    return row.echo;
}

// Older firmware writes "VERSION: x", "MAIN VERSION x" or "KEYBOARD VERSION x".
QString rewriteVersionWords(QString line) {
    if (line.startsWith(QLatin1String("VERSION:")))
        line.replace(QLatin1String("VERSION:"), QLatin1String("VERSION "));
    if (line.startsWith(QLatin1String("MAIN VERSION")))
        line.replace(QLatin1String("MAIN VERSION"), QLatin1String("VERSION "));
    if (line.startsWith(QLatin1String("KEYBOARD VERSION")))
        line.replace(QLatin1String("KEYBOARD VERSION"), QLatin1String("KEYBOARD-VERSION"));
    return line;
}

// The port number of a prefix word after "OUT" or "IN": 1 when nothing follows.
qint32 portNumber(const QString &digits) {
    return digits.isEmpty() ? 1 : Qvo_add::ValLong(digits);
}

// Splits the line into keyword and value; false when its port prefix names a port the model
// lacks.
bool splitKeyword(const QString &line, ReplyLine &r) {
    const DeviceModel &m = MAIN::CurrentModel();
    QString rest = line;
    const QString first = nextWord(rest);
    if (first.startsWith(QLatin1String("OUT")) && first.size() <= 5) {
        r.outputPrefix = first + kBlank;
        r.port = portNumber(first.mid(3));
        r.keyword = QStringLiteral("OUT ") + nextWord(rest);
        r.value = rest;
        return r.port >= 1 && r.port <= m.outputCount();
    }
    if (first.startsWith(QLatin1String("IN")) && first.size() <= 4) {
        r.inputPrefix = first + kBlank;
        r.port = portNumber(first.mid(2));
        r.keyword = QStringLiteral("IN ") + nextWord(rest);
        r.value = rest;
        return r.port >= 1 && r.port <= m.inputCount();
    }
    r.keyword = first;
    r.value = rest;
    return true;
}

void parseLine(const QString &received) {
    LogLine(received);
    ReplyLine reply;
    bool echo = true;
    if (splitKeyword(rewriteVersionWords(received), reply)) {
        if (const ReplyRow *row = findRow(reply.keyword))
            echo = fileReply(*row, reply);
    }
    if (echo)
        state().mainWindow.echoLine(received);
}

} // namespace

void ParseReceived(const QString &received) {
    const QString text = DropLineFeedsAfterCR(received, state().gLastWasCR);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype cr = text.indexOf(kCR, from);
        State &s = state();
        if (cr < 0) {
            s.gRecvBuffer += QStringView(text).mid(from);
            if (s.gRecvBuffer.size() > kMaxPendingCharacters)
                s.gRecvBuffer.clear(); // a line that long is no reply: it is dropped
            return;
        }
        const QString line = s.gRecvBuffer + text.mid(from, cr - from);
        s.gRecvBuffer.clear();
        from = cr + 1;
        while (from < text.size() && text.at(from) == kBlank)
            ++from; // a blank after a CR is dropped
        if (!line.isEmpty())
            parseLine(line);
    }
}

void SetRoute(qint32 input, qint32 output, qint32 window) {
    DeviceModel &m = MAIN::CurrentModel();
    if (input < 1 || input > m.inputCount() || output < 0 || output > m.outputCount())
        return;
    if (window < 1 || window > kWindows)
        return;
    const QString key = output != 0 ? QStringLiteral("OUT%1 WINDOW%2 IN").arg(output).arg(window)
                                    : QStringLiteral("WINDOW%1 IN").arg(window);
    SimSetValue(key, MAIN::SafeItem(m.InputCodes, input));
    const int shown = output != 0 ? output : 1;
    if (shown <= m.outputCount())
        m.Outputs[shown].setInput(window, input);
}

qint32 FindInputByName(const QString &name) {
    // An empty text (a word missing from a reply) names no input, also when an input has no code.
    if (name.isEmpty())
        return 0;
    const DeviceModel &m = MAIN::CurrentModel();
    for (int input = 1; input <= m.inputCount(); ++input)
        if (MAIN::SafeItem(m.InputCodes, input) == name)
            return input;
    return 0;
}

} // namespace IO
