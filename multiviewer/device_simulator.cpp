#include "multiviewer/device_simulator.h"

#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"

#include "common/qvo_add.h"

#include <array>
#include <utility>

namespace IO {

namespace {

constexpr QChar kBlank = u' ';
constexpr int kSimOutputs = 4; // the default table: four outputs, four inputs, four windows
constexpr int kSimWindows = 4;
const QString kFirstInputCode = QStringLiteral("HDMI1"); // what the windows of the default table show

QString nextWord(QString &text) {
    return Qvo_add::NextToken(text, kBlank, true);
}

// The word nextWord would cut from text after its first at characters, and at moved past it and
// the blanks after it.
QStringView nextWordAt(QStringView text, qsizetype &at) {
    while (at < text.size() && text.at(at) == kBlank)
        ++at;
    const qsizetype start = at;
    const qsizetype end = text.indexOf(kBlank, start);
    if (end < 0) {
        at = text.size();
        return text.sliced(start);
    }
    at = end + 1;
    while (at < text.size() && text.at(at) == kBlank)
        ++at;
    return text.sliced(start, end - start);
}

QString outputWord(int output) {
    return QStringLiteral("OUT%1").arg(output);
}

struct DefaultEntry {
    const char *key;
    const char *value;
};

// Layout parameters: the device-wide keys, and the words each output repeats after its prefix.
constexpr DefaultEntry kLayoutDefaults[] = {
    {"MULTIVIEW", "SINGLE"},
    {"PIP POS", "RightBottom"},
    {"PIP SIZE", "SMALL"},
    {"PBP MODE", "1"},
    {"PBP RATIO", "1:1"},
    {"PBP ASPECT", "16:9"},
    {"3xWIN MODE", "1"},
    {"3xWIN ASPECT", "FULL"},
    {"3xWIN RATIO", "2:1"},
    {"4xWIN MODE", "1"},
    {"4xWIN ASPECT", "FULL"},
};
constexpr DefaultEntry kOutputLayoutDefaults[] = {
    {"MULTIVIEW", "SINGLE"},
    {"PIP POS", "RightBottom"},
    {"PIP SIZE", "SMALL"},
    {"PBP MODE", "1"},
    {"PBP ASPECT", "16:9"},
    {"3xWIN MODE", "1"},
    {"3xWIN ASPECT", "FULL"},
    {"3xWIN RATIO", "2:1"},
    {"4xWIN MODE", "1"},
    {"4xWIN ASPECT", "FULL"},
};
constexpr DefaultEntry kDeviceDefaults[] = {
    {"BAUDRATE", "9600"},
    {"NETWORK-INFO", "192.168.0.247 3333 255.255.255.0 192.168.0.1"},
    {"KVM-BORDER", "ON"},
    {"KVM-BORDER-COLOR", "RED"},
    {"USB-HDBT", "OFF"},
    {"USB ROAMING", "ON"},
    {"KVM", "WIN1"},
    {"USB KVM", "WIN1"},
    {"RS232-PER", "KVM"},
};
constexpr DefaultEntry kAudioDefaults[] = {
    {"VIDEO", "OUT1"},
    {"AUDIO SOURCE", "WIN1"},
    {"AUDIO-MUTE", "OFF"},
    {"MAIN-AUDIO ONOFF", "ON"},
    {"DUCKING", "MUTE"},
    {"MIC1 ONOFF", "ON"},
    {"MIC2 ONOFF", "ON"},
    {"MIC1 VOL", "0"},
    {"MIC2 VOL", "0"},
    {"AUTO SWITCH", "ON"},
    {"LONG-REACH", "OFF"},
    {"RESO-USER", "1920 1080"},
    {"IN SOURCE", "HDMI1"},
    {"IN EDIDMODE", "4K60-2.0"},
    {"IN RESOLUTION", "4K60-2.0"},
    {"IN IN RESOLUTION", "4K60-2.0"},
    {"IN STATUS", "HDMI1 4K60-2.0 YUV 8BPP"},
};
constexpr DefaultEntry kOutputBoardDefaults[] = {
    {"OUT VKA", "BLACKSCREEN"},
    {"OUT RESOLUTION", "4096x2160p60"},
    {"OUT 4K-AUTO", "ON"},
    {"OUT ITC", "ON"},
    {"OUT HDCP", "FORCE-OFF"},
    {"OUT TSP", "OFF"},
    {"OUT TSP-COLOR", "BLACK"},
    {"OUT TSP-TIMING", "1080p60"},
};
constexpr DefaultEntry kPerOutputDefaults[] = {
    {"VKA", "BLACKSCREEN"},
    {"RESOLUTION", "4096x2160p60"},
    {"RESO-USER", "1920 1080"},
    {"ITC", "ON"},
    {"HDCP", "FORCE-OFF"},
    {"ROTATION", "0"},
    {"AUDIO SOURCE", "WIN1"},
};

template <std::size_t N>
void addDefaults(const DefaultEntry (&entries)[N], const QString &prefix = QString()) {
    for (const DefaultEntry &entry : entries)
        SimAddKey(prefix + QLatin1String(entry.key), QLatin1String(entry.value));
}

void addVersionDefaults() {
    SimAddKey(QStringLiteral("VERSION"), QStringLiteral("SIM_V1.0"));
    SimAddKey(QStringLiteral("VERSION2"), QStringLiteral("SIM_21.0"));
    SimAddKey(QStringLiteral("MAIN VERSION"), QStringLiteral("SIM_21.0"));
    SimAddKey(QStringLiteral("KEYBOARD VERSION"), QStringLiteral("SIM_K1.0"));
    SimAddKey(QStringLiteral("KEYBOARD-VERSION"), QStringLiteral("SIM_K1.0"));
    SimAddKey(QStringLiteral("SUB-VERSION"), QStringLiteral("SIM_S1.0"));
    SimAddKey(QStringLiteral("EXPAND-VERSION"), QStringLiteral("SIM_E1.0"));
    for (int output = 1; output <= kSimOutputs; ++output)
        SimAddKey(outputWord(output) + QStringLiteral(" VERSION"), QStringLiteral("SIM_O1.0"));
}

// Windows 1..4 show HDMI1 and are not frozen; prefix "" for the device without outputs, else
// "OUTn ".
void addWindowDefaults(const QString &prefix) {
    for (int window = 1; window <= kSimWindows; ++window)
        SimAddKey(prefix + QStringLiteral("WINDOW%1 IN").arg(window), QStringLiteral("HDMI1"));
    for (int window = 1; window <= kSimWindows; ++window)
        SimAddKey(prefix + QStringLiteral("FREEZE-WIN%1").arg(window), QStringLiteral("OFF"));
}

// "OUT3", "IN2": the word of a port 1..count (at least the default table's four).
bool isPortWord(const QString &word, QLatin1String kind, int count) {
    bool number = false;
    const int n = word.startsWith(kind) ? word.mid(kind.size()).toInt(&number) : 0;
    return number && n >= 1 && n <= qMax(kSimOutputs, count) && word == kind + QString::number(n);
}

bool isInputWord(const QString &word) {
    return isPortWord(word, QLatin1String("IN"), MAIN::CurrentModel().inputCount());
}

// The parameter words a set echoes and stores: these and every output and input of the model.
bool isStoredSetting(const QString &word) {
    static const QStringList words{
        "PIP",         "RESO-USER",    "OUT",           "LOAD",        "SAVE",
        "BAUDRATE",    "NETWORK-INFO", "LONG-REACH",    "USB-HDBT",    "KVM-BORDER-COLOR",
        "KVM-BORDER",  "KVM",          "USB",           "AUDIO",       "MAIN-AUDIO",
        "AUDIO-MUTE",  "DUCKING",      "FREEZE-WINALL", "FREEZE-WIN1", "FREEZE-WIN2",
        "FREEZE-WIN3", "FREEZE-WIN4",  "MIC1",          "MIC2",        "WINDOW1",
        "WINDOW2",     "WINDOW3",      "WINDOW4",
    };
    return words.contains(word) || isInputWord(word) ||
           isPortWord(word, QLatin1String("OUT"), MAIN::CurrentModel().outputCount());
}

void echoAndStore(const QString &word, const QString &rest) {
    // The echo runs first, so the simulator's own store of the whole value stands last.
    SimInjectReply(word, rest);
    SimSetValue(word, rest);
}

// A set: its value is stored and echoed as the device's reply; a user-EDID upload is confirmed.
void simulateSet(const QString &word, const QString &rest) {
    if (word == QLatin1String("MULTIVIEW")) {
        state().gReplyMultiview = rest;
        echoAndStore(word, rest);
    } else if (word == QLatin1String("EDID-USER")) {
        SimInjectReply(word, QStringLiteral("OK"));
    } else if (isInputWord(word) && rest.startsWith(QLatin1String("EDID-USER"))) {
        SimInjectReply(word + QStringLiteral(" EDID-USER"), QStringLiteral("OK"));
    } else if (word == QLatin1String("IN") && rest.startsWith(QLatin1String("SOURCE "))) {
        // A one-output device shows the input chosen as its source in full screen, in window 1.
        echoAndStore(word, rest);
        SimSetValue(QStringLiteral("WINDOW1 IN"), rest.mid(7).trimmed());
    } else if (isStoredSetting(word)) {
        echoAndStore(word, rest);
    }
}

// The input codes of windows 1..4 of an output (prefix "OUTn ") or of the device (prefix "").
QString windowCodes(const QString &prefix) {
    QStringList codes;
    for (int window = 1; window <= kSimWindows; ++window)
        codes << SimGetValue(prefix + QStringLiteral("WINDOW%1").arg(window), QStringLiteral("IN"));
    return codes.join(kBlank);
}

// The layout report of an output (prefix "OUTn ") or of the device (prefix ""): the mode, the
// input codes of the windows of that output, and the mode's parameters ("NULL NULL NULL" in full
// screen, whose window 1 the report names as well).
void reportLayout(const QString &prefix) {
    const QString mode = SimGetValue(prefix + QStringLiteral("MULTIVIEW"), QString());
    const QString key = prefix + QStringLiteral("MULTIVIEW-SYNC");
    QString value = mode + kBlank + windowCodes(prefix);
    if (mode == QLatin1String("SINGLE")) {
        SimInjectReply(key, value + QStringLiteral(" NULL NULL NULL"));
        return;
    }
    const auto parameters = [&](const char *first, const char *second, const char *last) {
        const QString group = prefix + mode;
        value += kBlank + SimGetValue(group, QLatin1String(first)) + kBlank +
                 SimGetValue(group, QLatin1String(second)) + kBlank + QLatin1String(last);
    };
    if (mode == QLatin1String("PIP"))
        parameters("POS", "SIZE", "NULL");
    else if (mode == QLatin1String("PBP"))
        parameters("ASPECT", "MODE", "3");
    else if (mode == QLatin1String("3xWIN"))
        parameters("ASPECT", "MODE", "4");
    else if (mode == QLatin1String("4xWIN"))
        parameters("ASPECT", "MODE", "2");
    SimInjectReply(key, value);
}

// A query (whatever its first word) is always answered; "Invalid query ?" for what the table
// lacks.
void simulateQuery(const QString &firstWord, QString rest) {
    QString prefix;
    QString word = firstWord;
    if (word.startsWith(QLatin1String("OUT"))) {
        prefix = word + kBlank;
        word = nextWord(rest);
    }
    if (word == QLatin1String("MULTIVIEW-SYNC")) {
        reportLayout(prefix);
    } else if (word == QLatin1String("TVWALL-INFO")) {
        SimInjectReply(word, QLatin1String(kSimWallDescription));
    } else if (word == QLatin1String("MATRIX-ROUTE")) {
        SimInjectReply(word, SimMatrixRoute());
    } else {
        QString key = prefix + word;
        qint32 entry = SimFindKey(key, rest);
        if (entry == 0 && prefix.isEmpty()) {
            // An input parameter asked without its "IN" ("GET AUDIO-SRC") is answered in the
            // input's reply form ("IN AUDIO-SRC ...").
            QString inputKey = QStringLiteral("IN ") + word;
            QString inputRest = rest;
            if (const qint32 inputEntry = SimFindKey(inputKey, inputRest); inputEntry != 0)
                entry = inputEntry;
        }
        const State &s = state();
        SimInjectReply(MAIN::SafeItem(s.gSimKeys, entry), MAIN::SafeItem(s.gSimValues, entry));
    }
}

// Fills this state's simulator table with the simulated device's defaults.
void fillDefaultTable() {
    State &s = state();
    s.gSimKeys = QStringList{QStringLiteral("Invalid query")};
    s.gSimValues = QStringList{QStringLiteral("?")};
    addVersionDefaults();
    addDefaults(kLayoutDefaults);
    for (int output = 1; output <= kSimOutputs; ++output)
        addDefaults(kOutputLayoutDefaults, outputWord(output) + kBlank);
    addDefaults(kDeviceDefaults);
    addWindowDefaults(QString());
    for (int output = 1; output <= kSimOutputs; ++output)
        addWindowDefaults(outputWord(output) + kBlank);
    addDefaults(kAudioDefaults);
    for (int input = 1; input <= kSimOutputs; ++input) {
        const QString prefix = QStringLiteral("IN%1 ").arg(input);
        SimAddKey(prefix + QStringLiteral("AUDIO-SRC"), QStringLiteral("EMBEDDED"));
        SimAddKey(prefix + QStringLiteral("IN RESOLUTION"), QStringLiteral("4K60-2.0"));
    }
    addDefaults(kOutputBoardDefaults);
    for (int output = 1; output <= kSimOutputs; ++output)
        addDefaults(kPerOutputDefaults, outputWord(output) + kBlank);
    // Models without per-input settings ask for the input's audio source without a number; the
    // EDID manager asks each input for its mode.
    SimAddKey(QStringLiteral("IN AUDIO-SRC"), QStringLiteral("EMBEDDED"));
    for (int input = 1; input <= kSimOutputs; ++input)
        SimAddKey(QStringLiteral("IN%1 EDIDMODE").arg(input), QStringLiteral("4K60-2.0"));
}

// The value a device of the model reports for a parameter whose values the model lists: the
// table's own when the list holds it, else the model's default, else the list's first entry that
// is a value rather than a mode ("USER").  A model without a list keeps the table's value.
QString modelValue(const QString &value, const QStringList &list, const QString &preferred) {
    const QStringList entries = list.mid(1); // the model's lists are 1-based
    if (entries.isEmpty() || entries.contains(value))
        return value;
    if (entries.contains(preferred))
        return preferred;
    for (const QString &entry : entries)
        if (entry != QLatin1String("USER"))
            return entry;
    return value;
}

// Gives every entry whose key is one of keys the model's value for it.
void fitEntries(const QStringList &keys, const QStringList &list, const QString &preferred) {
    State &s = state();
    for (qsizetype i = 1; i < s.gSimKeys.size(); ++i)
        if (keys.contains(s.gSimKeys.at(i)))
            s.gSimValues[i] = modelValue(s.gSimValues.at(i), list, preferred);
}

// The keys of one output parameter without an output number ("OUT RESOLUTION") and with each
// ("OUT1 RESOLUTION" ...).
QStringList outputKeys(const QString &parameter, int outputs) {
    QStringList keys{QStringLiteral("OUT ") + parameter};
    for (int output = 1; output <= outputs; ++output)
        keys << outputWord(output) + kBlank + parameter;
    return keys;
}

// The outputs and inputs beyond the default table's four get the entries of the first ones.
void addPorts(const MAIN::DeviceModel &m) {
    for (int output = kSimOutputs + 1; output <= m.outputCount(); ++output) {
        const QString prefix = outputWord(output) + kBlank;
        SimAddKey(prefix + QStringLiteral("VERSION"), QStringLiteral("SIM_O1.0"));
        addDefaults(kOutputLayoutDefaults, prefix);
        addWindowDefaults(prefix);
        addDefaults(kPerOutputDefaults, prefix);
    }
    for (int input = kSimOutputs + 1; input <= m.inputCount(); ++input) {
        const QString prefix = QStringLiteral("IN%1 ").arg(input);
        SimAddKey(prefix + QStringLiteral("AUDIO-SRC"), QStringLiteral("EMBEDDED"));
        SimAddKey(prefix + QStringLiteral("IN RESOLUTION"), QStringLiteral("4K60-2.0"));
        SimAddKey(prefix + QStringLiteral("EDIDMODE"), QStringLiteral("4K60-2.0"));
    }
}

// Every value equal to from becomes to; the input status keeps its other words.
void replaceValue(const QString &from, const QString &to) {
    State &s = state();
    for (QString &value : s.gSimValues) {
        QStringList words = value.split(kBlank);
        for (QString &word : words)
            if (word == from)
                word = to;
        value = words.join(kBlank);
    }
}

// The simulated device is of the selected model: it has that model's outputs and inputs, its
// windows show the model's first input, and each value the model lists is one of the model's (an
// input's signal follows the EDID mode the input offers).
void fitToModel(const MAIN::DeviceModel &m) {
    addPorts(m);
    const int outputs = qMax(kSimOutputs, m.outputCount());
    if (m.inputCount() > 0 && !m.InputCodes.contains(kFirstInputCode))
        replaceValue(kFirstInputCode, m.InputCodes.at(1));
    fitEntries(outputKeys(QStringLiteral("RESOLUTION"), outputs), m.Resolutions, m.DefaultResolution);
    fitEntries(outputKeys(QStringLiteral("ROTATION"), outputs), m.OutputRotations, QStringLiteral("0"));
    fitEntries({QStringLiteral("DUCKING")}, m.Duckings, m.DefaultDucking);
    fitEntries({QStringLiteral("BAUDRATE")}, m.ComBauds, m.DefaultComBaud);
    fitEntries({QStringLiteral("OUT TSP-COLOR")}, m.TestPatterns, m.DefaultTestPattern);
    fitEntries({QStringLiteral("OUT TSP-TIMING")}, m.TestTimings, m.DefaultTestTiming);
    const QString builtInMode = SimGetValue(QStringLiteral("IN EDIDMODE"), QString());
    const QString mode = modelValue(builtInMode, m.EDIDModes, m.DefaultEDID);
    if (mode != builtInMode)
        replaceValue(builtInMode, mode);
}

} // namespace

void SimInitTable() {
    // The defaults never change: they are built once (in this state's lists) and every later table
    // starts as a shared copy of them, then takes the selected model's ports and values.
    static const std::pair<QStringList, QStringList> defaults = [] {
        fillDefaultTable();
        return std::pair{state().gSimKeys, state().gSimValues};
    }();
    State &s = state();
    s.gSimKeys = defaults.first;
    s.gSimValues = defaults.second;
    fitToModel(MAIN::CurrentModel());
}

void SimAddKey(const QString &key, const QString &value) {
    State &s = state();
    Qvo_add::AppendString(s.gSimKeys, key);
    Qvo_add::AppendString(s.gSimValues, value);
}

qint32 SimFindKey(QString &key, QString &rest) {
    const QStringList &keys = state().gSimKeys;
    const QChar first = key.isEmpty() ? QChar() : key.front();
    for (qint32 entry = 1; entry < keys.size(); ++entry) {
        const QStringView candidate = keys.constData()[entry];
        // Most entries differ in their first letter, the cheap test.
        if (!key.isEmpty() && (candidate.isEmpty() || candidate.front() != first))
            continue;
        if (!candidate.startsWith(key))
            continue; // extending the key only appends: it can never become this one
        // The key grows by the words of rest while it is still the start of the candidate; the
        // words are compared where they stand, nothing is copied.
        qsizetype length = key.size();
        qsizetype used = 0; // how much of rest the key has taken
        for (;;) {
            if (length == candidate.size()) {
                key = keys.constData()[entry];
                rest.remove(0, used);
                return entry;
            }
            if (used >= rest.size())
                break;
            const QStringView word = nextWordAt(rest, used);
            if (candidate.size() < length + 1 + word.size() || candidate.at(length) != kBlank ||
                candidate.sliced(length + 1, word.size()) != word)
                break;
            length += 1 + word.size();
        }
    }
    return 0;
}

void SimSetValue(const QString &key, const QString &value) {
    QString found = key;
    QString rest = value;
    const qint32 entry = SimFindKey(found, rest);
    if (entry != 0)
        state().gSimValues[entry] = rest;
}

QString SimGetValue(const QString &key, const QString &rest) {
    QString found = key;
    QString left = rest;
    return MAIN::SafeItem(state().gSimValues, SimFindKey(found, left));
}

void SimInjectReply(const QString &key, const QString &value) {
    ParseReceived(key + kBlank + value + QLatin1Char('\r'));
}

QString SimMatrixRoute() {
    QStringList inputs;
    for (int output = 1; output <= qMax(1, MAIN::CurrentModel().outputCount()); ++output) {
        const QString code = SimGetValue(outputWord(output), QStringLiteral("WINDOW1 IN"));
        const QChar last = code.isEmpty() ? QChar() : code.back();
        const bool digit = last >= u'0' && last <= u'9';
        inputs << QString::number(digit ? last.unicode() - u'0' - 1 : -1);
    }
    return inputs.join(kBlank);
}

void SimHandleCommand(const QString &command) {
    QString rest = command;
    rest.remove(u'\r');
    rest.remove(u'\n');
    const bool set = nextWord(rest).toUpper() == QLatin1String("SET");
    const QString word = nextWord(rest).toUpper();
    if (set)
        simulateSet(word, rest);
    else
        simulateQuery(word, rest);
}

} // namespace IO
