#include "testkit/fake_multiviewer.h"
#include "testkit/fake_edid.h"
#include "testkit/text_command.h"

#include <QCoreApplication>

namespace {

const QString kModelsFile = QStringLiteral("Veltaro_Multi_multi.ini");
// Where the build tree keeps the multiviewer's copy, from the folder of the fake programs (bin/).
const QString kModelsFolder = QStringLiteral("../lib/veltaro/Veltaro_Multiviewer");

// "EDID-USER" or "INn EDID-USER" and the image's bytes.
bool isUserEDIDUpload(const QString &rest) {
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    const int at = !words.isEmpty() && words.first().startsWith(QLatin1String("IN")) ? 1 : 0;
    return words.size() > at && words.at(at) == QLatin1String("EDID-USER");
}

// A layout mode's two parameters as the device keeps them, their factory values, and the number
// the device reports after them.
struct ModeParameters {
    const char *mode;
    const char *first;
    const char *firstValue;
    const char *second;
    const char *secondValue;
    const char *last;
};
constexpr ModeParameters kModes[] = {
    {"PIP", "POS", "RightBottom", "SIZE", "SMALL", "NULL"},
    {"PBP", "ASPECT", "16:9", "MODE", "1", "3"},
    {"3xWIN", "ASPECT", "FULL", "MODE", "1", "4"},
    {"4xWIN", "ASPECT", "FULL", "MODE", "1", "2"},
};

// The description of a field of outputs none of which is in a wall: count, rows, columns, then per
// output flag 0, anchor, output, four bezels and input (0-based).
QString wallFieldWithoutWalls(int outputs) {
    const int columns = outputs > 1 ? 2 : 1;
    const int rows = (outputs + columns - 1) / columns;
    QString text = QStringLiteral("%1 %2 %3").arg(outputs).arg(rows).arg(columns);
    for (int o = 0; o < outputs; ++o)
        text += QStringLiteral(" 0 0 %1 0 0 0 0 %1").arg(o);
    return text;
}

// A parameter of an output's layout or routing: its mode, a mode's parameters, a window's input
// ("OUT2 WINDOW1 IN"; without "OUTn" on a one-output device).
bool isLayoutParameter(QString parameter) {
    static const QStringList kLayoutWords{"MULTIVIEW", "WINDOW", "PIP", "PBP", "3xWIN", "4xWIN"};
    if (parameter.startsWith(u"OUT"))
        CutCommandWord(parameter);
    for (const QString &word : kLayoutWords) {
        if (parameter.startsWith(word))
            return true;
    }
    return false;
}

// "address,mask,gateway,port" as the device reports it: address, port, mask, gateway.
QString networkReport(const QString &parameters) {
    const QStringList parts = parameters.split(u',');
    return QStringList{parts.value(0), parts.value(3), parts.value(1), parts.value(2)}
        .join(u' ')
        .simplified();
}

// The value of "--option VALUE" at i, moving i past it; false when it is missing.
bool takeValue(const QStringList &options, qsizetype &i, QString &value) {
    if (i + 1 >= options.size())
        return false;
    value = options.at(++i);
    return true;
}

} // namespace

FakeMultiviewer::FakeMultiviewer() : m_values(defaultValues()) {}

FakeMultiviewer::~FakeMultiviewer() {
    stop();
}

