#pragma once
// A picture bar given the keyboard and a key held on it against a fake device, as a user holds an
// arrow key: the keys repeat faster than the link sends, and the device must stop where the bar
// stops.
#include "switcher/link/frame_codec.h"
#include "switcher/link/link_context.h"

#include "testkit/fake_matrix.h"
#include "testkit/user_input.h"

#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

/// A click on the bar's handle, which gives the bar the keyboard and leaves its value.
inline void ClickBarHandle(QSlider *bar) {
    const int handle = bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar);
    const int x =
        QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), bar->value(), bar->width() - handle) +
        handle / 2;
    const int value = bar->value();
    ASSERT_NO_FATAL_FAILURE(ClickAt(bar, QPoint(x, bar->height() / 2)));
    ASSERT_EQ(QApplication::focusWidget(), bar);
    ASSERT_EQ(bar->value(), value);
}

/// The bar (which has the keyboard) held on key for heldMs at the keyboard's 25 repeats a second.
/// set(value) is the frame that sets the bar's value on the device.  What reached the device from
/// the press on: the sets of that value in the order the keys made them, the last the bar's value
/// at the release, there one pacing step after the release at the latest, and nothing after it.
inline void ExpectTheDeviceStopsWithTheBar(const FakeMatrix &fake,
                                           QSlider *bar,
                                           Qt::Key key,
                                           int heldMs,
                                           const std::function<QByteArray(int value)> &set) {
    ASSERT_EQ(QApplication::focusWidget(), bar);
    const int start = bar->value();
    const int before = fake.receivedCount();
    ASSERT_NO_FATAL_FAILURE(HoldKey(key, heldMs));
    const qint64 releasedAt = fake.elapsedMs();
    const int stopped = bar->value();
    ASSERT_GE(std::abs(stopped - start), heldMs / 100) << "the keys moved the bar";
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.received().contains(set(stopped)); }, 10000));
    // An older value would follow within a pacing step or two: wait for several.
    const int pacing = SendPacing{}.pauseAfterMs;
    QTest::qWait(10 * pacing);

    const QList<QByteArray> frames = fake.received();
    const QList<qint64> at = fake.receivedAtMs();
    QList<int> values;
    qint64 lastAt = 0;
    int sentAfterRelease = 0;
    for (qsizetype i = before; i < frames.size(); ++i) {
        if (!SameSetting(frames[i], set(0)))
            continue;
        values.append(std::uint8_t(frames[i].at(frames[i].size() - 4)));
        lastAt = at[i];
        sentAfterRelease += at[i] > releasedAt ? 1 : 0;
    }
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), stopped) << "the last value sent is the bar's at the release";
    const bool up = stopped > start;
    for (qsizetype i = 1; i < values.size(); ++i)
        EXPECT_TRUE(up ? values[i] > values[i - 1] : values[i] < values[i - 1])
            << "value " << values[i] << " after " << values[i - 1];
    // At the release one set may be on its way and one wait its turn; it goes out after the pause
    // that follows the one before (a loaded machine is given that much again).
    EXPECT_LE(sentAfterRelease, 2);
    EXPECT_LE(lastAt - releasedAt, 3 * pacing)
        << values.size() << " sets for " << std::abs(stopped - start) << " steps";
}
