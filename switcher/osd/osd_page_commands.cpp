// The OSD page's commands: the busy gate, every button, list and edit of the page, the swatch log
// lines, OSD modes and the import and export of ".osd" files.
#include "switcher/osd/osd_page_model.h"

#include "switcher/device/command_set.h"
#include "switcher/files/osd_config_file.h"

#include <algorithm>

namespace {

using K = OsdControlKind;
using M = OsdPageModel;

// Values outside the range become 60 on both sides: -1 and 75 both give 60, while 0 is kept.
int ClampPeriod(int value) {
    return value < 0 || value > 60 ? 60 : value;
}

/// The controls whose notifications are clicks, which ask the busy gate first.
bool IsClick(OsdControlKind kind) {
    return kind == K::Button || kind == K::SwatchButton || kind == K::Radio || kind == K::CheckBox;
}

// The fraction is cut off, not rounded, and only the low byte is kept, so the result is always two
// digits.
QString Hex2(double value) {
    return QStringLiteral("%1").arg(int(value) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Pure red, 0x000000FF, shows the arithmetic: Y601 = 0.257 * 255 + 16 = 81.535, printed as 51; U
// is 90.26, printed as 5A; V is 239.945, printed as EF.
QString OsdPageModel::SwatchLogLines(std::uint32_t colour) {
    // Swatch values are 0x00BBGGRR: red is the low byte.
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // Summed in this order, the offset last: white's U after BT.709 truncates to 7F.
    const double y601 = 0.257 * r + 0.504 * g + 0.098 * b + 16;
    const double u601 = -0.148 * r - 0.291 * g + 0.439 * b + 128;
    const double v601 = 0.439 * r - 0.368 * g - 0.071 * b + 128;
    const double y709 = 0.183 * r + 0.614 * g + 0.062 * b + 16;
    const double u709 = -0.101 * r - 0.338 * g + 0.439 * b + 128;
    const double v709 = 0.439 * r - 0.399 * g - 0.040 * b + 128;
    return QStringLiteral("\r\n SDTV RGB( 0 -255)\tY601:%1, U:%2, V:%3")
               .arg(Hex2(y601), Hex2(u601), Hex2(v601)) +
           QStringLiteral("\r\n HDTV RGB( 0 -255)\tY709:%1, U:%2, V:%3\r\n")
               .arg(Hex2(y709), Hex2(u709), Hex2(v709));
}

bool OsdPageModel::click(int id, OsdCommandSource source) {
    // Set while an import is running, so that its commands neither ask the gate nor get dropped by
    // it halfway.
    if (gb_OsdSkipBusyGate)
        return true;
    const bool forwarded = source == OsdCommandSource::Forwarded;
    // Selections and edits coming from the page's own controls pass without asking the gate at
    // all.
    if (!forwarded && !IsClick(control(id).kind))
        return true;
    const bool allowed = !m_seams.BusyGate || m_seams.BusyGate();
    // Asking starts the gate's timer either way; a refusal drops only plain push buttons, which
    // on this page are the commands forwarded without a control.
    return allowed || !forwarded;
}

// The gated entry point. Code in this class that triggers a further command calls apply directly,
// so one user action does not ask the gate twice.
void OsdPageModel::Command(int id, int parameter, OsdCommandSource source) {
    if (!click(id, source))
        return;
    apply(id, parameter);
}

void OsdPageModel::apply(int id, int parameter) {
    const auto port = std::uint8_t(gi_OsdPort);
    // This hook sees each command first, including those that apply issues for itself during an
    // import; when it returns true, nothing below runs.
    if (m_seams.ProgramCommand && m_seams.ProgramCommand(id, parameter))
        return;
    if (id >= FirstTextSwatch && id < FirstTextSwatch + kSwatches) {
        sendSwatch(id - FirstTextSwatch);
        return;
    }
    switch (id) {
    case DisplayOn:
    case DisplayOff: {
        // Ports are numbered with the outputs first and the inputs after them. With 4 outputs,
        // port 5 is sent as input 1.
        const bool input = gi_OsdPort >= outputs();
        sendDisplay(input ? gi_OsdPort - outputs() : gi_OsdPort, input, id == DisplayOn ? 1 : 0);
        break;
    }
    case TransparentOn:
    case TransparentOff:
        send(Commands::OsdBkTransparent(port, id == TransparentOn ? 1 : 0));
        // The wait is skipped only when the mode list and the stored OSD_Mode both say normal; if
        // either differs, the box appears.
        if (!(textModeNormal() && m_osd.OSD_Mode == 0) && m_seams.ShowWaitingBox)
            m_seams.ShowWaitingBox(
                text("Hint_Wait_Device_Handle", "Please patiently waiting for device response!"));
        break;
    case AlphaBar:
        showAlphaPosition(parameter);
        break;
    case AlphaSet:
        sendAlpha();
        break;
    case FontSet:
        // A list without a selection reports -1, which is raised to 0 before the cast to a byte.
        // The size goes out in steps of 32, so row 2 sends 64.
        send(Commands::OsdFont(port,
                               std::uint8_t(std::max(0, control(FontList).selection)),
                               std::uint8_t(std::max(0, control(GlyphSizeList).selection) * 32)));
        break;
    case RelativeSet:
    case AbsoluteSet:
        sendPosition(id == AbsoluteSet);
        break;
    case TextSet:
        SendOsdText();
        break;
    case ReadButton:
        // The old text, the loaded flag and the self-clocking state are reset, and the queued
        // serial output is cleared, before the settings are requested again.
        c(TextEdit).text.clear();
        c(TextEdit).caret = 0;
        gb_OsdConfigLoaded = false;
        m_osd.gbSyncTime = 0;
        if (m_seams.ClearSerialTxQueue)
            m_seams.ClearSerialTxQueue();
        LoadOsdSettingsForPort(true);
        break;
    case SelfClockingBox:
        c(SelfClockingBox).checked = parameter != 0;
        m_osd.gbSyncTime = parameter != 0;
        // Holds back the time sync: the next five calls of SendOsdTimeSync only count this down.
        busyTicks() = 5;
        EnableOsdControls(parameter != 0);
        break;
    case UpdateButton:
        // Nothing is sent here; SendOsdTimeSync works the count off, one frame per call.
        if (m_seams.timeSyncCount)
            *m_seams.timeSyncCount = 3;
        break;
    case OsdSave:
    case OsdLoad:
        if (m_seams.ShowOsdModeDialog)
            m_seams.ShowOsdModeDialog(id == OsdSave, gi_OsdPort);
        if (id == OsdLoad)
            busyTicks() = kBusyTicksModeLoad;
        break;
    case ExportButton:
        ExportOsdConfig();
        break;
    case ImportButton:
        ImportOsdConfig();
        break;
    case AllOutputImport: {
        // The import reads its target from gi_OsdPort and moves it from output to output, so the
        // user's port is kept here and put back. The gate flag is cleared here too, because a
        // cancelled import returns without touching it.
        const int kept = gi_OsdPort;
        gi_OsdPort = kAllOutputs;
        gb_OsdSkipBusyGate = true;
        apply(ImportButton, 0);
        gi_OsdPort = kept;
        gb_OsdSkipBusyGate = false;
        break;
    }
    case SaveFactory:
        send(Commands::OsdModeStore(kAllPortsOfDevice, false, 8));
        break;
    case AllOutputOff:
        sendDisplay(kAllOutputs, false, 0);
        break;
    case ObviousRadio:
        m_osd.OSD_OH_SETTING = 0;
        if (m_osd.gbSyncTime)
            EnableOsdControls(true);
        SwitchOsdEditMode(true);
        break;
    case HiddenRadio:
        m_osd.OSD_OH_SETTING = 1;
        EnableOsdControls(true);
        SwitchOsdEditMode(false);
        break;
    case ShowYearBox:
        c(ShowYearBox).checked = parameter != 0;
        m_osd.OSD_SHOW_YEAR = parameter != 0;
        break;
    case ShowIdBox:
        c(ShowIdBox).checked = parameter != 0;
        m_osd.OSD_SHOW_ID = parameter != 0;
        c(IdEdit).enabled = parameter != 0;
        break;
    case FirstFontButton: // "Import Font Data"
        ImportFontData();
        break;
    case FirstFontButton + 1:
        ExportFontData();
        break;
    case FirstFontButton + 2:
        RestoreFontData(m_seams.ControlKeyHeld && m_seams.ControlKeyHeld());
        break;
    case FirstFontButton + 3:
        WriteFontData(gi_OsdPort);
        break;
    case FirstFontButton + 4: // "Write IC-All Ports": the built-in font to every port
        // Passing false ignores the Ctrl key, so this button always starts from the built-in font.
        // The glyphs edited on the page are overwritten as well.
        RestoreFontData(false);
        WriteFontData(kAllPortsOfDevice);
        break;
    case LastFontButton:
        ReadFontData();
        break;
    default:
        selectLine(id, parameter);
        break;
    }
}

/// The list selections.
void OsdPageModel::selectLine(int id, int parameter) {
    const bool isList = control(id).kind == K::DropList || control(id).kind == K::ColourList;
    if (!isList || parameter < 0 || parameter >= control(id).items.size())
        return; // a list without a selection ignores its notification
    switch (id) {
    case TextColourList:
    case BackColourList:
        select(id, parameter);
        // Both lists share one colour array in which the background swatches start at 5:
        // background row 2 is swatch 7. sendSwatch splits them at the same index.
        chooseSwatchColour(id == TextColourList ? parameter : 5 + parameter);
        break;
    case PortList:
        SelectOsdPort(parameter);
        break;
    case PositionModeList:
        select(PositionModeList, parameter);
        ShowOsdModeControls(parameter == 1);
        break;
    case TextModeList:
        select(TextModeList, parameter);
        ShowOsdGroups(parameter == kTextModeNormal);
        if (parameter == 0)
            SetOsdLineLimit(14);
        else if (parameter == 1)
            SetOsdLineLimit(11);
        // Rows 0, 1 and 2 are stored as modes 1, 2 and 0. Mode 0 is the one whose text comes from
        // the free text edit; the others use the line edits, and rows 0 and 1 set a length limit
        // for those.
        m_osd.OSD_Mode = (parameter + 1) % 3;
        break;
    case DateLineList:
    case TimeLineList: {
        // The date and the time never share a line through these lists: the one chosen moves on.
        const int other = control(id == DateLineList ? TimeLineList : DateLineList).selection;
        // With the time on row 1, choosing row 1 for the date stores row 2. The remainder wraps
        // the last row round to 0, so the result stays a valid row.
        const int line = parameter == other ? (parameter + 1) % kLines : parameter;
        select(id, line);
        (id == DateLineList ? m_osd.OSD_Date_Line : m_osd.OSD_Time_Line) = line;
        break;
    }
    case DateFormatList:
        select(DateFormatList, parameter);
        m_osd.OSD_Date_Foramt = parameter;
        break;
    case TimeFormatList:
        select(TimeFormatList, parameter);
        m_osd.OSD_Time_Foramt = parameter;
        break;
    case RepeatList:
        select(RepeatList, parameter);
        m_osd.OSD_REPEAT_NUM = parameter;
        break;
    default:
        select(id, parameter);
        break;
    }
}

void OsdPageModel::sendSwatch(int swatch) {
    const std::uint32_t colour = g_OsdSwatchColours[std::size_t(swatch)];
    if (m_seams.LogReceived)
        m_seams.LogReceived(SwatchLogLines(colour));
    send(Commands::OsdColour(std::uint8_t(gi_OsdPort), swatch >= 5 ? 1 : 0, colour));
}

void OsdPageModel::chooseSwatchColour(int swatch) {
    std::uint32_t colour = g_OsdSwatchColours[std::size_t(swatch)];
    // The colour is written back only if the chooser accepts, and the mask keeps the unused top
    // byte of 0x00BBGGRR at zero.
    if (m_seams.ChooseColour && m_seams.ChooseColour(colour))
        g_OsdSwatchColours[std::size_t(swatch)] = colour & 0xFFFFFF;
}

void OsdPageModel::sendAlpha() {
    // Single precision, as the device's own tools compute it: 50 gives 128.
    const float scaled = float(100 - control(AlphaBar).position) * 2.55f + 0.5f;
    send(Commands::OsdAlpha(std::uint8_t(gi_OsdPort), std::uint8_t(int(scaled) & 0xFF)));
}

void OsdPageModel::sendPosition(bool absolute) {
    // Empty or non-numeric text converts to 0, and larger numbers stop at the limit. The values
    // actually sent are written back into the edits below, so the page shows what went out.
    const int x = std::clamp(control(XEdit).text.trimmed().toInt(), 0, kMaxPositionX);
    const int y = std::clamp(control(YEdit).text.trimmed().toInt(), 0, kMaxPositionY);
    const int place =
        (std::max(0, control(VerticalList).selection) * 4 + std::max(0, control(HorizonList).selection)) & 15;
    send(Commands::OsdPosition(std::uint8_t(gi_OsdPort), absolute, place, x, y));
    SetEditText(XEdit, QString::number(x));
    SetEditText(YEdit, QString::number(y));
}

// Applies the rules of the edit it is given, so text set by code is treated the same way as typed
// text. A negative caret means the end of the text, and a caret beyond the end is pulled back to
// it.
void OsdPageModel::SetEditText(int id, const QString &value, int caret) {
    OsdControl &edit = c(id);
    edit.text = value;
    edit.caret = caret < 0 ? int(value.size()) : std::min(caret, int(value.size()));
    if (id == TextEdit && value.contains(QLatin1Char('\t'))) {
        // A tab becomes four blanks and the caret moves on by the characters added before it, as
        // long as the text stays within its limit; beyond it each tab becomes one blank, so that
        // the text neither grows past the limit nor loses what was typed.
        const int tabs = int(value.count(QLatin1Char('\t')));
        const bool room = value.size() + qsizetype(tabs) * (kTabBlanks - 1) <= kMaxFreeText;
        const int blanks = room ? kTabBlanks : 1;
        // Counted while the tabs are still there. For "a", tab, "b" with the caret at 2 and enough
        // room, one tab precedes it, so the caret moves to 2 + 1 * 3 = 5, still just before "b".
        const int tabsBeforeCaret = int(value.left(edit.caret).count(QLatin1Char('\t')));
        edit.text.replace(QLatin1Char('\t'), QString(blanks, QLatin1Char(' ')));
        edit.caret += tabsBeforeCaret * (blanks - 1);
    } else if (id >= FirstLineEdit && id < FirstLineEdit + kLines && edit.text.size() > gi_OsdLineLimit) {
        edit.text.truncate(gi_OsdLineLimit);
        edit.caret = std::min(edit.caret, gi_OsdLineLimit);
    } else if (id == UpdateEdit || id == SaveEdit) {
        // Runs on every change of either period edit, before the new number is stored.
        if (m_seams.RestartClock)
            m_seams.RestartClock();
        const int number = ClampPeriod(value.trimmed().toInt());
        edit.text = QString::number(number);
        edit.caret = int(edit.text.size());
        if (id == UpdateEdit)
            gi_OsdUpdateSeconds = m_osd.OSD_Update_Frequnce = number;
        else
            gi_OsdSaveMinutes = m_osd.OSD_Save_Frequnce = number;
    }
}

void OsdPageModel::SetOsdLineLimit(int limit) {
    gi_OsdLineLimit = limit;
    // Sending each line through SetEditText cuts it at once. Going from 14 to 11, a line of 13
    // characters loses its last two, and raising the limit later does not bring them back.
    for (int i = 0; i < kLines; ++i)
        SetEditText(FirstLineEdit + i, control(FirstLineEdit + i).text, control(FirstLineEdit + i).caret);
}

// The samples are refreshed as the list opens, so its rows show the present date and time.
void OsdPageModel::FormatListDropDown(int id) {
    if (id == DateFormatList || id == TimeFormatList)
        FormatOsdClock();
}

// Returns the list to the stored format, so a row that was highlighted but never reported by a
// command does not stay selected.
void OsdPageModel::FormatListClosed(int id) {
    if (id == DateFormatList)
        select(id, m_osd.OSD_Date_Foramt);
    else if (id == TimeFormatList)
        select(id, m_osd.OSD_Time_Foramt);
}

// Outside mode 0 the result has kLines entries, blank ones included. In mode 0 an empty edit gives
// no lines, "A\r\nB" gives "A" and "B", and a trailing line break adds an empty last line.
QStringList OsdPageModel::textLines() const {
    if (m_osd.OSD_Mode != 0) {
        QStringList lines;
        for (int i = 0; i < kLines; ++i)
            lines << control(FirstLineEdit + i).text;
        return lines;
    }
    const QString &text = control(TextEdit).text;
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QStringLiteral("\n"));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool OsdPageModel::ExportOsdConfig() {
    const QString path = m_seams.ChooseOsdConfigFile ? m_seams.ChooseOsdConfigFile(false) : QString();
    if (path.isEmpty())
        return false;
    const QString language = m_seams.currentLanguage ? *m_seams.currentLanguage : QString();
    if (OsdConfigFile::ExportOsdConfigFile(path, m_osd, language, textLines()))
        return true;
    if (m_seams.WarningBox)
        m_seams.WarningBox(text("Info_ConfigFile_SaveFail", "Save config file fail!"), title());
    return false;
}

bool OsdPageModel::ImportOsdConfig() {
    const QString path = m_seams.ChooseOsdConfigFile ? m_seams.ChooseOsdConfigFile(true) : QString();
    if (path.isEmpty())
        return false;
    QString ownLanguage;
    // Without a language from the host, a local string stands in, so the reader has a valid one to
    // work with in either case.
    QString &language = m_seams.currentLanguage ? *m_seams.currentLanguage : ownLanguage;
    const std::optional<QStringList> lines = OsdConfigFile::ImportOsdConfigFile(path, m_osd, language);
    if (!lines) {
        if (m_seams.WarningBox)
            m_seams.WarningBox(text("Info_ConfigFile_ReadFail", "Read config file fail!"), title());
        return false;
    }
    if (m_osd.OSD_Mode == 0) {
        SetEditText(TextEdit, OsdConfigFile::normalModeText(*lines));
    } else {
        // value(i) yields an empty string past the end of the list, so a file with fewer lines
        // clears the remaining edits.
        for (int i = 0; i < kLines; ++i)
            SetEditText(FirstLineEdit + i, lines->value(i));
    }
    gb_OsdSkipBusyGate = true;
    gb_OsdImporting = true;
    // With all outputs selected, the settings are sent to one output after another, and gi_OsdPort
    // is left on the last one; AllOutputImport restores it afterwards.
    if (gi_OsdPort == kAllOutputs) {
        for (int p = 0; p < outputs(); ++p)
            sendImportedSettings(p);
    } else {
        sendImportedSettings(gi_OsdPort);
    }
    gb_OsdSkipBusyGate = false;
    gb_OsdImporting = false;
    return true;
}

void OsdPageModel::sendImportedSettings(int output) {
    // Must come first, because apply takes its port from gi_OsdPort and would otherwise address
    // the previous output.
    gi_OsdPort = output;
    const auto port = std::uint8_t(output);
    busyTicks() = kBusyTicksSet;
    // The display goes off before any setting changes, and the text is sent last, once colours,
    // position and font are in place.
    sendDisplay(port, false, 0);
    send(Commands::OsdBkTransparent(port, m_osd.OSD_BK_TRANSPARENT != 0 ? 1 : 0));
    send(Commands::OsdAlpha(port, std::uint8_t(m_osd.OSD_ALPHA)));
    send(Commands::OsdColour(port, 0, std::uint32_t(m_osd.OSD_TEXT_COLOR)));
    send(Commands::OsdColour(port, 1, std::uint32_t(m_osd.OSD_BK_COLOR)));
    if (m_osd.OSD_Mode == 0) {
        c(WidthEdit).text = QString::number(m_osd.OSD_SIZE_WIDTH);
        c(HeightEdit).text = QString::number(m_osd.OSD_SIZE_HEIGHT);
    }
    const bool absolute = m_osd.OSD_POS_ABS != 0;
    select(PositionModeList, absolute ? 1 : 0);
    if (absolute) {
        SetEditText(XEdit, QString::number(m_osd.OSD_POS_X));
        SetEditText(YEdit, QString::number(m_osd.OSD_POS_Y));
    } else {
        // In relative placement the same two fields hold list rows instead of pixels: X the
        // horizontal one, Y the vertical one.
        select(HorizonList, m_osd.OSD_POS_X);
        select(VerticalList, m_osd.OSD_POS_Y);
    }
    ShowOsdModeControls(absolute);
    select(FontList, m_osd.OSD_FONT_TYPE);
    select(GlyphSizeList, m_osd.OSD_FONT_SIZE);
    c(SelfClockingBox).checked = m_osd.gbSyncTime != 0;
    // The stored settings are fed through the reply handler as if the device had reported them, so
    // the page takes them over by the same path.
    HandleOsdReply(Commands::kCmdOsdConfig, StoredSettingsRecord());
    apply(TextSet, 0);
}