QMap<QString, QString> FakeMultiviewer::defaultValues(const FakeMultiviewerModel &m) {
    const QString firstInput = m.inputCodes.value(0, QStringLiteral("HDMI1"));
    const QString edidMode = FakeMultiviewerModel::factoryValue(m.edidModes, m.defaultEDID, "1080P60");
    const QString inputSignal = "1920x1080p60";
    QMap<QString, QString> values{
        {"VERSION", "FAKE_V1.4"},
        {"VERSION2", "FAKE_K2.0"},
        {"SUB-VERSION", "FAKE_S1.1"},
        {"EXPAND-VERSION", "FAKE_E1.0"},
        {"KEYBOARD-VERSION", "FAKE_KB1.2"},
        {"BAUDRATE", FakeMultiviewerModel::factoryValue(m.comBauds, m.defaultComBaud, "9600")},
        {"NETWORK-INFO", networkReport(m.ipParameters)},
        {"TVWALL-INFO", wallFieldWithoutWalls(m.outputs)},
        {"AUTO SWITCH", "OFF"},
        {"USB ROAMING", "ON"},
        {"KVM-BORDER", "ON"},
        {"KVM-BORDER-COLOR", "RED"},
        {"USB-HDBT", "OFF"},
        {"LONG-REACH", "OFF"},
        {"RS232-PER", "KVM"},
        {"DUCKING", FakeMultiviewerModel::factoryValue(m.duckings, m.defaultDucking, "-6DB")},
        {"OUT 4K-AUTO", "ON"},
        {"OUT TSP", "OFF"},
        {"OUT TSP-COLOR", FakeMultiviewerModel::factoryValue(m.testPatterns, m.defaultTestPattern, "BLACK")},
        {"OUT TSP-TIMING", FakeMultiviewerModel::factoryValue(m.testTimings, m.defaultTestTiming, "1080p60")},
        {"RESO-USER", "1920 1080"},
        {"MAIN-AUDIO ONOFF", "ON"},
        {"AUDIO-MUTE", "OFF"},
        {"AUDIO SOURCE", "WIN1"},
        {"KVM", "WIN1"},
        {"USB KVM", "WIN1"},
        {"MULTIVIEW", "SINGLE"},
        // A model without per-input settings asks without the input's number.
        {"IN SOURCE", firstInput},
        {"IN EDIDMODE", edidMode},
        {"IN RESOLUTION", inputSignal},
        {"IN AUDIO-SRC", "EMBEDDED"},
    };
    for (int mic = 1; mic <= m.microphones; ++mic) {
        values.insert(QStringLiteral("MIC%1 ONOFF").arg(mic), "ON");
        values.insert(QStringLiteral("MIC%1 VOL").arg(mic), "0");
    }
    // A one-output device's windows carry no output number; window k shows input k.
    for (int window = 1; window <= 4; ++window)
        values.insert(QStringLiteral("WINDOW%1 IN").arg(window), m.inputCodes.value(window - 1, firstInput));
    const QString rotation = FakeMultiviewerModel::factoryValue(m.rotations, "0", "0");
    const QString resolution =
        FakeMultiviewerModel::factoryValue(m.resolutions, m.defaultResolution, "1920x1080p60");
    for (int output = 1; output <= m.outputs; ++output) {
        const QString out = QStringLiteral("OUT%1 ").arg(output);
        values.insert(out + "RESOLUTION", resolution);
        values.insert(out + "HDCP", "FORCE-OFF");
        values.insert(out + "VKA", "BLACKSCREEN");
        values.insert(out + "ITC", "ON");
        values.insert(out + "ROTATION", rotation);
        values.insert(out + "MULTIVIEW", "SINGLE");
        values.insert(out + "AUDIO SOURCE", "WIN1");
        values.insert(out + "VERSION", "FAKE_O1.0");
        values.insert(out + "RESO-USER", "1920 1080");
        // Output n shows input n in full screen (window 1), inputs 2, 3, 4 in the other windows.
        for (int window = 1; window <= 4; ++window) {
            const int input = window == 1 ? output : window;
            values.insert(out + QStringLiteral("WINDOW%1 IN").arg(window),
                          m.inputCodes.value(input - 1, firstInput));
        }
    }
    for (int input = 1; input <= m.inputCodes.size(); ++input) {
        const QString in = QStringLiteral("IN%1 ").arg(input);
        const QString code = m.inputCodes.at(input - 1);
        values.insert(in + "SOURCE", code);
        values.insert(in + "EDIDMODE", edidMode);
        values.insert(in + "STATUS", code + " 1080P60 RGB 8BPP");
        values.insert(in + "AUDIO-SRC", "EMBEDDED");
        values.insert(in + "IN RESOLUTION", inputSignal);
    }
    return values;
}

