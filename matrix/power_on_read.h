#pragma once
// The power-on read: while its switch is on, every status report the switcher sends when it powers
// up is answered, after a wait, by reading every input and output; the ports that answered are
// noted and a log of power-ons, reads and silent ports is kept in "Log_PowerON_Auto_Read.txt".
// The switch is off unless something sets gb_PowerOnLog; while it is off nothing here acts.
//
// The time stamps and the wait come from a PowerOnClock, so tests run the wait on their own time.
// User-interface thread only.
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PortTables;
struct SettingsFolders;

/// Local time and one restartable one-shot delay.
class PowerOnClock {
  public:
    virtual ~PowerOnClock() = default;
    virtual QDateTime now() const = 0;
    /// Starts the delay, replacing one that runs; fire is called once when it ends.
    virtual void startDelay(qint64 ms, std::function<void()> fire) = 0;
    virtual void stopDelay() = 0;
};

/// The clock of the running program: the local time and a timer.
std::unique_ptr<PowerOnClock> MakeSystemPowerOnClock();

class PowerOnRead {
  public:
    static constexpr int kDefaultWaitSec = 20;
    static constexpr const char *kLogFileName = "Log_PowerON_Auto_Read.txt";

    /// What the read does outside itself.
    struct Seams {
        /// Empties the send queues of both links.
        std::function<void()> clearSendQueues;
        /// Every row of the Signal Settings page loses its selections and texts.
        std::function<void()> blankRows;
        /// "Read All" of the inputs, then of the outputs.
        std::function<void()> readAll;
        /// The log cannot be opened: the error box with this text.
        std::function<void(const QString &text)> showError;
    };

    /// The program's clock is the system's; tests may give their own.
    PowerOnRead(const PortTables &tables, const SettingsFolders &folders);
    void setClock(std::unique_ptr<PowerOnClock> clock);

    Seams seams;
    bool gb_PowerOnLog = false;
    int gi_PowerOnWaitSec = kDefaultWaitSec;

    /// powerOn 1: a power-on report arrived; 0: the wait ended.
    void HandlePowerOnAutoRead(int powerOn);
    /// A port answered: inputs at their number, outputs after the inputs.  Ports beyond the counts
    /// the table was made for are dropped.
    void MarkPowerOnPortRead(int position);
    /// Appends the result line of the current read (with the exit mark when asked).
    void WritePowerOnReadResult(bool exitMark);
    /// Appends text to the log; false while the switch is off or when the log cannot be opened.
    bool AppendPowerOnLog(const QString &text);

    bool readActive() const { return m_readActive; }
    QString logPath() const;

    /// "2026-03-01,08:00:05"
    static QString FormatLocalStamp(const QDateTime &time);
    /// The result body for an answered table of inputs + outputs flags.
    static QString ResultBody(const std::vector<bool> &answered, int inputs, int outputs);

  private:
    const PortTables &m_tables;
    const SettingsFolders &m_folders;
    std::unique_ptr<PowerOnClock> m_clock;
    bool m_tableMade = false;
    std::vector<bool> m_answered;
    int m_tableInputs = 0;
    int m_tableOutputs = 0;
    bool m_readActive = false;
};
