/*
 * Builds the OSD page as a map of plain control records and applies its rules for what is shown,
 * enabled and selected, with no window behind it. Construction creates the records, fills the
 * lists and then replays the stored settings through HandleOsdReply, so stored values and device
 * answers share one path. Choosing a port runs from SelectOsdPort through the lock and capability
 * checks to the requests for that port's settings. Two layouts, obvious and hidden OSD, are
 * switched by applyEditMode, and the lock and capability steps act on changes so that finer
 * enabling survives repeated calls. The programs' differences come in through the seams, which may
 * be unset, so each helper here has a fallback.
 */
#include "switcher/osd/osd_page_model.h"

#include "switcher/device/command_set.h"
#include "switcher/wall/osd_wall_commands.h"

#include <algorithm>

namespace {

using K = OsdControlKind;
using M = OsdPageModel;

/// Position controls: enabled only in the "Normal" text mode.
constexpr int kPositionControls[] = {M::PositionLabel,
                                     M::PositionModeList,
                                     M::HorizonLabel,
                                     M::HorizonList,
                                     M::VerticalLabel,
                                     M::VerticalList,
                                     M::RelativeSet,
                                     M::XLabel,
                                     M::XEdit,
                                     M::YLabel,
                                     M::YEdit,
                                     M::AbsoluteSet};
/// Font, colour and swatch controls.
constexpr int kFontColourControls[] = {M::FontLabel,
                                       M::FontList,
                                       M::FontSet,
                                       M::TextColourLabel,
                                       1007,
                                       1008,
                                       1009,
                                       1010,
                                       1011,
                                       M::TextMoreLabel,
                                       M::TextColourList,
                                       M::BackColourLabel,
                                       1012,
                                       1013,
                                       1014,
                                       1015,
                                       1016,
                                       M::BackMoreLabel,
                                       M::BackColourList};
// applyEditMode shows these with the hidden OSD and hides them with the obvious one, the reverse
// of kObviousOsdControls.
constexpr int kHiddenOsdControls[] = {
    M::RepeatLabel, M::RepeatList, M::ShowYearLabel, M::ShowYearBox, M::ShowIdLabel, M::ShowIdBox, M::IdEdit};
// Text mode and clock layout controls, which belong to the obvious OSD. Each label is listed with
// its list so that the pair appears and disappears together.
constexpr int kObviousOsdControls[] = {M::TextModeLabel,
                                       M::TextModeList,
                                       M::DateFormatLabel,
                                       M::DateFormatList,
                                       M::DateLineLabel,
                                       M::DateLineList,
                                       M::TimeFormatLabel,
                                       M::TimeFormatList,
                                       M::TimeLineLabel,
                                       M::TimeLineList};
// What EnableOsdControls turns on and off with self-clocking. The self-clocking box itself is left
// out, so that it stays usable for switching the group back on.
constexpr int kClockControls[] = {M::DateFormatLabel,
                                  M::DateLineLabel,
                                  M::TimeFormatLabel,
                                  M::TimeLineLabel,
                                  M::DateLineList,
                                  M::DateFormatList,
                                  M::TimeLineList,
                                  M::TimeFormatList,
                                  M::UpdateLabel,
                                  M::UpdateUnitLabel,
                                  M::SaveLabel,
                                  M::SaveUnitLabel,
                                  M::UpdateEdit,
                                  M::SaveEdit};
/// Anchors of the layout that the page never shows, and the size group.
constexpr int kNeverShown[] = {1000, 1001, 1017, 1018, 1024, 1028, 1036, 1096, 1046,
                               1065, 1066, 1067, 1068, 1069, 1070, 1123, 1124, 1104,
                               1105, 1107, 1108, 1056, 1057, 1058, 1118, 1119, 1020};

} // namespace

// The seams are already called from here, before the owner holds a finished model, so they must
// not reach back into it. The controls have to exist before any list is filled or shown, because
// c() throws for an id that was not added.
OsdPageModel::OsdPageModel(OsdSettings &osd, OsdPageSeams seams) : m_osd(osd), m_seams(std::move(seams)) {
    m_glyphEditors.reserve(kDigitGlyphs);
    // The control id of a glyph editor equals its index here, which lets createControls and
    // applyEditMode address both with the same number.
    for (int g = 0; g < kDigitGlyphs; ++g)
        m_glyphEditors.emplace_back(g, digitFont[std::size_t(g)]);
    // The working periods start from the stored ones, so that ShowOsdSizes has values before any
    // device reply has come in.
    gi_OsdUpdateSeconds = m_osd.OSD_Update_Frequnce;
    gi_OsdSaveMinutes = m_osd.OSD_Save_Frequnce;
    CreateOsdBrushes();
    createControls();
    FillOsdLists();
    // The page starts with relative placement and without the advanced buttons, whatever the
    // AdvancedMode seam says. ShowOsdPageForMode has to be called again for the advanced mode.
    ShowOsdModeControls(false);
    ShowOsdPageForMode(false);
    // The alpha label shows the track bar's start position.
    showAlphaPosition(control(AlphaBar).position);
}

