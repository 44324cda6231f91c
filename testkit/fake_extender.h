#pragma once
// A scripted HDBaseT extender pair on the master side of a pseudo-terminal: it answers the text
// protocol of the extender program the way the device does and records every line it received.
//
//   "GET TX CPU-TEMP" CR          -> "TX CPU-TEMP 45C" CR   (nothing for a parameter it lacks)
//   "SET RX HDBTPOC OFF" CR       -> stores OFF and answers "RX HDBTPOC OFF" CR
//   "SET TX CEC-MUTE" CR          -> recorded only (a control command without a value)
//
// The answers can be shaped to test the program's reply parser: with the "GET " echo in front,
// ended by CR LF instead of CR, or not at all (a silent device).  It runs on the thread that
// creates it, driven by a QSocketNotifier on the master descriptor, so a test's event loop (or
// QTest::qWaitFor) runs both the program's side and the device.
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;

class FakeExtender : public QObject {
    Q_OBJECT
public:
    enum class LineEnd { CR, CRLF };

    /// masterFd: the master side of a PtyPair (not owned; it must outlive the fake).
    explicit FakeExtender(int masterFd);
    ~FakeExtender() override;

    /// The device's value of a parameter; every parameter of the extender pair starts with a
    /// plausible value (see defaultValues()).
    QString value(const QString& side, const QString& word) const;
    void setValue(const QString& side, const QString& word, const QString& value);
    /// Takes a parameter away: a request for it gets no answer.
    void removeValue(const QString& side, const QString& word);

    void setLineEnd(LineEnd lineEnd) { m_lineEnd = lineEnd; }
    /// Answers begin with "GET " (some firmware echoes the request word).
    void setGetPrefix(bool on) { m_getPrefix = on; }
    /// A silent device records what it gets and answers nothing.
    void setSilent(bool on) { m_silent = on; }

    /// Every line received, without its CR, in order.
    QStringList received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    /// The starting values, keyed "<side> <word>".
    static QMap<QString, QString> defaultValues();

signals:
    void lineReceived(const QString& line);

private:
    void readWaiting();
    void handleLine(const QString& line);
    void answer(const QString& side, const QString& word);

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_pending;
    QMap<QString, QString> m_values;
    QStringList m_received;
    LineEnd m_lineEnd = LineEnd::CR;
    bool m_getPrefix = false;
    bool m_silent = false;
};
