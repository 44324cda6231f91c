/*
 * Sets up a fake from command-line words and then runs its timed events and its printed log.
 * configure() comes first: it takes the options it knows out of the words, leaves the mode and its
 * argument to the caller, and sets device options at once, while the chain and the faults wait for
 * apply() at its end. After that the caller's loop calls tick() with the fake's clock and
 * takeLines() for the text not yet printed. A chain, when asked for, takes the place of the single
 * matrix, so each has its own set of options.
 */
#include "testkit/fake_matrix_session.h"

#include "testkit/fake_matrix_device.h"
#include "testkit/fake_script.h"

#include <QFile>
#include <QRegularExpression>

#include <set>
#include <vector>

namespace {

/// Takes "option VALUE" out of words: the value, or none when the option is not there; a
/// missing value is an empty text.
std::optional<QString> takeValue(QStringList &words, const QString &option) {
    // With "tcp-server --size 8x4" this returns 8x4 and leaves "tcp-server". The word after the
    // option is taken whatever it looks like, and a missing one gives an empty text that the
    // caller's own check refuses. One occurrence is removed, so a second --size stays behind and
    // configure() rejects it as no option.
    const qsizetype at = words.indexOf(option);
    if (at < 0)
        return std::nullopt;
    const QString value = at + 1 < words.size() ? words.at(at + 1) : QString();
    words.remove(at, at + 1 < words.size() ? 2 : 1);
    return value;
}

bool takeFlag(QStringList &words, const QString &option) {
    // Removes repeats too, so a flag given twice is no error.
    return words.removeAll(option) > 0;
}

QString hex(const QByteArray &bytes) {
    // Pairs of capital digits with blanks between them, as "7B 7B 95".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

// On false, error holds the text to show. Device options read before the bad one have already
// changed the device by then, so the session should not be run after a failure.
bool FakeMatrixSession::configure(QStringList &words, QString &error) {
    if (!m_faults.take(words, error))
        return false;
    m_trace = takeFlag(words, QStringLiteral("--trace"));
    if (const std::optional<QString> pause = takeValue(words, QStringLiteral("--pause-inside"))) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d{1,5})(?:,(\\d{1,4}))?$")).match(*pause);
        // "1200,3" gives {1200, 3} and "1200" gives {1200, 1}, so that every answer pauses. A text
        // that does not match leaves both captures empty, which makes the first number 0; the
        // check below refuses it, and also "1200,0".
        m_pauseInside = {m.captured(1).toInt(), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
        if (!m.hasMatch() || m_pauseInside.first < 1 || m_pauseInside.second < 1) {
            error = QStringLiteral("--pause-inside takes the pause in milliseconds and, after a comma, "
                                   "which answers pause (every N-th), as 1200 or 1200,3");
            return false;
        }
    }
    if (const qsizetype at = words.indexOf(QStringLiteral("--chain")); at >= 0) {
        // The list after --chain may be left out. The next word is taken as the list when it does
        // not start with a dash and parses to at least one unit; otherwise it stays in the words,
        // and the default chain is used.
        const bool listed = at + 1 < words.size() && !words.at(at + 1).startsWith(u'-') &&
                            !FakeChain::parseUnits(words.at(at + 1)).empty();
        const QString list = listed ? words.at(at + 1) : QString::fromLatin1(kDefaultChain);
        words.remove(at, listed ? 2 : 1);
        // The chain must exist before its options are read, as takeChainOptions() sets the fiber
        // outputs on it.
        m_chain.emplace(FakeChain::parseUnits(list));
        if (!takeChainOptions(words, error))
            return false;
    } else if (!takeDeviceOptions(words, error)) {
        return false;
    }
    // The options in use are gone from the words by now, so whatever still starts with "--" is
    // refused. Other words stay for the caller, which reads them as mode and address or port.
    for (const QString &word : words)
        if (word.startsWith(QStringLiteral("--"))) {
            const bool chainOnly =
                word == u"--osd-recall" || word == u"--fiber-outputs" || word == u"--fiber-burst";
            error = word + (chainOnly ? QStringLiteral(" needs --chain") : QStringLiteral(" is no option"));
            return false;
        }
    // Reached when all options were accepted, so a refused command line installs neither chain nor
    // faults.
    apply();
    return true;
}

// The size is read first because --silent-outputs is checked against device.outputs(); in the
// other order output 20 of a 32x32 matrix would be refused against the default 16.
bool FakeMatrixSession::takeDeviceOptions(QStringList &words, QString &error) {
    FakeMatrixDevice &device = m_fake.device();
    if (const std::optional<QString> size = takeValue(words, QStringLiteral("--size"))) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d{1,3})x(\\d{1,3})$")).match(*size);
        // Without a match both captures are empty and give 0. The pattern allows three digits, so
        // 999x4 matches and is refused by the range check.
        const int outputs = m.captured(1).toInt();
        const int inputs = m.captured(2).toInt();
        if (!m.hasMatch() || outputs < 1 || outputs > 255 || inputs < 1 || inputs > 255) {
            error = QStringLiteral("--size takes the outputs and inputs as 16x16, each 1 to 255");
            return false;
        }
        device.setSize(outputs, inputs);
    }
    if (const std::optional<QString> model = takeValue(words, QStringLiteral("--board-model"))) {
        bool ok = false;
        const int value = model->toInt(&ok);
        if (!ok || value < 0 || value > 255) {
            error = QStringLiteral("--board-model takes a number of 0 to 255");
            return false;
        }
        device.setBoardModel(value);
    }
    if (const std::optional<QString> bits = takeValue(words, QStringLiteral("--option-bits"))) {
        bool ok = false;
        // Parsed as 64 bits so that a value too large for 32 is seen and refused, not cut:
        // 1FFFFFFFF fails the check below. A leading 0x is allowed.
        const qulonglong value =
            QString(*bits).remove(QRegularExpression(QStringLiteral("^0[xX]"))).toULongLong(&ok, 16);
        if (!ok || value > 0xFFFFFFFFull) {
            error = QStringLiteral("--option-bits takes 32 bits in hexadecimal, as 00FF00FF");
            return false;
        }
        device.setOptionBits(std::uint32_t(value));
    }
    if (const std::optional<QString> list = takeValue(words, QStringLiteral("--silent-outputs"))) {
        std::set<int> outputs;
        // An empty entry, as in "3,,5" or a missing value, is no number and refuses the whole
        // list.
        for (const QString &word : list->split(u',')) {
            bool ok = false;
            const int output = word.trimmed().toInt(&ok);
            if (!ok || output < 1 || output > device.outputs()) {
                error =
                    QStringLiteral("--silent-outputs takes outputs of the matrix, counted from 1, as 3,5");
                return false;
            }
            // Users count outputs from 1, the device from 0: "3,5" becomes {2, 4}.
            outputs.insert(output - 1);
        }
        device.setSilentOutputs(outputs);
    }
    if (takeFlag(words, QStringLiteral("--plain-checksums")))
        device.setChecksumRule(FakeFrame::ChecksumRule::Plain);
    if (const std::optional<QString> path = takeValue(words, QStringLiteral("--script"))) {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("--script: cannot read \"%1\"").arg(*path);
            return false;
        }
        const std::optional<FakeScript::Answers> answers =
            FakeScript::parse(QString::fromUtf8(file.readAll()), error);
        if (!answers) {
            // The parser left its reason in error; the option's name is put before it.
            error = QStringLiteral("--script: ") + error;
            return false;
        }
        // Answers are set after the whole file has parsed, so a faulty script installs none of
        // them.
        for (const auto &[command, frames] : *answers)
            m_fake.setAnswer(command, frames);
    }
    return true;
}