// Keeps bar and label in step and holds the position within 0 to 100: 50 gives "Alpha 50", while
// 130 is stored and shown as 100.
void OsdPageModel::showAlphaPosition(int position) {
    c(AlphaBar).position = std::clamp(position, 0, 100);
    c(AlphaLabel).text = QStringLiteral("%1 %2").arg(text("String_Alpha", "Alpha")).arg(c(AlphaBar).position);
}

// An unknown id yields one shared default record with id 0 and selection -1, but shown and
// enabled. Use has() to tell whether a control exists.
const OsdControl &OsdPageModel::control(int id) const {
    static const OsdControl none;
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? none : it->second;
}

// Write access for the page itself. An unknown id throws std::out_of_range instead of creating a
// record, so a mistyped id shows up at once.
OsdControl &OsdPageModel::c(int id) {
    return m_controls.at(id);
}

// Without a Text seam the English text is used as it stands. Both strings are read as Latin-1, so
// other characters would be garbled.
QString OsdPageModel::text(const char *key, const char *english) const {
    const QString k = QString::fromLatin1(key), e = QString::fromLatin1(english);
    return m_seams.Text ? m_seams.Text(k, e) : e;
}

// Adding an id twice replaces the whole record, including its items and state. A new control
// starts shown, enabled and without a selection.
void OsdPageModel::add(int id, OsdControlKind kind, const char *key, const char *english) {
    OsdControl control;
    control.id = id;
    control.kind = kind;
    if (key)
        control.key = QString::fromLatin1(key);
    if (english)
        control.text = QString::fromLatin1(english);
    m_controls.insert_or_assign(id, std::move(control));
}