bool FakeMultiviewer::configure(const QStringList &options, QString &error) {
    QStringList rest = options;
    FaultOptions faults;
    if (!faults.take(rest, error))
        return false;
    QString modelName;
    QString modelsFile;
    QMap<QString, QString> values;
    QMap<QString, QStringList> replies;
    bool crlf = false;
    bool otherPeer = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString &option = rest.at(i);
        QString value;
        if (option == u"--crlf") {
            crlf = true;
        } else if (option == u"--other-peer") {
            otherPeer = true;
        } else if (option == u"--model" && takeValue(rest, i, value)) {
            modelName = value;
        } else if (option == u"--models" && takeValue(rest, i, value)) {
            modelsFile = value;
        } else if (option == u"--value" && takeValue(rest, i, value) && value.indexOf(u'=') > 0) {
            values.insert(value.left(value.indexOf(u'=')).trimmed(), value.mid(value.indexOf(u'=') + 1));
        } else if (option == u"--reply" && takeValue(rest, i, value) && value.indexOf(u'=') > 0) {
            const QString answer = value.mid(value.indexOf(u'=') + 1);
            replies.insert(value.left(value.indexOf(u'=')).trimmed(), answer.split(u'|', Qt::SkipEmptyParts));
        } else {
            error = QStringLiteral("unknown option or missing value: ") + option;
            return false;
        }
    }
    if (!modelName.isEmpty()) {
        if (modelsFile.isEmpty())
            modelsFile = QCoreApplication::applicationDirPath() + u'/' + kModelsFolder + u'/' + kModelsFile;
        FakeMultiviewerModel model;
        if (!FakeMultiviewerModel::read(modelsFile, modelName, model, error))
            return false;
        setModel(model);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValue(it.key(), it.value());
    for (auto it = replies.cbegin(); it != replies.cend(); ++it)
        setReply(it.key(), it.value());
    setLineEnd(crlf ? LineEnd::CRLF : LineEnd::CR);
    replyFromOtherPeer(otherPeer);
    applyFaults(faults);
    return true;
}

QString FakeMultiviewer::help() {
    return QStringLiteral(
               "device:\n"
               "  --model NAME      answers as that model of the models file does (else a device of four\n"
               "                    outputs, four inputs and two microphones)\n"
               "  --models FILE     the models file (else the multiviewer's %1 in %2 from this program)\n"
               "  --value P=V       the device's value of parameter P, as \"OUT2 RESOLUTION=1280x720p60\"\n"
               "  --reply R=A       answers the request line R with A's lines (separated by |) in place of\n"
               "                    its value; nothing for an empty A (\"GET MULTIVIEW-SYNC=\": a device\n"
               "                    that withholds its layout report)\n"
               "  --crlf            ends its lines with CR LF (else CR)\n"
               "  --other-peer      UDP: answers from another loopback address (127.0.0.2)\n")
               .arg(kModelsFile, kModelsFolder) +
           QString::fromLatin1(FaultOptions::help());
}

void FakeMultiviewer::setModel(const FakeMultiviewerModel &model) {
    std::lock_guard guard(lock());
    m_model = model;
    m_values = defaultValues(model);
}

QString FakeMultiviewer::value(const QString &parameter) const {
    std::lock_guard guard(lock());
    return m_values.value(parameter);
}

void FakeMultiviewer::setValue(const QString &parameter, const QString &value) {
    std::lock_guard guard(lock());
    m_values.insert(parameter, value);
}

void FakeMultiviewer::setReply(const QString &request, const QStringList &replyLines) {
    std::lock_guard guard(lock());
    m_replies.insert(request, replyLines);
}

void FakeMultiviewer::clearReply(const QString &request) {
    std::lock_guard guard(lock());
    m_replies.remove(request);
}

QString FakeMultiviewer::userEDID() const {
    std::lock_guard guard(lock());
    return m_userEDID;
}

// ---- channel thread, under lock() ---------------------------------------------------------------

