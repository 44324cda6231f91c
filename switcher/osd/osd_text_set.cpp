// The OSD page's text "Set" (1023): a port's whole OSD in one sequence.  Display off, font,
// position and size, the configuration block with the clock settings and the characters the text
// uses, display on, then every text line with the date and the time on their lines.
#include "switcher/osd/osd_page_model.h"

#include "switcher/device/command_set.h"

#include "platform/ansi_codepage.h"

#include <algorithm>

namespace {

constexpr int kMaxNormalLines = 23;
constexpr int kMaxLineCharacters = 260;
/// A Normal line is converted into a buffer of this many bytes; the clock fills up to it.
constexpr int kNormalLineBytes = 86;
// Applied to the encoded line with the clock already on it, so it is tighter than the buffer size
// above.
constexpr int kNormalSentBytes = 70;
constexpr int kHiddenLineCharacters = 14;
constexpr int kMaxCharacterList = 519;
constexpr int kHiddenColumn = 80;
constexpr int kHiddenIdFlags = 5;
constexpr int kHiddenSecondFlags = 8;
constexpr int kHiddenMarker = 0x56;
// Row sent for an item that is not shown; handleConfigReply reads a row nibble of 8 or more as
// hidden.
constexpr int kNoRow = 8;

// Widths and columns are given to the device in code page bytes, and a character may take more
// than one, so QString::size() would not do.
int Bytes(const QString &text) {
    return int(Ansi::encode(text).size());
}

/// The sorted distinct characters of the pool with the clock separators, without those left out,
/// in the ANSI code page.
QByteArray CharacterList(QString pool, const QString &leftOut) {
    pool += QStringLiteral("/-.:");
    std::sort(pool.begin(), pool.end(), [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
    QString list;
    for (const QChar ch : pool) {
        // Sorting has put equal characters side by side, so comparing with the last one kept is
        // enough to drop duplicates. A pool of "AB0A" with the digits left out gives "-./:AB".
        if (!leftOut.contains(ch) && (list.isEmpty() || list.back() != ch))
            list += ch;
    }
    // The limit applies to encoded bytes, not to characters.
    return Ansi::encode(list).left(kMaxCharacterList);
}

/// A line with the clock appended where it goes: the date, then the time (after a blank when both
/// share the line), each cut to the room left below `limit` characters.
QString
WithClock(QString line, bool dateHere, bool timeHere, const QString &date, const QString &time, int limit) {
    // QString::left() returns the whole string for a negative count, hence the max with 0. With a
    // limit of 14 and a line of 9, a date of 10 characters is cut to 5; the line is then full, so
    // neither the blank nor the time is added.
    if (dateHere)
        line += date.left(std::max(0, limit - int(line.size())));
    if (timeHere) {
        if (dateHere && line.size() < limit)
            line += QLatin1Char(' ');
        line += time.left(std::max(0, limit - int(line.size())));
    }
    return line;
}

// Goes by the item's text, not its row. Anything unknown, including the empty string selectedItem
// returns without a selection, gives 9.
int RepeatCode(const QString &item) {
    if (item == QLatin1String("x1"))
        return 1;
    if (item == QLatin1String("x3"))
        return 3;
    if (item == QLatin1String("x5"))
        return 5;
    return 9;
}

} // namespace

QString OsdPageModel::selectedItem(int id) const {
    const OsdControl &list = control(id);
    return list.selection >= 0 && list.selection < list.items.size() ? list.items.at(list.selection)
                                                                     : QString();
}

Commands::OsdConfigHeader
OsdPageModel::clockHeader(int port, int textMode, bool sync, int dateColumn, int timeColumn) const {
    const auto code = [this](int formatList, int lineList) {
        return std::uint8_t(std::max(0, control(formatList).selection) * 16 +
                            std::max(0, control(lineList).selection));
    };
    Commands::OsdConfigHeader header;
    header.port = std::uint8_t(port);
    header.textMode = textMode;
    header.selfClocking = sync;
    header.date = code(DateFormatList, DateLineList);
    header.time = code(TimeFormatList, TimeLineList);
    header.updateSeconds = std::uint8_t(gi_OsdUpdateSeconds);
    header.saveMinutes = std::uint8_t(gi_OsdSaveMinutes);
    header.dateColumn = std::uint8_t(dateColumn);
    header.timeColumn = std::uint8_t(timeColumn);
    return header;
}

void OsdPageModel::showTransparentAfterLineSet(int port) {
    if (m_seams.transparentAfterLineSet) {
        // Feeds the page a transparency reply of its own making, so the buttons,
        // OSD_BK_TRANSPARENT and the waiting box end up as after a real one. Bit 6 of the flag
        // byte must stay clear, or HandleOsdReply would drop it.
        const char reply[] = {char(port), char(0x80), 1};
        HandleOsdReply(Commands::kCmdOsdBkTransparent, QByteArray(reply, sizeof reply));
    }
}

void OsdPageModel::SendOsdText() {
    // toInt() gives 0 for text that is not a number, so the edit then shows 0000; 42 is shown as
    // 0042.
    const int idNumber = control(IdEdit).text.trimmed().toInt();
    c(IdEdit).text = QStringLiteral("%1").arg(idNumber, 4, 10, QLatin1Char('0'));
    busyTicks() = kBusyTicksSet;
    // Stays true for the hidden text, whose header always asks for self clocking; only the obvious
    // text lets the check box decide.
    bool sync = true;
    if (control(HiddenRadio).checked) {
        sendHiddenText(idNumber);
    } else {
        sync = control(SelfClockingBox).checked;
        sendObviousText();
    }
    if (sync && m_seams.timeSyncCount)
        *m_seams.timeSyncCount = 3;
    // Both senders raise this flag before their first command; it is lowered here once the whole
    // sequence has been issued.
    gb_OsdSkipBusyGate = false;
}

void OsdPageModel::sendHiddenText(int idNumber) {
    const auto port = std::uint8_t(gi_OsdPort);
    gb_OsdSkipBusyGate = true;
    sendDisplay(port, false, 0);
    apply(FontSet, 0);
    const bool year = control(ShowYearBox).checked, id = m_osd.OSD_SHOW_ID != 0;
    // Rows are handed out downwards in the order ID, year, date, time. With both options on they
    // are 2, 3, 4 and 5; with one, it takes 2 and the clock 3 and 4; with none, the clock still
    // takes 3 and 4.
    int row = year || id ? 2 : 3;
    const int idRow = id ? row : kNoRow;
    if (id)
        ++row;
    const int yearRow = year ? row++ : kNoRow;
    const int dateRow = row, timeRow = row + 1;

    Commands::OsdConfigHeader header;
    header.port = port;
    header.textMode = 1;
    header.selfClocking = true;
    header.hidden = true;
    // Multiplying by 17 puts the row in both nibbles: row 4 gives 68, which is 0x44.
    header.date = std::uint8_t(dateRow * 17);
    header.time = std::uint8_t(timeRow * 17);
    header.updateSeconds = std::uint8_t(gi_OsdUpdateSeconds);
    header.saveMinutes = std::uint8_t(gi_OsdSaveMinutes);
    header.dateColumn = kHiddenColumn;
    header.timeColumn = kHiddenColumn;
    header.idRow = std::uint8_t(idRow * 16 + kHiddenIdFlags);
    QByteArray data;
    // The order matters: handleConfigReply reads the repeat code, the row flags and the ID back in
    // the same sequence. The ID goes high byte first, so 1234 is sent as 4 and 210.
    data.append(char(RepeatCode(selectedItem(RepeatList))));
    data.append(char(yearRow * 16 + kHiddenSecondFlags));
    data.append(char(kHiddenMarker));
    data.append(char((idNumber >> 8) & 0xFF));
    data.append(char(idNumber & 0xFF));
    sendAll(Commands::OsdConfig(header, data));
    sendDisplay(port, false, 1);
    for (int i = 0; i < kLines; ++i)
        sendLine(port, -1, i, Ansi::encode(control(FirstLineEdit + i).text.left(kHiddenLineCharacters)));
    showTransparentAfterLineSet(port);
}

void OsdPageModel::sendObviousText() {
    const int textMode = control(TextModeList).selection;
    const bool sync = control(SelfClockingBox).checked;
    // Stored even when no text mode is selected and the method returns without sending anything.
    m_osd.gbSyncTime = sync ? 1 : 0;
    if (textMode < 0)
        return;
    const auto port = std::uint8_t(gi_OsdPort);
    gb_OsdSkipBusyGate = true;
    sendDisplay(port, false, 0);
    apply(FontSet, 0);
    if (textMode == kTextModeNormal)
        sendNormalText(port, sync);
    else
        sendLineModeText(port, sync, textMode);
}

void OsdPageModel::sendNormalText(int port, bool sync) {
    const int dateLine = control(DateLineList).selection, timeLine = control(TimeLineList).selection;
    const QString date = selectedItem(DateFormatList), time = selectedItem(TimeFormatList);
    const QStringList edited = textLines();
    int count = std::max<int>(1, int(edited.size()));
    // The clock may sit below the typed text, so the block grows to reach it: two typed lines with
    // the time on row 3 make four lines. A list without a selection adds nothing, as -1 + 1 is 0.
    if (sync)
        count = std::max({count, dateLine + 1, timeLine + 1});
    count = std::min(count, kMaxNormalLines);

    // During an import the position mode comes from the loaded settings instead of the list.
    const bool absolute = gb_OsdImporting ? m_osd.OSD_POS_ABS != 0 : control(PositionModeList).selection == 1;
    apply(absolute ? AbsoluteSet : RelativeSet, 0);

    // Each line as the device takes it: at most 85 bytes in the code page, shown so in the edit.
    QStringList lines;
    int width = 0;
    for (int i = 0; i < count; ++i) {
        // value() gives an empty string past the typed lines, which fills the rows added for the
        // clock. Decoding the cut bytes again makes the edit show what was kept.
        const QByteArray bytes =
            Ansi::encode(edited.value(i).left(kMaxLineCharacters)).left(kNormalLineBytes - 1);
        width = std::max(width, int(bytes.size()));
        lines << Ansi::decode(bytes);
    }
    SetEditText(TextEdit, lines.join(QStringLiteral("\r\n")));
    QString pool = lines.join(QString());
    int dateColumn = 0, timeColumn = 0;
    const bool shared = dateLine == timeLine;
    if (dateLine >= 0 && dateLine < count) {
        pool += date;
        if (sync) {
            dateColumn = Bytes(lines[dateLine]);
            width = std::max(width, Bytes(lines[dateLine] + date));
        }
    }
    if (timeLine >= 0 && timeLine < count) {
        pool += time;
        if (sync) {
            // The width must cover the clock as well. For 5 bytes of text, a date of 10 and a time
            // of 8 on one line, the width is 24, the date column 5 and the time column 16.
            const QString line = shared ? lines[timeLine] + date + u' ' + time : lines[timeLine] + time;
            width = std::max(width, Bytes(line));
            timeColumn = shared ? dateColumn + 1 + Bytes(date) : Bytes(lines[timeLine]);
        }
    }
    const QByteArray characters = CharacterList(pool, QStringLiteral("0123456789 \r\n"));

    send(Commands::OsdSize(std::uint8_t(port), std::uint8_t(width), std::uint8_t(count)));
    m_osd.gi_LastOSDWidth = width;
    sendAll(Commands::OsdConfig(clockHeader(port, 0, sync, dateColumn, timeColumn), characters));
    c(WidthEdit).text = QString::number(width);
    c(HeightEdit).text = QString::number(count);
    sendDisplay(port, false, 1);
    for (int i = 0; i < count; ++i) {
        const QString line =
            WithClock(lines[i], sync && i == dateLine, sync && i == timeLine, date, time, kNormalLineBytes);
        // The cut comes after the clock is added, so on a long line the clock at the end is lost
        // before the text.
        sendLine(port, -1, i, Ansi::encode(line).left(kNormalSentBytes));
    }
}

void OsdPageModel::sendLineModeText(int port, bool sync, int textMode) {
    // The same limits handleConfigReply puts in gi_OsdLineLimit: row 0 is device mode 1 with 14
    // characters, the other row allows 11.
    const int limit = textMode == 0 ? 14 : 11;
    const int dateLine = control(DateLineList).selection, timeLine = control(TimeLineList).selection;
    const QString date = selectedItem(DateFormatList), time = selectedItem(TimeFormatList);
    const QStringList dates = control(DateFormatList).items, times = control(TimeFormatList).items;
    QString pool;
    int dateColumn = 0, timeColumn = 0;
    QStringList lines;
    for (int i = 0; i < kLines; ++i) {
        const QString line = control(FirstLineEdit + i).text.left(limit);
        lines << line;
        pool += line;
        if (i == dateLine) {
            // The characters come from fixed rows of the format lists, not from the selected ones;
            // value() yields an empty string if a list is shorter.
            pool += dates.value(3);
            dateColumn = Bytes(line);
        }
        if (i == timeLine) {
            pool += times.value(2);
            // On a shared line this relies on dateColumn having been set just above in the same
            // pass: column 4 and a date of 10 bytes put the time at 15.
            timeColumn = i == dateLine ? dateColumn + 1 + Bytes(date) : Bytes(line);
        }
    }
    // Adding 1 turns the list row into the device's mode number; 0 is what sendNormalText sends.
    sendAll(Commands::OsdConfig(clockHeader(port, textMode + 1, sync, dateColumn, timeColumn),
                                CharacterList(pool, QStringLiteral("0123456789 "))));
    sendDisplay(port, false, 1);
    for (int i = 0; i < kLines; ++i) {
        // The limit covers text and clock together: 4 characters of text leave 10 of 14 for the
        // date.
        const QString line =
            WithClock(lines[i], sync && i == dateLine, sync && i == timeLine, date, time, limit);
        sendLine(port, -1, i, Ansi::encode(line));
    }
    showTransparentAfterLineSet(port);
}