// The English captions given here are what remains when no Text seam is set. A control without a
// key keeps its caption in every language.
void OsdPageModel::createControls() {
    add(BoardAddressLabel, K::Label, "String_BoardAddress", "Board Address");
    add(PortList, K::DropList);
    add(DisplayLabel, K::Label, "String_Display", "Display");
    add(DisplayOn, K::Button, "String_ON", "ON");
    add(DisplayOff, K::Button, "String_OFF", "OFF");
    add(TransparentLabel, K::Label, "String_Transparent", "Transparent");
    add(TransparentOn, K::Button, "String_ON", "ON");
    add(TransparentOff, K::Button, "String_OFF", "OFF");
    add(AlphaLabel, K::Label, "String_Alpha", "Alpha");
    add(AlphaBar, K::TrackBar);
    add(AlphaSet, K::Button, "Button_Set", "Set");
    add(TextColourLabel, K::Label, "String_TextColor", "Text Colour");
    // The two swatch rows are adjacent id blocks: the text colours take 1007 to 1011 and the
    // background colours 1012 to 1016.
    for (int i = 0; i < 5; ++i) {
        add(FirstTextSwatch + i, K::SwatchButton);
        add(FirstBackSwatch + i, K::SwatchButton);
    }
    add(TextMoreLabel, K::Label, "String_MoreColor", "More");
    add(TextColourList, K::ColourList);
    add(BackColourLabel, K::Label, "String_BackgroundColor", "BKGD Colour");
    add(BackMoreLabel, K::Label, "String_MoreColor", "More");
    add(BackColourList, K::ColourList);
    add(FontLabel, K::Label, "String_Font", "Font");
    add(FontList, K::DropList);
    add(GlyphSizeList, K::DropList);
    add(FontSet, K::Button, "Button_Set", "Set");
    add(PositionLabel, K::Label, "String_Position", "Position");
    add(PositionModeList, K::DropList);
    add(HorizonLabel, K::Label, "String_Horizon", "Horizon");
    add(HorizonList, K::DropList);
    add(VerticalLabel, K::Label, "String_Vertical", "Vertical");
    add(VerticalList, K::DropList);
    add(RelativeSet, K::Button, "Button_Set", "Set");
    add(XLabel, K::Label, "String_X_Position", "X");
    add(XEdit, K::Edit);
    add(YLabel, K::Label, "String_Y_Position", "Y");
    add(YEdit, K::Edit);
    add(AbsoluteSet, K::Button, "Button_Set", "Set");
    add(TextContentLabel, K::Label, "String_Text_Content", "Text Content");
    add(TextEdit, K::MultiLineEdit);
    // The line labels carry just a number, "1 " to "8 ", and no key, so a language change leaves
    // them alone.
    for (int i = 0; i < kLines; ++i) {
        add(FirstLineLabel + i, K::Label);
        c(FirstLineLabel + i).text = QStringLiteral("%1 ").arg(i + 1);
        add(FirstLineEdit + i, K::Edit);
    }
    add(TextSet, K::Button, "Button_Set", "Set");
    add(ReadButton, K::Button, "Button_Read", "Read");
    add(TextModeLabel, K::Label, "String_OSD_TEXT_MODE", "Text mode");
    add(TextModeList, K::DropList);
    add(DateFormatLabel, K::Label, "String_OSD_Date_format", "Date format");
    add(DateFormatList, K::DropList);
    add(DateLineLabel, K::Label, "String_OSD_Date_line", "Date at");
    add(DateLineList, K::DropList);
    add(TimeFormatLabel, K::Label, "String_OSD_Time_format", "Time format");
    add(TimeFormatList, K::DropList);
    add(TimeLineLabel, K::Label, "String_OSD_Time_line", "Time at");
    add(TimeLineList, K::DropList);
    add(UpdateLabel, K::Label, "String_Update_Every", "Update every");
    add(UpdateEdit, K::Edit);
    add(UpdateUnitLabel, K::Label, "String_Update_Every_sec", "Sec");
    add(SaveLabel, K::Label, "String_Save_Every", "Save every");
    add(SaveEdit, K::Edit);
    add(SaveUnitLabel, K::Label, "String_Save_Every_min", "Min");
    add(SelfClockingLabel, K::Label, "String_SyncTime", "Self-Clocking");
    add(SelfClockingBox, K::CheckBox);
    add(CurrentDateLabel, K::Label, "String_Current_Date", "Current Date");
    add(CurrentDate, K::Label);
    add(CurrentTimeLabel, K::Label, "String_Current_Time", "Current Time");
    add(CurrentTime, K::Label);
    add(DeviceTimeLabel, K::Label, "String_DeviceTime", "Device Date Time");
    add(UpdateButton, K::Button, "String_Update", "Update");
    add(OsdSave, K::Button, "String_OSD_Save", "OSD Save");
    add(OsdLoad, K::Button, "String_OSD_Load", "OSD Load");
    add(ImportButton, K::Button, "String_Import", "Import");
    add(ExportButton, K::Button, "String_Export", "Export");
    add(ObviousRadio, K::Radio, "String_ObviousOSD", "Obvious OSD");
    add(HiddenRadio, K::Radio, "String_HiddenOSD", "Hidden OSD");
    add(RepeatLabel, K::Label, "String_OSD_Repeat_NUM", "Repeat NUM");
    add(RepeatList, K::DropList);
    add(ShowYearLabel, K::Label, "String_OSD_Show_Year", "Show Year");
    add(ShowYearBox, K::CheckBox);
    add(ShowIdLabel, K::Label, "String_OSD_Show_ID", "Show ID");
    add(ShowIdBox, K::CheckBox);
    add(IdEdit, K::Edit);
    add(AllOutputImport, K::Button, "Button_AllOutON", "All Output import");
    add(SaveFactory, K::Button, "Button_AllOutReset", "Save factory data");
    add(AllOutputOff, K::Button, "Button_AllOutOff", "All Output OSD OFF");
    const char *fontButtons[] = {"Import Font Data",
                                 "Export Font Data",
                                 "Restore Font Data",
                                 "Write Font Data",
                                 "Write IC-All Ports",
                                 "Read Font Data"};
    // These take ids 1039 to 1044 in the order of the array, so reordering the captions would put
    // them on other commands.
    for (int i = 0; i < 6; ++i)
        add(FirstFontButton + i, K::Button, nullptr, fontButtons[i]);
    // Glyph editors use the ids from 0 upwards, so their count must stay below 1000, where the
    // other controls begin. They start hidden, as they belong to the hidden OSD in advanced mode.
    for (int g = 0; g < kDigitGlyphs; ++g) {
        add(g, K::GlyphEditor);
        c(g).text = m_glyphEditors[std::size_t(g)].text();
        c(g).shown = false;
    }
    // Anchors of the layout.
    add(1000, K::Radio, nullptr, "0");
    add(1001, K::Radio, nullptr, "1");
    add(1017, K::Button);
    add(1018, K::Button);
    add(AllInputOn, K::Button, nullptr, "All Input OSD ON");
    add(AllInputOff, K::Button, nullptr, "All Input OSD OFF");
    add(FactoryReset, K::Button, nullptr, "Factory Reset");
    add(1096, K::Label, nullptr, "Show Second");
    add(1046, K::CheckBox);
    const char *anchorLabels[] = {"Line", "Column", "Before", "After", "Save", "Load"};
    for (int i = 0; i < 6; ++i)
        add(1065 + i, K::Label, nullptr, anchorLabels[i]);
    add(1123, K::Edit);
    add(1124, K::Edit);
    add(1104, K::DropList);
    add(1105, K::DropList);
    add(ModeList1, K::DropList);
    add(ModeList2, K::DropList);
    add(1056, K::Label, nullptr, "OSD Size");
    add(1057, K::Label, nullptr, "Width");
    add(1058, K::Label, nullptr, "Height");
    add(WidthEdit, K::Edit);
    add(HeightEdit, K::Edit);
    add(1020, K::Button, "Button_Set", "Set");
    // Runs last, because it walks the finished map and would miss any control added after it.
    applyTexts();
}