QStringList FakeMultiviewer::answer(const QString &line) {
    if (m_replies.contains(line))
        return m_replies.value(line);
    QString rest = line;
    const QString command = CutCommandWord(rest);
    if (command == QLatin1String("SET") && isUserEDIDUpload(rest))
        return answerUpload(rest);
    if (command == QLatin1String("SET"))
        return answerSet(rest);
    if (command == QLatin1String("GET"))
        return answerQuery(rest);
    return {};
}

QStringList FakeMultiviewer::answerQuery(const QString &parameter) const {
    const auto reply = [&parameter](const QString &value) { return QStringList{parameter + u' ' + value}; };
    if (m_values.contains(parameter))
        return reply(m_values.value(parameter));
    QString words = parameter;
    const QString first = CutCommandWord(words);
    if (parameter == u"MATRIX-ROUTE")
        return reply(matrixRoute());
    if (parameter == u"MULTIVIEW-SYNC")
        return reply(layoutReport(QString()));
    if (first.startsWith(u"OUT") && words == u"MULTIVIEW-SYNC")
        return reply(layoutReport(first + u' '));
    if (first.startsWith(u"OUT") && words == u"OUTPORT-EDID")
        return displayEDID(first);
    // "OUT" alone is output 1 (a one-output device asks without the number).
    if (first == u"OUT" && m_values.contains(QStringLiteral("OUT1 ") + words))
        return reply(m_values.value(QStringLiteral("OUT1 ") + words));
    // An input's parameter asked without the input ("GET AUDIO-SRC") comes back in the input's
    // reply form ("IN AUDIO-SRC EMBEDDED").
    const QString inputParameter = QStringLiteral("IN ") + parameter;
    if (m_values.contains(inputParameter))
        return {inputParameter + u' ' + m_values.value(inputParameter)};
    return {};
}

// The EDID of the display on output "OUTn" ("OUT" alone is output 1), its bytes as hexadecimal
// values separated by blanks; an output the model lacks is not answered.
QStringList FakeMultiviewer::displayEDID(const QString &outputWord) const {
    const QString number = outputWord.mid(3);
    const int output = number.isEmpty() ? 1 : number.toInt();
    if (output < 1 || output > m_model.outputs)
        return {};
    const QByteArray image = FakeEdid::DisplayImage(output - 1);
    return {outputWord + QStringLiteral(" OUTPORT-EDID ") + QString::fromLatin1(image.toHex(' ').toUpper())};
}

// A user EDID of 256 byte values is confirmed with "OK", as a device does; any other count goes
// unanswered.
QStringList FakeMultiviewer::answerUpload(const QString &rest) {
    QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
    const int bytesAt = words.indexOf(QStringLiteral("EDID-USER")) + 1;
    if (words.size() - bytesAt != kUserEDIDBytes)
        return {};
    m_userEDID = words.mid(bytesAt).join(u' ');
    return {words.mid(0, bytesAt).join(u' ') + QStringLiteral(" OK")};
}

// Stores the value under the longest parameter known, follows a routing command, and echoes the
// setting.
QStringList FakeMultiviewer::answerSet(QString rest) {
    rest = rest.trimmed();
    if (rest.isEmpty())
        return {};
    // "OUT" alone is output 1 (a one-output device sets without the number), as in a query.
    QString words = rest;
    if (longestKnownParameter(words).isEmpty() && words.startsWith(u"OUT ")) {
        const QString outputOne = QStringLiteral("OUT1") + words.mid(3);
        if (!longestKnownParameter(outputOne).isEmpty())
            words = outputOne;
    }
    QString parameter = longestKnownParameter(words);
    if (parameter.isEmpty()) {
        const qsizetype lastBlank = words.lastIndexOf(u' ');
        parameter = lastBlank < 0 ? words : words.left(lastBlank);
    }
    const QString value = words.mid(parameter.size()).trimmed();
    if (!keepScene(parameter, value)) {
        m_values.insert(parameter, value);
        routeInput(parameter, value);
    }
    return {rest};
}

