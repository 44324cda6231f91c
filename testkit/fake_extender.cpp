/*
 * Keeps the pair's settings and status in one map keyed by side and word, and answers GET and SET
 * lines from it. A GET reads the map. A SET is first matched against the control commands, then
 * stored if the value check passes, and ends in the same reply as a GET, so a refused value shows
 * as the old one. The command line and the setters change the same map under lock().
 */
#include "testkit/fake_extender.h"
#include "testkit/text_command.h"

#include <QSet>

namespace {

// The single space matters: configure() brings its keys to the same form with simplified(), or
// they would miss the entries.
QString keyOf(const QString &side, const QString &word) {
    return side + u' ' + word;
}

// The tokens each setting of the pair takes.
const QMap<QString, QStringList> &settingTokens() {
    // Keyed by word alone, so both sides take the same tokens; whether a side has the setting at
    // all is decided by m_values. Tokens are compared exactly, case included: "iPOC" is taken,
    // "IPOC" is not.
    static const QMap<QString, QStringList> tokens{
        {"PREDEFINE-EDID", {"4K60-2.0",    "4K60-5.1",    "4K60-7.1",    "4K30-2.0",    "4K30-5.1",
                            "4K30-7.1",    "1080P60-2.0", "1080P60-5.1", "1080P60-7.1", "1080P60-3D-7.1",
                            "1080P60-DVI", "1920x1200",   "1680x1050",   "1600x1200",   "1440x900",
                            "1400x1050",   "1360x768",    "1280x1024",   "1024x768P60", "720P60-2.0",
                            "MANUAL",      "PASS"}},
        {"INPUT-HDCP-CONFIG", {"AUTO", "1.4", "2.2", "OFF"}},
        {"HDCP-OPTION", {"FOLLOW-INPUT", "FORCE-OFF", "FORCE-1.4", "FORCE-2.2"}},
        {"4K-HANDLE", {"1080P", "4K60-420", "AUTO"}},
        {"NO-SIGNAL-HANDLE", {"TEST-PATTERN", "NO-TIMING"}},
        {"AUTO-ONOFF-CONFIG", {"ON", "OFF"}},
        {"SAFE-TEMP-ONOFF", {"ON", "OFF"}},
        {"HDBTPOC", {"ON", "OFF", "AUTO", "iPOC"}},
    };
    return tokens;
}

const QStringList kTestPictures{"BLACK",
                                "RED",
                                "GREEN",
                                "BLUE",
                                "WHITE",
                                "RED_RAMP",
                                "GREEN_RAMP",
                                "BLUE_RAMP",
                                "PRBS",
                                "RAMP",
                                "STRIPE",
                                "CHECKER-BOARD"};
const QStringList kTestResolutions{"4K30", "4K25", "4K24", "1080P60", "720P60"};

// The control commands, which carry no value, and the sides that take them.
const QSet<QString> kControlCommands{"TX CEC-MUTE",
                                     "TX CEC-VOLADD",
                                     "TX CEC-VOLDEC",
                                     "TX DISPLAY-ON",
                                     "TX DISPLAY-OFF",
                                     "TX PULL-HPD",
                                     "RX PULL-HPD"};

// Both ends count, so 0 and 240 pass. An empty or non-numeric text leaves ok false and is refused.
bool minutes(const QString &value) {
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n >= 0 && n <= 240;
}

// Shutdown, warning and re-power temperature, each in its range, re-power below warning below
// shutdown.
bool overheatTemperatures(const QString &value) {
    const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
    if (words.size() != 3)
        return false;
    bool ok[3] = {};
    const int shutdown = words[0].toInt(&ok[0]);
    const int warning = words[1].toInt(&ok[1]);
    const int repower = words[2].toInt(&ok[2]);
    // The comparisons are strict: "75 70 65" passes, "75 75 65" fails. With re-power at 55 or
    // more, the lowest triple taken is "57 56 55".
    return ok[0] && ok[1] && ok[2] && shutdown <= 100 && repower >= 55 && repower < warning &&
           warning < shutdown;
}

// Whether the pair takes the value for the setting; false also for what cannot be set (status).
bool accepts(const QString &word, const QString &value) {
    if (settingTokens().contains(word))
        return settingTokens().value(word).contains(value);
    if (word == u"VKA-TIMEOUT" || word == u"AUTO-OFF-TIMER")
        return minutes(value);
    if (word == u"SAFE-TEMP-VALUE")
        return overheatTemperatures(value);
    // The value is one text of two words, picture then resolution, as in "RED_RAMP 1080P60"; the
    // reverse order is refused.
    if (word == u"TEST-PATTERN") {
        const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
        return words.size() == 2 && kTestPictures.contains(words[0]) && kTestResolutions.contains(words[1]);
    }
    return false;
}

} // namespace