void OsdPageModel::applyTexts() {
    for (auto &[id, control] : m_controls) {
        if (!control.key.isEmpty() && m_seams.Text)
            control.text = m_seams.Text(control.key, control.text);
    }
}

// An index outside the list, or any index into an empty list, becomes -1, meaning no selection.
// The items must therefore be set before the selection.
void OsdPageModel::select(int id, int index) {
    OsdControl &list = c(id);
    list.selection = index >= 0 && index < list.items.size() ? index : -1;
}

void OsdPageModel::show(std::initializer_list<int> ids, bool shown) {
    for (int id : ids)
        c(id).shown = shown;
}

void OsdPageModel::enable(std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        c(id).enabled = enabled;
}

// Glyph editors keep their own enabling. Everything else is overwritten, so callers that disable
// the page then enable again the few controls that must stay usable.
void OsdPageModel::enableAll(bool enabled) {
    for (auto &[id, control] : m_controls) {
        if (control.kind != K::GlyphEditor)
            control.enabled = enabled;
    }
}

// A missing seam counts as not identified, which keeps the page from requesting settings.
bool OsdPageModel::deviceIdentified() const {
    return m_seams.DeviceIdentified && m_seams.DeviceIdentified();
}

// Without the seam there are no outputs, so every port position then counts as an input and no
// output settings are read.
int OsdPageModel::outputs() const {
    return m_seams.OutputCount ? m_seams.OutputCount() : 0;
}

// Returns a reference, so that an assignment such as busyTicks() = 5 reaches the program's shared
// counter, or the page's own one when the program supplies none.
int &OsdPageModel::busyTicks() {
    return m_seams.busyTicks ? *m_seams.busyTicks : m_ownBusyTicks;
}

QString OsdPageModel::title() const {
    return m_seams.Text ? m_seams.Text(QStringLiteral("String_OSD_CTRL"), m_seams.titleEnglish)
                        : m_seams.titleEnglish;
}

// A Queue seam replaces the command set entirely: when it refuses a frame, the command set is not
// tried instead.
bool OsdPageModel::send(const DeviceCommand &command) {
    if (m_seams.Queue)
        return m_seams.Queue(command);
    return m_seams.commands && m_seams.commands->queue(command);
}

// Frames accepted before a refused one stay queued, so false can mean that part of the sequence
// still goes out. An empty sequence counts as success.
bool OsdPageModel::sendAll(const DeviceCommands &commands) {
    return std::all_of(commands.begin(), commands.end(), [this](const DeviceCommand &c) { return send(c); });
}

// The port counts within its own side, so for an input the number of outputs must already be taken
// off. The narrowing to a byte still leaves room for kAllOutputs, 255.
void OsdPageModel::sendDisplay(int port, bool inputSide, int on) {
    const auto p = std::uint8_t(port), value = std::uint8_t(on);
    send(m_seams.DisplayFrame ? m_seams.DisplayFrame(p, inputSide, value)
                              : Commands::OsdDisplay(p, inputSide, value));
}

void OsdPageModel::sendLine(int port, int mode, int line, const QByteArray &text) {
    // A text line awaits its echo only while the page waits for the device.
    send(Commands::OsdLine(std::uint8_t(port), mode, std::uint8_t(line), 0, text, busyTicks() != 0));
}