// A preset ("scene"): "SAVE SCENE n" keeps the layout and the routing of every output, "LOAD SCENE
// n" puts them back as they were kept.  False for any other parameter.
bool FakeMultiviewer::keepScene(const QString &parameter, const QString &value) {
    if (parameter != u"SAVE SCENE" && parameter != u"LOAD SCENE")
        return false;
    const bool save = parameter == u"SAVE SCENE";
    if (!save && !m_scenes.contains(value))
        return true; // a preset never stored changes nothing
    QMap<QString, QString> &scene = m_scenes[value];
    if (save) {
        scene.clear();
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            if (isLayoutParameter(it.key()))
                scene.insert(it.key(), it.value());
        }
        return true;
    }
    m_values.removeIf([](const auto &entry) { return isLayoutParameter(entry.key()); });
    m_values.insert(scene);
    return true;
}

// What a routing command changes besides its own parameter: "IN SOURCE code" puts the input on a
// one-output device's full screen (window 1); "INn VIDEO OUT1,3" (or "ALL") puts input n on
// window 1 of those outputs.
void FakeMultiviewer::routeInput(const QString &parameter, const QString &value) {
    if (parameter == u"IN SOURCE") {
        m_values.insert(QStringLiteral("WINDOW1 IN"), value);
        return;
    }
    QString words = parameter;
    const QString input = CutCommandWord(words);
    if (!input.startsWith(u"IN") || words != u"VIDEO")
        return;
    const QString code = m_model.inputCodes.value(input.mid(2).toInt() - 1);
    if (code.isEmpty())
        return;
    for (QString item : value.split(u',', Qt::SkipEmptyParts)) {
        item = item.trimmed();
        if (item == u"ALL") {
            for (int o = 1; o <= m_model.outputs; ++o)
                m_values.insert(QStringLiteral("OUT%1 WINDOW1 IN").arg(o), code);
            return;
        }
        const int output = item.remove(QStringLiteral("OUT")).toInt();
        if (output >= 1 && output <= m_model.outputs)
            m_values.insert(QStringLiteral("OUT%1 WINDOW1 IN").arg(output), code);
    }
}

// The layout of an output ("OUTn ") or of a one-output device (""): the mode, the inputs of
// windows 1..4, the mode's two parameters and its number ("NULL NULL NULL" in full screen).
QString FakeMultiviewer::layoutReport(const QString &prefix) const {
    const QString mode = valueOr(prefix + QStringLiteral("MULTIVIEW"), QStringLiteral("SINGLE"));
    QStringList words{mode};
    for (int window = 1; window <= 4; ++window)
        words << valueOr(prefix + QStringLiteral("WINDOW%1 IN").arg(window), m_model.inputCodes.value(0));
    QStringList parameters{"NULL", "NULL", "NULL"};
    for (const ModeParameters &p : kModes) {
        if (mode != QLatin1String(p.mode))
            continue;
        const QString group = prefix + mode + u' ';
        parameters = QStringList{valueOr(group + QLatin1String(p.first), QLatin1String(p.firstValue)),
                                 valueOr(group + QLatin1String(p.second), QLatin1String(p.secondValue)),
                                 QLatin1String(p.last)};
    }
    return (words + parameters).join(u' ');
}

// For each output, the input of its window 1, 0-based.
QString FakeMultiviewer::matrixRoute() const {
    QStringList inputs;
    for (int output = 1; output <= m_model.outputs; ++output) {
        const QString code = m_values.value(QStringLiteral("OUT%1 WINDOW1 IN").arg(output));
        inputs << QString::number(qMax(0, int(m_model.inputCodes.indexOf(code))));
    }
    return inputs.join(u' ');
}

QString FakeMultiviewer::valueOr(const QString &parameter, const QString &fallback) const {
    const QString value = m_values.value(parameter);
    return value.isEmpty() ? fallback : value;
}

QString FakeMultiviewer::longestKnownParameter(const QString &words) const {
    QString best;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QString &key = it.key();
        const bool wordPrefix =
            words.startsWith(key) && (words.size() == key.size() || words.at(key.size()) == u' ');
        if (wordPrefix && key.size() > best.size())
            best = key;
    }
    return best;
}