FakeExtender::FakeExtender() : m_values(defaultValues()) {}

FakeExtender::~FakeExtender() {
    // Stopped here and not left to the base class: the channel thread calls answer(), which needs
    // m_values, and that member is gone by the time the base destructor runs.
    stop();
}

// The keys also decide which side has which parameter. PREDEFINE-EDID exists for TX only, so a GET
// or SET of it on RX gets no answer until a value is set there.
QMap<QString, QString> FakeExtender::defaultValues() {
    return {
        {"TX PREDEFINE-EDID", "1080P60-2.0"},
        {"TX INPUT-HDCP-CONFIG", "AUTO"},
        {"TX HDCP-OPTION", "FOLLOW-INPUT"},
        {"TX 4K-HANDLE", "AUTO"},
        {"TX TEST-PATTERN", "RED_RAMP 1080P60"},
        {"TX NO-SIGNAL-HANDLE", "NO-TIMING"},
        {"TX VKA-TIMEOUT", "5"},
        {"TX AUTO-ONOFF-CONFIG", "ON"},
        {"TX AUTO-OFF-TIMER", "30"},
        {"TX HDBTPOC", "AUTO"},
        {"RX HDBTPOC", "iPOC"},
        {"TX SAFE-TEMP-ONOFF", "ON"},
        {"TX SAFE-TEMP-VALUE", "75 70 65"},
        {"RX SAFE-TEMP-ONOFF", "OFF"},
        {"RX SAFE-TEMP-VALUE", "80 75 70"},
        {"TX CPU-TEMP", "47C"},
        {"RX CPU-TEMP", "52C"},
        {"TX SUPPOC-VOLTAGE", "12 0"},
        {"RX SUPPOC-VOLTAGE", "0 48"},
        {"TX SIGNAL-ERROR", "97"},
        {"RX SIGNAL-ERROR", "95"},
        {"TX LINK-STATUS", "ON"},
        {"RX LINK-STATUS", "ON"},
        {"TX CABLE-LENGTH", "35"},
        {"RX CABLE-LENGTH", "36"},
        {"TX SIGNAL-STATUS", "ON"},
        {"RX SIGNAL-STATUS", "OFF"},
        {"TX INPUT-HDMISIGNALS", "1920X1080P60 RGB 8BIT HDCP1.4"},
        {"TX SW-VERSION", "V1.2.7 2023-11-02"},
        {"RX SW-VERSION", "V1.2.5 2023-06-19"},
    };
}