void OsdPageModel::CreateOsdBrushes() {
    g_OsdSwatchColours = kSwatchColours;
}

// Rebuilds items and selections in the current language, then replays the stored settings over
// these defaults. Nothing the user picked but did not store survives a refill.
bool OsdPageModel::FillOsdLists() {
    QStringList ports;
    const int inputs = m_seams.InputCount ? m_seams.InputCount() : 0;
    // Outputs come before inputs, and other methods rely on it: a position below outputs() is an
    // output, a higher one is input position - outputs(). With 4 outputs, position 5 is the input
    // with index 1, shown as number 2.
    for (int o = 1; o <= outputs(); ++o)
        ports << (m_seams.PortName ? m_seams.PortName(true, o) : QStringLiteral("Output %1").arg(o));
    for (int i = 1; i <= inputs; ++i)
        ports << (m_seams.PortName ? m_seams.PortName(false, i) : QStringLiteral("Input %1").arg(i));
    const QString colour = text("String_Color", "Colour");
    QStringList colours, lines, sizes;
    for (int i = 1; i <= 5; ++i)
        colours << QStringLiteral("%1 %2").arg(colour).arg(i);
    const QString line = text("String_Line", "Line");
    for (int i = 1; i <= kLines; ++i)
        lines << QStringLiteral("%1 %2").arg(line).arg(i);
    // Eight square sizes in steps of 16, from 32x32 for item 0 to 144x144 for item 7.
    for (int i = 0; i < 8; ++i)
        sizes << QStringLiteral("%1x%1").arg(32 + 16 * i);
    // The order of the items is part of the rules, since selections are kept as indexes: "Normal"
    // must stay at index 2 to match kTextModeNormal, and the repeat items match the values chosen
    // in StoredSettingsRecord.
    const std::pair<int, QStringList> lists[] = {
        {PortList, ports},
        {TextColourList, colours},
        {BackColourList, colours},
        {FontList,
         {text("String_SimHei", "Arial"), text("String_KaiTi", "Arial"), text("String_SimSun", "Arial")}},
        {GlyphSizeList, sizes},
        {PositionModeList, {QStringLiteral("Relative"), QStringLiteral("Absolute")}},
        {HorizonList, {QStringLiteral("Left"), QStringLiteral("Middle"), QStringLiteral("Right")}},
        {VerticalList, {QStringLiteral("Up"), QStringLiteral("Middle"), QStringLiteral("Down")}},
        {TextModeList, {QStringLiteral("3x3"), QStringLiteral("3x4"), QStringLiteral("Normal")}},
        {DateLineList, lines},
        {TimeLineList, lines},
        {RepeatList,
         {QStringLiteral("x1"), QStringLiteral("x3"), QStringLiteral("x5"), QStringLiteral("x9")}},
        {1104, {QStringLiteral("Not Erase"), QStringLiteral("Erase")}},
        {1105, {QStringLiteral("Not Erase"), QStringLiteral("Erase")}},
        {ModeList1, m_seams.ModeNames ? m_seams.ModeNames() : QStringList()},
        {ModeList2, m_seams.ModeNames ? m_seams.ModeNames() : QStringList()},
    };
    // Items go in before the selection, as select() checks the index against them. A list left
    // empty, such as the mode lists without a ModeNames seam, ends with -1.
    for (const auto &[id, items] : lists) {
        c(id).items = items;
        select(id, 0);
    }
    select(TimeLineList, 1);
    select(1104, 1);
    select(1105, 1);
    // Comes before the stored record is replayed, because a format index chosen in a list that has
    // no items yet would end as -1.
    FormatOsdClock();
    // With the hidden OSD disabled, a stored choice of it is dropped from the settings themselves.
    // This has to happen before StoredSettingsRecord turns the choice into bit 0x10.
    if (m_osd.OSD_Enable_Hidden == 0)
        m_osd.OSD_OH_SETTING = 0;
    OsdControl &bar = c(AlphaBar);
    bar.position = 50;
    ResetOsdPage();
    c(SelfClockingBox).checked = m_osd.gbSyncTime != 0;
    // The record carries gi_OsdPort as its first byte, so it is taken as an answer for the current
    // port and not turned away as another port's.
    HandleOsdReply(Commands::kCmdOsdConfig, StoredSettingsRecord());
    // Follows the replay because the obvious layout enables the position controls according to the
    // text mode selected by then.
    SwitchOsdEditMode(true);
    return true;
}

