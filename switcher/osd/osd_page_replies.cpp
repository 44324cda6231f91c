// The OSD page's handling of the device's OSD replies (0x80 to 0x89 and 0xBB).
#include "switcher/osd/osd_page_model.h"

#include "switcher/device/command_set.h"
#include "switcher/wall/osd_wall_commands.h"

#include "platform/ansi_codepage.h"

#include <algorithm>

namespace {

/// Data bytes each reply's handling reads; a shorter reply is ignored.
int MinimumLength(int command) {
    // Lengths count from the port byte, so the position reply, whose last field is byte 5, needs
    // 6, and the configuration reply, whose ID ends at byte 13, needs 14.
    switch (command) {
    case Commands::kCmdOsdBkTransparent:
    case Commands::kCmdOsdAlpha:
    case Commands::kCmdOsdDisplay:
    case Commands::kCmdOsdModeStore:
        return 3;
    case Commands::kCmdOsdFont:
    case Commands::kCmdOsdSize:
    case Commands::kCmdOsdLine:
        return 4;
    case Commands::kCmdOsdColour:
        return 5;
    case Commands::kCmdOsdPosition:
        return 6;
    case Commands::kCmdOsdConfig:
        return 14;
    case Commands::kCmdOsdGlyph:
        return 3 + kDigitGlyphBytes;
    default:
        // HandleOsdReply takes -1 as "not an OSD reply", so a command added to its switch needs a
        // length here as well or it is never reached.
        return -1;
    }
}

constexpr int kMaxLineText = 260;

// A text-line reply with bit 6 set still holds the time sync back: its handler ignores it itself.
bool IgnoredFlag(int command) {
    switch (command) {
    case Commands::kCmdOsdBkTransparent:
    case Commands::kCmdOsdPosition:
    case Commands::kCmdOsdColour:
    case Commands::kCmdOsdDisplay:
    case Commands::kCmdOsdSize:
        return true;
    default:
        return false;
    }
}

// Turns the repeat code of a configuration reply into a RepeatList row, the counterpart of
// RepeatCode on the sending side: 3, 5 and 9 give rows 1, 2 and 3, and other codes, 1 included,
// give row 0.
int RepeatIndex(int code) {
    switch (code) {
    case 3:
        return 1;
    case 5:
        return 2;
    case 9:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// Returns true when the reply was consumed, which includes one dropped because of bit 6, and false
// for a short or unknown reply, a port the page does not show or a glyph index out of range.
bool OsdPageModel::HandleOsdReply(int command, const QByteArray &data) {
    const int needed = MinimumLength(command);
    if (needed < 0 || data.size() < needed)
        return false;
    // Going through uint8_t keeps bytes from 0x80 up positive where char is signed.
    const auto b = [&data](int i) { return int(std::uint8_t(data[i])); };
    const int port = b(0);
    if (port != gi_OsdPort && gi_OsdPort != kAllOutputs)
        return false;
    // Only outputs carry an OSD: a port byte beyond them names nothing the page shows.
    if (port >= outputs() && port != kAllOutputs)
        return false;
    const bool bit6 = b(1) & 0x40, bit7 = b(1) & 0x80;
    // Stands before the bit 6 test, so even a font reply that is then dropped holds the busy count
    // at 3 or more; a higher count is kept.
    if (command == Commands::kCmdOsdFont)
        busyTicks() = std::max(busyTicks(), 3);
    if (bit6 && (IgnoredFlag(command) || command == Commands::kCmdOsdFont))
        return true;

    switch (command) {
    case Commands::kCmdOsdBkTransparent:
        // The button for the state just reported is disabled and the other enabled: a value of 1
        // leaves only TransparentOff available.
        c(TransparentOn).enabled = b(2) == 0;
        c(TransparentOff).enabled = b(2) != 0;
        m_osd.OSD_BK_TRANSPARENT = b(2);
        if (m_seams.CloseWaitingBox)
            m_seams.CloseWaitingBox();
        break;
    case Commands::kCmdOsdPosition: {
        // Bit 4 means absolute coordinates, high byte first, so 1 and 44 give 300. Otherwise the
        // flag byte itself holds two list rows, horizontal in bits 0 and 1, vertical in bits 2 and
        // 3: 0x09 gives 1 and 2.
        const bool absolute = b(1) & 0x10;
        select(PositionModeList, absolute ? 1 : 0);
        m_osd.OSD_POS_ABS = absolute ? 1 : 0;
        if (absolute) {
            m_osd.OSD_POS_X = b(2) * 256 + b(3);
            m_osd.OSD_POS_Y = b(4) * 256 + b(5);
            c(XEdit).text = QString::number(m_osd.OSD_POS_X);
            c(YEdit).text = QString::number(m_osd.OSD_POS_Y);
        } else {
            m_osd.OSD_POS_X = b(1) & 3;
            m_osd.OSD_POS_Y = (b(1) >> 2) & 3;
            select(HorizonList, m_osd.OSD_POS_X);
            select(VerticalList, m_osd.OSD_POS_Y);
        }
        ShowOsdModeControls(absolute);
        break;
    }
    case Commands::kCmdOsdFont: {
        // Values from 4 up repeat those from 0 up: 5 becomes 1, while 3 and 7 both end as 0.
        const int font = b(2) > 3 ? b(2) - 4 : b(2);
        m_osd.OSD_FONT_TYPE = font % 3;
        select(FontList, m_osd.OSD_FONT_TYPE);
        m_osd.OSD_FONT_SIZE = b(3) / 32;
        if (m_osd.OSD_Mode == 0)
            select(GlyphSizeList, m_osd.OSD_FONT_SIZE);
        break;
    }
    case Commands::kCmdOsdColour: {
        // Bit 1 chooses the coding, lowest part first in both: 5, 2, 1 is 125 as decimal digits
        // and 66053 as bytes. Bit 0 then picks the background colour over the text colour.
        const int value = (b(1) & 0x02) ? b(2) + 10 * b(3) + 100 * b(4) : b(2) + 256 * b(3) + 65536 * b(4);
        (b(1) & 0x01 ? m_osd.OSD_BK_COLOR : m_osd.OSD_TEXT_COLOR) = value;
        break;
    }
    case Commands::kCmdOsdConfig:
        if (bit7)
            handleConfigReply(data);
        break;
    case Commands::kCmdOsdLine:
        handleLineReply(data);
        break;
    case Commands::kCmdOsdAlpha: {
        m_osd.OSD_ALPHA = b(2);
        // The scale runs the other way and the cast drops the fraction: 0 gives position 100, 128
        // gives 49.
        showAlphaPosition(int(100.0f - float(b(2)) / 2.55f));
        break;
    }
    case Commands::kCmdOsdDisplay:
        c(DisplayOn).enabled = b(2) == 0;
        c(DisplayOff).enabled = b(2) != 0;
        m_osd.OSD_ON_OFF = b(2) != 0 ? 1 : 0;
        break;
    case Commands::kCmdOsdModeStore: {
        send(Commands::OsdConfigRead(std::uint8_t(gi_OsdPort)));
        LoadOsdSettingsForPort(false);
        QString message;
        // A code of 8 or more gets the general message whatever bit 7 says; below that, bit 7
        // tells a recall from a save.
        if (b(2) >= 8)
            message = text("Hint_OSD_OP_Success", "OSD operation success!");
        else if (bit7)
            message = text("Hint_OSD_Mode_Recall_Done", "Recall OSD mode done!");
        else
            message = text("Hint_OSD_Mode_Save_Done", "Save OSD mode done!");
        if (m_seams.InformationBox)
            m_seams.InformationBox(message, title());
        break;
    }
    case Commands::kCmdOsdSize:
        c(WidthEdit).text = QString::number(b(2));
        c(HeightEdit).text = QString::number(b(3));
        if (textModeNormal())
            m_osd.gi_LastOSDWidth = b(2);
        m_osd.OSD_SIZE_WIDTH = b(2);
        m_osd.OSD_SIZE_HEIGHT = b(3);
        break;
    case Commands::kCmdOsdGlyph: {
        if (!bit7)
            break;
        // The index must be checked before it selects a digitFont entry; the bitmap's length was
        // already covered by MinimumLength.
        const int glyph = b(2);
        if (glyph >= kDigitGlyphs)
            return false;
        std::copy_n(data.constData() + 3, kDigitGlyphBytes, digitFont[glyph].begin());
        m_glyphEditors[std::size_t(glyph)].SetGlyph();
        break;
    }
    default:
        break;
    }
    return true;
}

// Bit 4 of the flag byte selects between the hidden and the obvious layout. The two intervals sit
// in bytes 4 and 5 of both, so they are read after the branch.
void OsdPageModel::handleConfigReply(const QByteArray &d) {
    const auto b = [&d](int i) { return int(std::uint8_t(d[i])); };
    const bool hidden = b(1) & 0x10;
    m_osd.OSD_OH_SETTING = hidden ? 1 : 0;
    if (hidden) {
        m_osd.OSD_ID = b(12) * 256 + b(13);
        m_osd.OSD_REPEAT_NUM = RepeatIndex(b(9));
        // A row nibble below 8 means the item is shown; 8 is what kNoRow sends. So 0x28 shows the
        // year and hides the seconds.
        m_osd.OSD_SHOW_YEAR = (b(10) >> 4) < 8 ? 1 : 0;
        m_osd.OSD_SHOW_SECOND = (b(10) & 15) < 8 ? 1 : 0;
        m_osd.OSD_SHOW_ID = (b(8) >> 4) < 8 ? 1 : 0;
        select(RepeatList, m_osd.OSD_REPEAT_NUM);
        c(ShowYearBox).checked = m_osd.OSD_SHOW_YEAR != 0;
        c(1046).checked = m_osd.OSD_SHOW_SECOND != 0;
        c(ShowIdBox).checked = m_osd.OSD_SHOW_ID != 0;
        c(IdEdit).text = QStringLiteral("%1").arg(m_osd.OSD_ID, 4, 10, QLatin1Char('0'));
    } else {
        m_osd.OSD_Mode = b(1) & 3;
        // The list is rotated against the device's numbering: modes 0, 1 and 2 are rows 2, 0 and
        // 1. sendLineModeText goes back by adding 1 to the row.
        select(TextModeList, (m_osd.OSD_Mode + 2) % 3);
        m_osd.gbSyncTime = (b(1) & 0x04) ? 1 : 0;
        EnableOsdControls(m_osd.gbSyncTime != 0);
        m_osd.OSD_Date_Line = b(2) & 15;
        m_osd.OSD_Date_Foramt = b(2) / 16;
        m_osd.OSD_Time_Line = b(3) & 15;
        m_osd.OSD_Time_Foramt = b(3) / 16;
        select(DateLineList, m_osd.OSD_Date_Line);
        select(DateFormatList, m_osd.OSD_Date_Foramt);
        select(TimeLineList, m_osd.OSD_Time_Line);
        select(TimeFormatList, m_osd.OSD_Time_Foramt);
        // Kept for handleLineReply, which cuts the clock off at these columns once
        // gb_OsdConfigLoaded is set.
        gi_OsdDateColumn = b(6);
        gi_OsdTimeColumn = b(7);
        gb_OsdConfigLoaded = true;
        ShowOsdGroups(m_osd.OSD_Mode == 0);
        if (m_osd.OSD_Mode == 1)
            gi_OsdLineLimit = 14;
        else if (m_osd.OSD_Mode == 2)
            gi_OsdLineLimit = 11;
    }
    busyTicks() = 5;
    // Brings the value into 1 to 60, with 0 and other multiples of 61 becoming 1: 60 stays 60, 75
    // gives 14.
    gi_OsdUpdateSeconds = b(4) % 61 == 0 ? 1 : b(4) % 61;
    gi_OsdSaveMinutes = b(5) % 61 == 0 ? 1 : b(5) % 61;
    SetEditText(UpdateEdit, QString::number(gi_OsdUpdateSeconds));
    SetEditText(SaveEdit, QString::number(gi_OsdSaveMinutes));
    apply(hidden ? HiddenRadio : ObviousRadio, 0);
}

void OsdPageModel::handleLineReply(const QByteArray &d) {
    busyTicks() = 2;
    const int flags = std::uint8_t(d[1]);
    if (m_osd.OSD_OH_SETTING != 0 || !(flags & 0x80) || (flags & 0x40))
        return;
    const int line = std::uint8_t(d[2]);
    QByteArray bytes = d.mid(4);
    QString lineText = Ansi::decode(bytes).left(kMaxLineText);
    if (m_osd.OSD_Mode == 0 || line < kLines) {
        const bool dateLine = line == m_osd.OSD_Date_Line, timeLine = line == m_osd.OSD_Time_Line;
        if ((dateLine || timeLine) && m_osd.gbSyncTime != 0) {
            // The device appends its clock to these lines: keep only the user's text.
            if (gb_OsdConfigLoaded) {
                // The column counts bytes, so the cut comes before decoding. On a shared line the
                // date comes first, and cutting at its column removes the time too.
                const int column = dateLine ? gi_OsdDateColumn : gi_OsdTimeColumn;
                lineText = Ansi::decode(bytes.left(column)).left(kMaxLineText);
            } else {
                // Until a configuration has arrived, the clock's length is taken from the selected
                // format items, plus one for the blank on a shared line: 10 and 8 characters make
                // 19. A line shorter than that is left whole.
                const OsdControl &dates = control(DateFormatList), &times = control(TimeFormatList);
                const int dateLength = dates.selection >= 0 ? int(dates.items.at(dates.selection).size()) : 0;
                const int timeLength = times.selection >= 0 ? int(times.items.at(times.selection).size()) : 0;
                const int n = dateLine && timeLine ? dateLength + timeLength + 1
                              : dateLine           ? dateLength
                                                   : timeLength;
                if (lineText.size() >= n)
                    lineText.chop(n);
            }
        } else if (lineText.count(QLatin1Char(' ')) == lineText.size()) {
            lineText.clear();
        }
    }
    if (m_osd.OSD_Mode != 0) {
        if (line < kLines)
            c(FirstLineEdit + line).text = lineText;
    } else if (line == 0) {
        c(TextEdit).text = lineText;
    } else {
        c(TextEdit).text += QStringLiteral("\r\n") + lineText;
    }
}