bool FakeMatrixSession::takeChainOptions(QStringList &words, QString &error) {
    // These would act on the single matrix, which does not answer while a chain does. Refusing
    // them tells the user instead of ignoring the option.
    for (const char *matrixOnly :
         {"--size", "--board-model", "--option-bits", "--silent-outputs", "--plain-checksums", "--script"})
        if (words.contains(QLatin1String(matrixOnly))) {
            error =
                QStringLiteral("%1 is for a single matrix, not with --chain").arg(QLatin1String(matrixOnly));
            return false;
        }
    // Must come before --fiber-burst, which needs the reports of the outputs chosen here.
    if (const std::optional<QString> list = takeValue(words, QStringLiteral("--fiber-outputs"))) {
        std::set<int> outputs;
        bool ok = true;
        for (const QString &word : list->split(u',')) {
            const int output = word.trimmed().toInt(&ok);
            ok = ok && output >= 1;
            // Stops at the first bad entry, so that a good one after it cannot turn ok back to
            // true.
            if (!ok)
                break;
            outputs.insert(output - 1);
        }
        // The chain has its own say on the set and can refuse it, for which the user gets the same
        // message.
        if (!ok || !m_chain->setFiberOutputs(outputs)) {
            error = QStringLiteral("--fiber-outputs takes outputs of the chain, counted from 1, as 2,5");
            return false;
        }
    }
    if (const std::optional<QString> burst = takeValue(words, QStringLiteral("--fiber-burst"))) {
        const QStringList numbers = burst->split(u',');
        std::vector<int> values;
        for (const QString &number : numbers) {
            bool ok = false;
            const int value = number.trimmed().toInt(&ok);
            if (!ok || value < 1)
                break;
            values.push_back(value);
        }
        // Both counts are checked: "20,x,500" stops after one value, while "20,5000,500,x" yields
        // three values from four entries. Requiring a report here also keeps the modulo in tick()
        // from dividing by zero.
        if (numbers.size() != 3 || values.size() != 3 || m_chain->fiberTypeReports().isEmpty()) {
            error =
                QStringLiteral("--fiber-burst takes the seconds after the start, the number of reports and "
                               "their rate a second, as 20,5000,500, and needs --fiber-outputs");
            return false;
        }
        m_fiberBurst = Burst{values[0], values[1], values[2]};
    }
    if (const std::optional<QString> seconds = takeValue(words, QStringLiteral("--osd-recall"))) {
        bool ok = false;
        m_osdRecallSeconds = seconds->toInt(&ok);
        // 0 is refused because tick() takes it to mean that no recall is waiting.
        if (!ok || m_osdRecallSeconds < 1) {
            error = QStringLiteral("--osd-recall takes a number of seconds of 1 or more");
            return false;
        }
    }
    return true;
}