// Bytes not set here stay 0. Values wider than their field are cut to its low bits, so a period of
// 300 would come out as 44.
QByteArray OsdPageModel::StoredSettingsRecord() const {
    QByteArray r(14, '\0');
    r[0] = char(gi_OsdPort);
    // Bit 0x80 is set in every record and the low two bits hold the text mode, with 3 folded to 0.
    // Mode 2 with time sync on and the obvious OSD gives 0x86.
    r[1] = char(0x80 | (m_osd.OSD_OH_SETTING ? 0x10 : 0) | (m_osd.gbSyncTime ? 0x04 : 0) |
                ((m_osd.OSD_Mode & 3) % 3));
    r[2] = char((m_osd.OSD_Date_Foramt * 16 + (m_osd.OSD_Date_Line & 15)) & 255);
    r[3] = char((m_osd.OSD_Time_Foramt * 16 + (m_osd.OSD_Time_Line & 15)) & 255);
    r[4] = char(m_osd.OSD_Update_Frequnce & 255);
    r[5] = char(m_osd.OSD_Save_Frequnce & 255);
    r[8] = char(m_osd.OSD_SHOW_ID ? 0x20 : 0x80);
    // The setting is a list index, while the record holds the repeat factor: indexes 0, 1, 2 and 3
    // give 1, 3, 5 and 9, and any other index gives 1.
    const int repeat = m_osd.OSD_REPEAT_NUM;
    r[9] = char(repeat == 1 ? 3 : repeat == 2 ? 5 : repeat == 3 ? 9 : 1);
    // These two bits are inverted: each is set when the year or the second is not shown, so 0
    // means that both are shown.
    r[10] = char((m_osd.OSD_SHOW_YEAR == 0 ? 0x80 : 0) | (m_osd.OSD_SHOW_SECOND == 0 ? 0x08 : 0));
    // The ID goes high byte first: 1000 is stored as 0x03 and 0xE8.
    r[12] = char((m_osd.OSD_ID >> 8) & 255);
    r[13] = char(m_osd.OSD_ID & 255);
    return r;
}

// Brings visibility back to the starting layout with the eight line edits. SwitchOsdEditMode has
// to follow for the controls that depend on the obvious or hidden OSD.
void OsdPageModel::ResetOsdPage() {
    for (int id : kNeverShown)
        c(id).shown = false;
    // Must follow the loop above, since these three ids are in kNeverShown as well and would be
    // hidden again. The all-inputs buttons stay hidden until ShowOsdPageForMode decides on them.
    if (m_seams.modeListsShown)
        show({ModeList1, ModeList2, FactoryReset}, true);
    ShowOsdGroups(false);
}

// The lists hold translated items too, so they are refilled, which also puts the selections back
// to the stored settings and the alpha bar to 50.
bool OsdPageModel::RefreshOsdTexts() {
    ResetOsdPage();
    applyTexts();
    return FillOsdLists();
}

// Moves the font's Set button left into the place of the glyph size list when that list is hidden.
// The offset counts from the layout position, so repeated calls do not add up.
void OsdPageModel::setFontSetMoved(bool moved) {
    c(FontSet).offsetX = moved ? -kFontSetMove : 0;
}

// The free text edit and the eight line edits stand in for each other. Passing true also enables
// the font and colour controls, whichever group is shown.
void OsdPageModel::ShowOsdGroups(bool normal) {
    c(TextEdit).shown = normal;
    for (int i = 0; i < kLines; ++i) {
        c(FirstLineLabel + i).shown = !normal;
        c(FirstLineEdit + i).shown = !normal;
    }
    EnableOsdModeControls(normal, true);
}

// With enableFontColour false the font and colour controls keep their state; they are not
// disabled.
void OsdPageModel::EnableOsdModeControls(bool normal, bool enableFontColour) {
    for (int id : kPositionControls)
        c(id).enabled = normal;
    c(GlyphSizeList).shown = normal;
    setFontSetMoved(!normal);
    if (enableFontColour) {
        for (int id : kFontColourControls)
            c(id).enabled = true;
    }
}

// Without an AdvancedMode seam the page counts as not advanced, so the digit font controls stay
// hidden.
void OsdPageModel::SwitchOsdEditMode(bool obvious) {
    applyEditMode(obvious, m_seams.AdvancedMode && m_seams.AdvancedMode());
}

