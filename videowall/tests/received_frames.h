#pragma once
// The frames a fake device received, taken in turns as "command data" hex texts (for example
// "87 004001"), for tests that check what a page sent.  The markers of DeviceSync are left out.
#include "switcher/link/frame_codec.h"
#include "switcher/tests/device_sync.h"

#include "testkit/fake_matrix.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

class ReceivedFrames {
  public:
    explicit ReceivedFrames(const FakeMatrix &fake) : m_fake(fake) {}

    /// The next count frames, waiting up to 5 s for them.
    QStringList next(int count) {
        if (!QTest::qWaitFor([&] { return frames().size() >= m_seen + count; }, 5000))
            ADD_FAILURE() << "fewer frames came than " << count;
        return take(count);
    }

    /// Every frame still untaken once the program's link has caught up (DeviceSync::Settle): what
    /// it queued so far, and the follow-ups of the answers.
    QStringList rest(SwitcherLinks &links) {
        EXPECT_TRUE(DeviceSync::Settle(links, m_fake)) << "the link did not catch up";
        return take(-1);
    }

  private:
    QList<QByteArray> frames() const { return DeviceSync::WithoutMarkers(m_fake.received()); }

    QStringList take(int count) {
        const QList<QByteArray> taken = frames().mid(m_seen, count);
        QStringList out;
        for (const QByteArray &f : taken)
            out << QStringLiteral("%1 %2")
                       .arg(FrameCommand(f), 2, 16, QChar(u'0'))
                       .arg(QString::fromLatin1(FrameData(f).toHex()));
        m_seen += int(taken.size());
        return out;
    }

    const FakeMatrix &m_fake;
    int m_seen = 0;
};
