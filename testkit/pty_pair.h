#pragma once
// A pseudo-terminal pair standing in for a serial cable: the code under test opens slavePath() as
// its serial port, the test (or a fake device) talks through the master side.  Both ends are put
// in raw mode and the pair keeps its own descriptor of the slave side open, so that no byte is
// translated or echoed and the master never sees a hang-up while the port under test is closed
// and reopened.
#include <QByteArray>
#include <QString>

class PtyPair {
  public:
    enum class Side { Master, Slave };

    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isOpen() const { return m_master >= 0; }
    /// "/dev/pts/N": the path the code under test opens.
    QString slavePath() const { return m_slavePath; }
    int fd(Side side) const { return side == Side::Master ? m_master : m_slave; }

    /// Writes every byte within the time; false when the time ran out or the side is closed.
    bool write(Side side, const QByteArray &bytes, int timeoutMs = 2000);
    bool write(const QByteArray &bytes, int timeoutMs = 2000) {
        return write(Side::Master, bytes, timeoutMs);
    }

    /// Reads until count bytes arrived or the time ran out; returns what arrived.
    QByteArray read(Side side, int count, int timeoutMs);
    QByteArray read(int count, int timeoutMs) { return read(Side::Master, count, timeoutMs); }

    /// Waits up to timeoutMs for the first byte, then returns everything already there.
    QByteArray readAvailable(Side side, int timeoutMs);

    /// Closes the master side: the port under test sees the line hang up, as when a USB adapter is
    /// pulled out.
    void closeMaster();

  private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