// The advanced flag is a parameter so that ShowOsdPageForMode can lay out the page for the flag it
// was given without asking the seam.
void OsdPageModel::applyEditMode(bool obvious, bool advanced) {
    c(ObviousRadio).checked = obvious;
    c(HiddenRadio).checked = !obvious;
    // Without the hidden OSD there is nothing to choose between, so both radio buttons disappear,
    // though their checks are still kept and read.
    show({ObviousRadio, HiddenRadio}, m_osd.OSD_Enable_Hidden != 0);
    for (int id : kHiddenOsdControls)
        c(id).shown = !obvious;
    for (int id : kObviousOsdControls)
        c(id).shown = obvious;
    // The digit font buttons and the glyph editors below need both conditions: advanced mode and
    // the hidden OSD.
    for (int id = FirstFontButton; id <= LastFontButton; ++id)
        c(id).shown = advanced && !obvious;
    for (int g = 0; g < kDigitGlyphs; ++g)
        c(g).shown = advanced && !obvious;
    c(TextEdit).enabled = obvious;
    for (int i = 0; i < kLines; ++i)
        c(FirstLineEdit + i).enabled = obvious;
    // Undoes what hiddenLayout forces: the position, font and colour controls follow the text mode
    // again, and the self-clocking box returns to the stored setting.
    if (obvious) {
        EnableOsdModeControls(textModeNormal(), true);
        c(SelfClockingBox).enabled = true;
        c(SelfClockingBox).checked = m_osd.gbSyncTime != 0;
        c(IdEdit).enabled = m_osd.OSD_SHOW_ID != 0;
    } else {
        hiddenLayout();
    }
}

// The hidden OSD offers no choice of position, font or colour here, and its clock is shown as
// running by itself with an update every second.
void OsdPageModel::hiddenLayout() {
    for (int id : kPositionControls)
        c(id).enabled = false;
    for (int id : kFontColourControls)
        c(id).enabled = false;
    c(GlyphSizeList).shown = false;
    setFontSetMoved(true);
    c(SelfClockingBox).enabled = false;
    // Changes the box alone and leaves gbSyncTime as it is, so that the obvious layout can restore
    // the real setting later.
    c(SelfClockingBox).checked = true;
    // Goes through SetEditText and not straight into the record, so that the update rule for the
    // clock period runs as it does for typed text.
    SetEditText(UpdateEdit, QStringLiteral("1"));
    c(UpdateEdit).enabled = false;
}

// The obvious layout needs no second pass, because it hides the digit font controls whichever way
// the flag stands.
void OsdPageModel::ShowOsdPageForMode(bool advanced) {
    show({AllOutputImport, SaveFactory, AllOutputOff}, advanced);
    show({AllInputOn, AllInputOff}, advanced && m_seams.modeListsShown);
    // The hidden layout again, so that the digit-font controls follow the new flag.
    if (control(HiddenRadio).checked)
        applyEditMode(false, advanced);
}

// The box follows the flag on screen while gbSyncTime is left untouched, so the caller has to
// store the setting itself.
void OsdPageModel::EnableOsdControls(bool enable) {
    for (int id : kClockControls)
        c(id).enabled = enable;
    c(SelfClockingBox).checked = enable;
}

// X and Y with their Set button, or the two direction lists with theirs. Both groups are switched
// together so that exactly one of them is visible.
void OsdPageModel::ShowOsdModeControls(bool absolute) {
    show({XLabel, YLabel, XEdit, YEdit, AbsoluteSet}, absolute);
    show({HorizonLabel, VerticalLabel, HorizonList, VerticalList, RelativeSet}, !absolute);
}

// Writes the texts directly and so bypasses the update rules of SetEditText; the periods
// themselves stay unchanged.
void OsdPageModel::ShowOsdSizes() {
    c(UpdateEdit).text = QString::number(gi_OsdUpdateSeconds);
    c(SaveEdit).text = QString::number(gi_OsdSaveMinutes);
}

// 1125 leads to 1126, and the last edit, 1132, wraps: (7 + 1) % 8 is 0, which gives 1125 again.
int OsdPageModel::NextLineEdit(int id) {
    if (id < FirstLineEdit || id >= FirstLineEdit + kLines)
        return 0;
    return FirstLineEdit + (id - FirstLineEdit + 1) % kLines;
}

