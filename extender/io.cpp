/*
 * Keeps the link and the parameter table in one State object that the functions here share. Going
 * out, PollNext turns a polled row into a GET request, SendCommands splits the text at the bars
 * and SendLine writes each part, opening the port if needed. Coming in, ReceiveText joins chunks
 * into lines and fileLine takes each apart for StoreReply. BuildParameterTable must run before
 * polling or filing, because an empty table matches no row.
 */
#include "extender/io.h"

#include "common/line_endings.h"
#include "common/qvo_add.h"
#include "platform/serial_port_list.h"

#include <memory>

namespace IO {
namespace {

std::unique_ptr<State> gState = std::make_unique<State>();

struct RowDefinition {
    const char *word;
    const char *side;
    const char *control;
};

// The rows in poll order.
constexpr RowDefinition kRows[kParameterRows] = {
    {"PREDEFINE-EDID", "TX", "lstEDID"},
    {"INPUT-HDCP-CONFIG", "TX", "lstHDCP_IN"},
    {"HDCP-OPTION", "TX", "lstHDCP_OUT"},
    {"4K-HANDLE", "TX", "lst4K"},
    {"TEST-PATTERN", "TX", "lstTEST_TYPE"},
    {"NO-SIGNAL-HANDLE", "TX", "lstVKA"},
    {"VKA-TIMEOUT", "TX", "scrTEST"},
    {"AUTO-ONOFF-CONFIG", "TX", "lstCEC_AUTOONOFF"},
    {"AUTO-OFF-TIMER", "TX", "scrCEC_AUTOONOFF_TIMEOUT"},
    {"HDBTPOC", "TX", "lstPOC_TX"},
    {"HDBTPOC", "RX", "lstPOC_RX"},
    {"SAFE-TEMP-ONOFF", "TX", "lstPROTECT_TX"},
    {"SAFE-TEMP-VALUE", "TX", "scrPROTECT_WARN_TX"},
    {"SAFE-TEMP-ONOFF", "RX", "lstPROTECT_RX"},
    {"SAFE-TEMP-VALUE", "RX", "scrPROTECT_WARN_RX"},
    {"CPU-TEMP", "TX", "txtTEMP_CURRENT_TX"},
    {"CPU-TEMP", "RX", "txtTEMP_CURRENT_RX"},
    {"SUPPOC-VOLTAGE", "TX", "txtPOWER_TX"},
    {"SUPPOC-VOLTAGE", "RX", "txtPOWER_RX"},
    {"SIGNAL-ERROR", "TX", "txtQUALITY_TX"},
    {"SIGNAL-ERROR", "RX", "txtQUALITY_RX"},
    {"LINK-STATUS", "TX", "txtCONNECTION_TX"},
    {"LINK-STATUS", "RX", "txtCONNECTION_RX"},
    {"CABLE-LENGTH", "TX", "txtLENGTH_TX"},
    {"CABLE-LENGTH", "RX", "txtLENGTH_RX"},
    {"SIGNAL-STATUS", "TX", "txtSIGNAL_TX"},
    {"SIGNAL-STATUS", "RX", "txtSIGNAL_RX"},
    {"INPUT-HDMISIGNALS", "TX", "txtSIGNAL_PARAMETERS"},
    {"SW-VERSION", "TX", "txtVERSION_TX"},
    {"SW-VERSION", "RX", "txtVERSION_RX"},
};

constexpr QChar kCR = u'\r';

// Entry 0 is a placeholder, so 31 entries mean 30 rows. Before the table is built the result is
// -1, and loops from row 1 do not run.
qint32 rowCount() {
    return qint32(gState->gParamWord.size()) - 1;
}

// Cuts the next complete line out of text, which holds a CR.
QString takeLine(QString &text) {
    State &s = *gState;
    QString piece;
    if (!s.gRecvBuffer.isEmpty() && text.startsWith(kCR)) {
        // This CR ends the line already begun; it must not be skipped as an empty line, or the
        // begun line would be glued to the next one.
        text.remove(0, 1);
    } else {
        piece = Qvo_add::NextToken(text, kCR, true);
    }
    const QString line = s.gRecvBuffer + piece;
    s.gRecvBuffer.clear();
    return line;
}

// The line "GET TX CPU-TEMP 45" loses its GET, then gives side TX, word CPU-TEMP and value 45. Any
// line ends the wait for a reply, even one whose word and side match no row.
void fileLine(const QString &line) {
    State &s = *gState;
    s.gAwaitingReply = false;
    s.labX.appendLine(line);
    QString rest = line;
    QString side = Qvo_add::NextToken(rest, u' ', true);
    if (side == QLatin1String("GET"))
        side = Qvo_add::NextToken(rest, u' ', true);
    const QString word = Qvo_add::NextToken(rest, u' ', true);
    StoreReply(word, side, rest);
}

} // namespace

State &state() {
    return *gState;
}

// References taken from state() before this call dangle afterwards, so callers must fetch the
// state again.
void ResetState() {
    // The old port is closed before the new state exists, so both never hold the device at once.
    gState.reset();
    gState = std::make_unique<State>();
}

void BuildParameterTable() {
    State &s = *gState;
    // The entry at index 0 lets the six columns be indexed by row numbers from 1 and leaves 0 free
    // as FindRow's "not found".
    s.gParamWord = QStringList{QString()};
    s.gParamSide = QStringList{QString()};
    s.gParamPoll = QList<qint32>{0};
    s.gParamReceived = QStringList{QString()};
    s.gParamShown = QStringList{QString()};
    s.gParamControl = QStringList{QString()};
    for (const RowDefinition &row : kRows)
        AddParameterRow(QString::fromLatin1(row.word),
                        QString::fromLatin1(row.side),
                        1,
                        QString::fromLatin1(row.control));
}

void AddParameterRow(const QString &word, const QString &side, qint32 poll, const QString &control) {
    State &s = *gState;
    Qvo_add::AppendString(s.gParamWord, word);
    Qvo_add::AppendString(s.gParamSide, side);
    Qvo_add::AppendLong(s.gParamPoll, poll);
    Qvo_add::AppendString(s.gParamReceived, QString());
    Qvo_add::AppendString(s.gParamShown, QStringLiteral("-"));
    Qvo_add::AppendString(s.gParamControl, control);
}

qint32 FindRow(const QString &word, const QString &side) {
    const State &s = *gState;
    for (qint32 row = 1; row <= rowCount(); ++row)
        if (s.gParamWord[row] == word && s.gParamSide[row] == side)
            return row;
    return 0;
}

// Rows with poll 0 are passed over. When no polled row is left before the end, this step sends
// nothing and the next one starts again at row 1.
void PollNext() {
    State &s = *gState;
    qint32 row = std::max<qint32>(s.gPollIndex, 1);
    while (row <= rowCount() && s.gParamPoll[row] == 0)
        ++row;
    if (row > rowCount()) {
        s.gPollIndex = 1;
        return;
    }
    SendCommands(QStringLiteral("GET ") + s.gParamSide[row] + u' ' + s.gParamWord[row], 0);
    // The walk moves on even when the send failed, so a dead port does not hold it at one row.
    s.gPollIndex = row + 1;
    if (s.gPollIndex > rowCount()) {
        s.gPollIndex = 1;
        // The cycle number runs from 1 to 256: 255 is followed by 256, and 256 & 255 is 0, which
        // gives 1 again.
        s.gPollCycle = (s.gPollCycle & 255) + 1;
    }
}

void ReceiveText(const QString &received) {
    State &s = *gState;
    QString text = DropLineFeedsAfterCR(received, gState->gLastWasCR);
    while (!text.isEmpty()) {
        if (!text.contains(kCR)) {
            s.gRecvBuffer += text;
            // 200 pending characters stay, 201 are all dropped; what follows up to the next CR
            // then counts as a line of its own.
            if (s.gRecvBuffer.size() > kMaxPendingCharacters)
                s.gRecvBuffer.clear();
            return;
        }
        fileLine(takeLine(text));
    }
}

void StoreReply(const QString &word, const QString &side, const QString &value) {
    const qint32 row = FindRow(word, side);
    if (row > 0)
        gState->gParamReceived[row] = value;
}

// Only the shown value is reset; the received one stays. The tag "HDBTPOC RX" names the RX row,
// while "4K-HANDLE" leaves the side empty and so means TX.
void MarkEdited(const QString &tag) {
    QString side = tag;
    const QString word = Qvo_add::NextToken(side, u' ', true);
    if (side.isEmpty())
        side = QStringLiteral("TX");
    const qint32 row = FindRow(word, side);
    if (row > 0)
        gState->gParamShown[row] = QStringLiteral("-");
}

void SendCommands(const QString &text, qint32 quiet) {
    QString rest = text;
    while (!rest.isEmpty()) {
        const QString part = Qvo_add::LTrim(Qvo_add::NextToken(rest, u'|', true));
        if (!part.isEmpty())
            SendLine(part + kCR);
    }
    if (quiet == 0) {
        QString shown = text;
        gState->labX.setText(shown.replace(u'|', QStringLiteral("; ")));
    }
}

void SendLine(const QString &text) {
    State &s = *gState;
    if (s.gLinkOpen != -1)
        OpenPort();
    if (s.gLinkOpen != -1)
        return;
    if (!s.MSComm1.Output(text)) {
        const QString error = s.MSComm1.LastErrorText();
        ClosePort();
        // Set after ClosePort, which empties the box and puts gLinkState back to kLinkSilent. The
        // port stays closed, so the next send tries to open it again.
        s.labX.setText(error);
        s.gLinkState = kLinkError;
    }
}

void OpenPort() {
    State &s = *gState;
    ClosePort();
    s.gLinkOpen = -1;
    s.gLinkState = kLinkSilent;
    const QString path = SerialPortList::pathOf(s.gComPort);
    // An empty path skips Open, so the reason is worded here: port 7 gives "COM: no port COM7".
    const bool opened = !path.isEmpty() && s.MSComm1.Open(path);
    if (!opened) {
        const QString error =
            path.isEmpty() ? QStringLiteral("no port COM%1").arg(s.gComPort) : s.MSComm1.LastErrorText();
        ClosePort();
        s.labX.setText(QStringLiteral("COM: ") + error);
        s.gLinkState = kLinkError;
    }
    // Half a line from the earlier link must not be joined to the first characters of the new one.
    s.gRecvBuffer.clear();
    s.gLastWasCR = false;
}

void ClosePort() {
    State &s = *gState;
    s.MSComm1.Close();
    s.labX.clear();
    s.gLinkOpen = 0;
    s.gLinkState = kLinkSilent;
}

} // namespace IO
