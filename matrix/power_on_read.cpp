/*
 * Reads all ports again some time after the device powers on and logs which of them answered.
 * HandlePowerOnAutoRead runs twice per cycle: with a nonzero argument it starts the delay, and
 * when that ends it calls itself with 0 to clear the answer flags and start the read.
 * MarkPowerOnPortRead then sets flags, and WritePowerOnReadResult reports the ports still unset.
 * The clock is replaceable, and the seams are optional callbacks.
 */
#include "matrix/power_on_read.h"

#include "switcher/device/port_tables.h"
#include "switcher/files/settings_folders.h"

#include <QFile>
#include <QStringList>
#include <QTimer>

namespace {

class SystemPowerOnClock final : public PowerOnClock {
  public:
    SystemPowerOnClock() { m_timer.setSingleShot(true); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void startDelay(qint64 ms, std::function<void()> fire) override {
        // Drops the callback of the delay before; otherwise each start would add another one to
        // the same timeout.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start(std::chrono::milliseconds(ms));
    }
    void stopDelay() override { m_timer.stop(); }

  private:
    QTimer m_timer;
};

/// "3/5/9": the 1-based numbers of the silent ports among count flags from first.
QString SilentPorts(const std::vector<bool> &answered, int first, int count) {
    QStringList numbers;
    for (int k = 0; k < count; ++k)
        if (!answered[std::size_t(first + k)])
            numbers << QString::number(k + 1);
    return numbers.join(QLatin1Char('/'));
}

} // namespace

std::unique_ptr<PowerOnClock> MakeSystemPowerOnClock() {
    return std::make_unique<SystemPowerOnClock>();
}

PowerOnRead::PowerOnRead(const PortTables &tables, const SettingsFolders &folders)
    : m_tables(tables), m_folders(folders), m_clock(MakeSystemPowerOnClock()) {}

void PowerOnRead::setClock(std::unique_ptr<PowerOnClock> clock) {
    // A delay still running is dropped and not moved to the new clock. The new clock must not be
    // null, as it is used without a test.
    m_clock->stopDelay();
    m_clock = std::move(clock);
}

QString PowerOnRead::logPath() const {
    return m_folders.fileToWrite(QString::fromLatin1(kLogFileName));
}

QString PowerOnRead::FormatLocalStamp(const QDateTime &time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::asprintf(
        "%.2d-%.2d-%.2d,%.2d:%.2d:%.2d", d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// The flags hold inputs first, then outputs, the reverse of the port records. With 4 inputs and 2
// outputs, unset flags 1 and 5 give " IN-2 NG! OUT-2 NG!".
QString PowerOnRead::ResultBody(const std::vector<bool> &answered, int inputs, int outputs) {
    const QString silentInputs = SilentPorts(answered, 0, inputs);
    const QString silentOutputs = SilentPorts(answered, inputs, outputs);
    if (silentInputs.isEmpty() && silentOutputs.isEmpty())
        return QStringLiteral(" All Ports OK!");
    QString body;
    if (!silentInputs.isEmpty())
        body += QStringLiteral(" IN-") + silentInputs + QStringLiteral(" NG!");
    if (!silentOutputs.isEmpty())
        body += QStringLiteral(" OUT-") + silentOutputs + QStringLiteral(" NG!");
    return body;
}

void PowerOnRead::HandlePowerOnAutoRead(int powerOn) {
    const QString stamp = FormatLocalStamp(m_clock->now());
    if (powerOn) {
        if (seams.clearSendQueues)
            seams.clearSendQueues();
        if (seams.blankRows)
            seams.blankRows();
        // A read still active is logged with the answers it has so far, ahead of the new "Power
        // ON" line. Ports that had not answered yet count as NG.
        if (m_readActive)
            WritePowerOnReadResult(false);
        m_readActive = false;
        // Another power-on during the wait starts the delay afresh, so one read follows the last
        // of them.
        m_clock->startDelay(qint64(gi_PowerOnWaitSec) * 1000, [this] { HandlePowerOnAutoRead(0); });
        AppendPowerOnLog(QStringLiteral("\r\n---->@%1: Power ON").arg(stamp));
        return;
    }
    // Also ends a pending delay when this is called directly with 0, so that the read does not run
    // a second time.
    m_clock->stopDelay();
    // The counts are kept with the flags, so the result is split into inputs and outputs as it was
    // when the read began, even if the tables change size meanwhile.
    m_tableInputs = m_tables.inputCount();
    m_tableOutputs = m_tables.outputCount();
    m_answered.assign(std::size_t(m_tableInputs + m_tableOutputs), false);
    m_tableMade = true;
    if (seams.readAll)
        seams.readAll();
    m_readActive = true;
    AppendPowerOnLog(QStringLiteral("\r\n     @%1: Read Info...").arg(stamp));
}

void PowerOnRead::MarkPowerOnPortRead(int position) {
    // Positions outside the flags are ignored, which covers answers arriving before the first read
    // has made them.
    if (position >= 0 && position < int(m_answered.size()))
        m_answered[std::size_t(position)] = true;
}

void PowerOnRead::WritePowerOnReadResult(bool exitMark) {
    QString line = QStringLiteral("\r\n     @%1: ").arg(FormatLocalStamp(m_clock->now()));
    // Before the first read there are no flags to judge, and an empty set would be reported as all
    // ports OK.
    if (m_tableMade)
        line += ResultBody(m_answered, m_tableInputs, m_tableOutputs);
    if (exitMark)
        line += QStringLiteral(" ***NOW EXIT APP*** ");
    AppendPowerOnLog(line + QStringLiteral("\r\n"));
}

bool PowerOnRead::AppendPowerOnLog(const QString &text) {
    // With logging switched off the file is not touched, and the result is false just as for a
    // failed write.
    if (!gb_PowerOnLog)
        return false;
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (seams.showError)
            seams.showError(QStringLiteral("Save config file fail!"));
        return false;
    }
    // A text stream of this kind writes every line feed as carriage return and line feed.
    QByteArray bytes = text.toUtf8();
    bytes.replace("\n", "\r\n");
    return file.write(bytes) == bytes.size();
}