// Inputs lock the page down to the port list and the display buttons; outputs unlock it.
void OsdPageModel::LockOsdPage(bool lock) {
    // Acts on a change only, so that a repeated call does not overwrite the enabling set since.
    // m_lastLock starts empty and differs from both values, so the first call takes effect either
    // way.
    if (m_lastLock != lock) {
        m_lastLock = lock;
        enableAll(!lock);
        if (lock)
            enable({BoardAddressLabel, DisplayLabel, DisplayOn, DisplayOff, PortList}, true);
    }
    // Runs on each locking call, changed or not, because moving from one input to another keeps
    // the lock while the capability may differ. With 4 outputs, position 5 asks about input 1.
    if (lock) {
        const int selection = control(PortList).selection;
        if (selection >= 0 && deviceIdentified()) {
            const bool capable = m_seams.InputCapable && m_seams.InputCapable(selection - outputs());
            enable({DisplayOn, DisplayOff, DisplayLabel}, capable);
        }
        // The later unlock enables the whole page, and this flag has to agree with that: a capable
        // output then needs no change, while an incapable one is seen as a change and disabled.
        gb_OsdPortUsable = true;
    }
}

bool OsdPageModel::EnableOsdForOutputType(int port) {
    const int count = outputs();
    // The count is tested first, which also keeps the remainder from dividing by zero. The
    // remainder maps a port beyond the outputs back onto one: port 5 of 4 asks about output 1.
    const bool capable = count > 0 && m_seams.OutputCapable && m_seams.OutputCapable(port % count);
    // Enabling everything on each call would undo the finer states set by the text mode and the
    // layouts, so this waits until the capability differs from the last result.
    if (capable != gb_OsdPortUsable) {
        enableAll(capable);
        if (!capable)
            enable({BoardAddressLabel, PortList}, true);
        if (!capable && m_seams.incapableKeepsRead)
            enable({ReadButton}, true);
    }
    gb_OsdPortUsable = capable;
    return capable;
}

// The result is false on both paths and does not tell whether requests went out. The settings
// arrive later as replies.
bool OsdPageModel::LoadOsdSettingsForPort(bool readConfiguration) {
    // The capability test stands last because it changes the enabling of the page. The cheaper
    // conditions stop it from doing so for an input or an unidentified device.
    if (control(PortList).selection < 0 || !deviceIdentified() || gi_OsdPort < 0 || gi_OsdPort >= outputs() ||
        !EnableOsdForOutputType(gi_OsdPort))
        return false;
    // Enabled explicitly, since the capability test changes nothing when its result stays the
    // same, and an earlier lock may have left the display buttons disabled.
    enable({DisplayOn, DisplayOff, TransparentOn, TransparentOff}, true);
    // Empties the size edits so that the previous port's values do not pass for this port's while
    // the answers are awaited.
    c(WidthEdit).text.clear();
    c(HeightEdit).text.clear();
    sendAll(Commands::RequestOsdSettings(std::uint8_t(gi_OsdPort)));
    if (readConfiguration) {
        // Holds the time sync back for about five seconds, so that its frames do not mix with the
        // configuration being read.
        busyTicks() = 5;
        send(Commands::OsdConfigRead(std::uint8_t(gi_OsdPort)));
    }
    return false;
}

// Tests the capability itself, so that true means the read was started. It does not mean that the
// frames were accepted or that the device answered.
bool OsdPageModel::OpenOsdForPort() {
    if (gi_OsdPort < 0 || gi_OsdPort >= outputs() || !deviceIdentified() || control(PortList).selection < 0)
        return false;
    if (!m_seams.OutputCapable || !m_seams.OutputCapable(gi_OsdPort))
        return false;
    LoadOsdSettingsForPort(true);
    return true;
}

// The selection and gi_OsdPort are set first because the lock and load steps read them. An input
// keeps its full position in gi_OsdPort, for example 5 with 4 outputs, which the range checks of
// the load methods then turn away.
void OsdPageModel::SelectOsdPort(int position) {
    select(PortList, position);
    gi_OsdPort = position;
    LockOsdPage(position >= outputs());
    if (position < outputs()) {
        busyTicks() = 5;
        // The previous port's sync setting must not carry over to this one; bit 0x04 of the
        // configuration record carries the new port's own.
        m_osd.gbSyncTime = 0;
        if (m_seams.readOnPortSelect) {
            // Drops frames still waiting from before the change. It has to come before the load,
            // or it would throw away the new requests too.
            if (m_seams.ClearSerialTxQueue)
                m_seams.ClearSerialTxQueue();
            LoadOsdSettingsForPort(true);
        }
    }
    // Applies to inputs as well: whatever configuration was loaded belongs to the port selected
    // before.
    gb_OsdConfigLoaded = false;
}

void OsdPageModel::OnTimer() {
    FormatOsdClock();
    SendOsdTimeSync();
}