void FakeMatrixSession::apply() {
    // setAnswerer() replaces the whole script, so it comes before answerNothing(); the other way
    // round, the chain would answer in spite of the silent fault.
    if (m_chain)
        m_fake.setAnswerer(m_chain->answerer());
    if (m_faults.silent)
        m_fake.answerNothing();
    if (m_faults.slowMs > 0)
        m_fake.delayReplies(m_faults.slowMs);
    if (m_faults.pieces > 0)
        m_fake.splitReplies(m_faults.pieces);
    // A first number of 0 means the option was not given.
    if (m_pauseInside.first > 0)
        m_fake.pauseInsideReplies(m_pauseInside.first, FakeMatrix::kAnyCommand, m_pauseInside.second);
}

const char *FakeMatrixSession::help() {
    // The defaults are written out by hand: 16x16 repeats FakeMatrixDevice::kDefaultSize and has
    // to be changed along with it.
    return "device (a modular matrix of 16 x 16 unless --chain):\n"
           "  --size OUTxIN       the matrix's outputs and inputs, 1 to 255 each (16x16)\n"
           "  --board-model N     the board model every port reports (0)\n"
           "  --option-bits HEX   the boards present as the 0x46 answer reports them (every port)\n"
           "  --silent-outputs L  outputs, counted from 1, whose boards answer no read, e.g. 3,5\n"
           "  --plain-checksums   takes 0xC6 only with the plain checksum (a matrix expects one above)\n"
           "  --script FILE       answers the commands listed in FILE with the frames it gives, one line\n"
           "                      each: \"95: 95 000808\", \"12: 11 0001 | 11 0203\", \"46:\" for no answer\n"
           "  --chain [4,8,4]     answers as a chain of video-wall units with those numbers of outputs\n"
           "  --osd-recall SEC    with --chain: SEC seconds after the start unit 0 reports that OSD mode 1\n"
           "                      of output 1 was recalled at the unit\n"
           "  --fiber-outputs L   with --chain: outputs, counted from 1 over the chain, on fiber boards,\n"
           "                      e.g. 2,5 (each reports board type 0 and answers its signal read)\n"
           "  --fiber-burst SEC,COUNT,RATE  with --fiber-outputs: SEC seconds after the start, COUNT\n"
           "                      status reports of the fiber outputs sent unasked, RATE a second\n"
           "  --pause-inside MS[,N]  sends every N-th answer (every answer without N) in two parts, the\n"
           "                      second MS milliseconds after the first, as a network module may\n"
           "  --trace             also prints what it sends back and every frame it does not answer\n";
}