// Everything is parsed into locals and applied only after the last option has passed, so a failed
// call leaves the pair as it was. The loop sees only what the fault options left in rest.
bool FakeExtender::configure(const QStringList &options, QString &error) {
    QStringList rest = options;
    FaultOptions faults;
    if (!faults.take(rest, error))
        return false;
    bool crlf = false;
    bool getPrefix = false;
    QMap<QString, QString> values;
    QStringList lacking;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &option = rest.at(i);
        // Past the end of the list value() gives an empty string, so an option that lacks its
        // value fails the checks below and ends in the error branch.
        const QString value = rest.value(i + 1);
        const qsizetype equals = value.indexOf(u'=');
        if (option == u"--crlf") {
            crlf = true;
        } else if (option == u"--get-prefix") {
            getPrefix = true;
        } else if (option == u"--value" && value.split(u' ', Qt::SkipEmptyParts).size() >= 2 && equals > 0) {
            // For "TX CPU-TEMP=85C" equals is 11, giving the key "TX CPU-TEMP" and the value
            // "85C". Only the first "=" divides, so the value may hold spaces or more of them. It
            // does not go through accepts(), which lets a person preset status values too.
            values.insert(value.left(equals).simplified(), value.mid(equals + 1));
            ++i;
        } else if (option == u"--lacks" && value.split(u' ', Qt::SkipEmptyParts).size() == 2) {
            lacking << value.simplified();
            ++i;
        } else {
            error = QStringLiteral("unknown option or missing value: ") + option;
            return false;
        }
    }
    {
        std::lock_guard guard(lock());
        m_getPrefix = getPrefix;
        // Values go in before the lacking keys come out, so a parameter named by both --value and
        // --lacks ends up lacking.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_values.insert(it.key(), it.value());
        for (const QString &key : lacking)
            m_values.remove(key);
    }
    setLineEnd(crlf ? LineEnd::CRLF : LineEnd::CR);
    applyFaults(faults);
    return true;
}

QString FakeExtender::help() {
    return QStringLiteral(
               "device:\n"
               "  --value \"S W=V\"   the value V of parameter W on side S, as \"TX CPU-TEMP=85C\"\n"
               "  --lacks \"S W\"     lacks parameter W on side S, as older firmware: no answer to it\n"
               "  --get-prefix      begins its answers with \"GET \", as some firmware does\n"
               "  --crlf            ends its lines with CR LF (else CR)\n") +
           QString::fromLatin1(FaultOptions::help());
}

// A parameter the pair lacks gives an empty string, the same as one whose value is empty.
QString FakeExtender::value(const QString &side, const QString &word) const {
    std::lock_guard guard(lock());
    return m_values.value(keyOf(side, word));
}

void FakeExtender::setValue(const QString &side, const QString &word, const QString &value) {
    std::lock_guard guard(lock());
    // Stored without the check that a SET line goes through, so status values can be changed here;
    // it also brings back a parameter taken away by removeValue().
    m_values.insert(keyOf(side, word), value);
}

void FakeExtender::removeValue(const QString &side, const QString &word) {
    std::lock_guard guard(lock());
    m_values.remove(keyOf(side, word));
}

void FakeExtender::setGetPrefix(bool on) {
    std::lock_guard guard(lock());
    m_getPrefix = on;
}

// ---- channel thread, under lock() ---------------------------------------------------------------

QStringList FakeExtender::answer(const QString &line) {
    // Each cut takes one word off the front, so rest ends up as the value. "SET RX CPU-TEMP 60C"
    // gives the key "RX CPU-TEMP" and the value "60C"; accepts() refuses a status word, and the
    // answer is "RX CPU-TEMP 52C" with the starting values.
    QString rest = line;
    const QString command = CutCommandWord(rest);
    const QString side = CutCommandWord(rest);
    const QString word = CutCommandWord(rest);
    const QString key = keyOf(side, word);
    if (command == u"GET")
        return reply(key);
    if (command != u"SET")
        return {};
    // A control command is answered with its bare key, without the "GET " prefix, and stores
    // nothing. With a value after it, it is treated as a setting, and as the starting values hold
    // no such key it gets no answer.
    if (rest.isEmpty() && kControlCommands.contains(key))
        return {key};
    // A setting takes a value the pair knows; otherwise it keeps its value and says so.
    if (m_values.contains(key) && accepts(word, rest))
        m_values.insert(key, rest);
    return reply(key);
}

// Reads the map and the prefix flag without locking, so the caller must hold lock(). An empty list
// means silence, not an empty line.
QStringList FakeExtender::reply(const QString &key) const {
    if (!m_values.contains(key))
        return {};
    return {(m_getPrefix ? QStringLiteral("GET ") : QString()) + key + u' ' + m_values.value(key)};
}
