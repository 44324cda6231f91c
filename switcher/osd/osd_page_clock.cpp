// The OSD page's clock: the date and time samples refreshed every second, and the time sync that
// sends the PC's local time to every port of the device.
#include "switcher/osd/osd_page_model.h"

#include "switcher/wall/osd_wall_commands.h"

namespace {

constexpr int kLastSyncMode = -1; ///< marks the last frame of a sync (0x23)

// Two is a minimum width: 7 becomes "07", while the year 2024 passes through whole.
QString Two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

/// A date or time symbol in the current language.
QString Symbol(const std::function<QString(const QString &, const QString &)> &text,
               const char *key,
               const char *english) {
    const QString fallback = QString::fromLatin1(english);
    return text ? text(QString::fromLatin1(key), fallback) : fallback;
}

} // namespace

// The row order matters, because FormatListClosed uses the stored format number as a row index.
// For 7 March 2024 the rows are 2024/03/07, 2024-03-07, 2024.03.07 and, with the English symbols,
// 2024Y03M07D.
QStringList OsdPageModel::DateSamples(const QDateTime &time,
                                      const std::function<QString(const QString &, const QString &)> &text) {
    const QDate d = time.date();
    const QString y = Two(d.year()), m = Two(d.month()), day = Two(d.day());
    const auto t = [&text](const char *key, const char *english) { return Symbol(text, key, english); };
    return {y + u'/' + m + u'/' + day,
            y + u'-' + m + u'-' + day,
            y + u'.' + m + u'.' + day,
            y + t("String_Symbol_Year", "Y") + m + t("String_Symbol_Month", "M") + day +
                t("String_Symbol_Day", "D")};
}

QStringList OsdPageModel::TimeSamples(const QDateTime &time,
                                      const std::function<QString(const QString &, const QString &)> &text) {
    const QTime tm = time.time();
    const QString h = Two(tm.hour()), m = Two(tm.minute()), s = Two(tm.second());
    const auto t = [&text](const char *key, const char *english) { return Symbol(text, key, english); };
    const QString hs = t("String_Symbol_Hour", "H"), ms = t("String_Symbol_Minute", "Min");
    // At 09:05:30 the last two rows read 09H05Min30Sec and 09H05Min; only the last leaves out the
    // seconds.
    return {h + u':' + m + u':' + s,
            h + u'-' + m + u'-' + s,
            h + hs + m + ms + s + t("String_Symbol_Secondd", "Sec"),
            h + hs + m + ms};
}

// Yields 14 bytes holding the digit values 0 to 9, not ASCII characters. 2024-03-07 09:05:30
// becomes 2,0,2,4, 0,3, 0,7, 0,9, 0,5, 3,0.
QByteArray OsdPageModel::TimeSyncDigits(const QDateTime &time) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int year = d.year();
    QByteArray digits;
    for (int divisor : {1000, 100, 10, 1})
        digits.append(char(year / divisor % 10));
    for (int value : {d.month(), d.day(), t.hour(), t.minute(), t.second()}) {
        digits.append(char(value / 10 % 10));
        digits.append(char(value % 10));
    }
    return digits;
}

void OsdPageModel::FormatOsdClock() {
    const QDateTime now = m_seams.Now ? m_seams.Now() : QDateTime::currentDateTime();
    const QStringList dates = DateSamples(now, m_seams.Text), times = TimeSamples(now, m_seams.Text);
    for (const auto &[id, samples] :
         {std::pair{int(DateFormatList), dates}, std::pair{int(TimeFormatList), times}}) {
        OsdControl &list = c(id);
        // Replacing the items must not lose the user's row, so it is remembered and selected again
        // afterwards; a list without a selection gets row 0.
        const int kept = list.selection < 0 ? 0 : list.selection;
        list.items = samples;
        select(id, kept);
    }
    c(CurrentDate).text = dates.at(0);
    c(CurrentTime).text = times.at(0);
}

void OsdPageModel::SendOsdTimeSync() {
    int &busy = busyTicks();
    // Each call during a busy period only counts it down by one. The pending sync count is left
    // alone, so the sync is postponed rather than lost.
    if (busy > 0) {
        --busy;
        return;
    }
    if (!deviceIdentified() || (m_seams.LoopRunning && m_seams.LoopRunning()))
        return;
    if (!m_seams.timeSyncCount || *m_seams.timeSyncCount <= 0)
        return;
    int &count = *m_seams.timeSyncCount;
    // Counting down before sending lets the last frame be recognised at zero. After UpdateButton
    // sets 3, the three frames carry the modes 0, 0 and -1.
    --count;
    const QDateTime now = m_seams.Now ? m_seams.Now() : QDateTime::currentDateTime();
    sendLine(kAllPortsOfDevice, count > 0 ? 0 : kLastSyncMode, 0, TimeSyncDigits(now));
}