// nowMs counts from the making of the fake, not from the link's first frame. An event fires at the
// first tick at or after its time, so the spacing of the ticks sets how late it can be.
void FakeMatrixSession::tick(qint64 nowMs) {
    m_faults.onTick(
        nowMs, [this](const QByteArray &bytes) { m_fake.send(bytes); }, [this] { m_fake.hangUp(); });
    // The long long factor keeps a large number of seconds from overflowing an int.
    if (m_osdRecallSeconds > 0 && nowMs >= m_osdRecallSeconds * 1000LL) {
        m_fake.send(FakeOsd::ModeStoreReport(0, true, 0));
        // Disarms the recall, so that it is sent once.
        m_osdRecallSeconds = 0;
    }
    if (m_fiberBurst && m_chain && nowMs >= m_fiberBurst->atSeconds * 1000LL) {
        const QList<QByteArray> reports = m_chain->fiberTypeReports();
        QList<QByteArray> burst;
        // Goes round the reports until count is reached: with two reports and a count of 5 the
        // order is 0, 1, 0, 1, 0.
        for (int i = 0; i < m_fiberBurst->count; ++i)
            burst << reports.at(i % reports.size());
        // Hands over the whole burst at once; the fake's own thread spaces it, so the rate does
        // not hang on the ticks. 5000 reports at 500 a second take about ten seconds.
        m_fake.sendSpaced(burst, m_fiberBurst->perSecond);
        m_fiberBurst.reset();
    }
}

QStringList FakeMatrixSession::takeLines() {
    QStringList lines;
    // A copy, so a frame that arrives during the loop waits for the next call. The counter
    // remembers how far the list was printed, which relies on new frames being added at its end.
    const QList<QByteArray> received = m_fake.received();
    for (; m_printedReceived < received.size(); ++m_printedReceived)
        lines << QStringLiteral("RX ") + hex(received.at(m_printedReceived));
    // Without --trace the other lists are not read, though the device and the fake still keep
    // them.
    if (!m_trace)
        return lines;
    // With a chain the chain decides which commands are unknown, so its list is the one to print.
    const QList<QByteArray> unknown = m_chain ? m_chain->unknownFrames() : m_fake.device().unknownFrames();
    // The command is shown as two hex digits, 0x0A as "0a", followed by the whole frame.
    for (; m_printedUnknown < unknown.size(); ++m_printedUnknown)
        lines << QStringLiteral("-- command %1 unknown: no answer to %2")
                     .arg(FakeFrame::command(unknown.at(m_printedUnknown)), 2, 16, QLatin1Char('0'))
                     .arg(hex(unknown.at(m_printedUnknown)));
    const QList<QByteArray> refused = m_fake.device().refusedFrames();
    for (; m_printedRefused < refused.size(); ++m_printedRefused)
        lines << QStringLiteral("-- wrong checksum: no answer to ") + hex(refused.at(m_printedRefused));
    // Lines come out grouped by kind, so within one call a TX line stands after all RX lines, even
    // those of frames that arrived later than it was sent.
    const QList<QByteArray> sent = m_fake.sent();
    for (; m_printedSent < sent.size(); ++m_printedSent)
        lines << QStringLiteral("TX ") + hex(sent.at(m_printedSent));
    return lines;
}
