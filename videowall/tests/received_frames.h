#pragma once
// The frames a fake device received, taken in turns as "command data" hex texts (for example
// "87 004001"), for tests that check what a page sent.
#include "switcher/frame_codec.h"

#include "testkit/fake_matrix.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

class ReceivedFrames {
  public:
    explicit ReceivedFrames(const FakeMatrix &fake) : m_fake(fake) {}

    /// The next count frames (waiting up to 5 s for them); with a count of 0, whatever arrives
    /// until the link has been quiet for 300 ms (10 s at most).
    QStringList next(int count = 0) {
        QElapsedTimer clock;
        clock.start();
        for (int before = -1; count == 0 && before != m_fake.receivedCount() && clock.elapsed() < 10000;) {
            before = m_fake.receivedCount();
            QTest::qWait(300);
        }
        while (m_fake.receivedCount() < m_seen + count && clock.elapsed() < 5000)
            QTest::qWait(10);
        const QList<QByteArray> all = m_fake.received();
        const QList<QByteArray> taken = count == 0 ? all.mid(m_seen) : all.mid(m_seen, count);
        QStringList out;
        for (const QByteArray &f : taken)
            out << QStringLiteral("%1 %2").arg(FrameCommand(f), 2, 16, QChar(u'0')).arg(QString::fromLatin1(FrameData(f).toHex()));
        m_seen += int(taken.size());
        return out;
    }

  private:
    const FakeMatrix &m_fake;
    int m_seen = 0;
};
