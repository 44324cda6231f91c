#pragma once
// The OSD page ("OSD CTRL") as a model of its controls: every control by its id with its kind, text,
// visibility, enabling, list items and selection, with the page state, the visibility and enabling
// rules, the handling of the device's OSD replies, the clock samples and the time sync.  The page is
// never shown to the user, so no window holds it: the program keeps the model, feeds it the replies
// and ticks its one-second clock.  Control moves are recorded as an x offset.
//
// What the programs built on the switcher framework do differently enters through OsdPageSeams.
// User-interface thread only.
#include "switcher/link/device_command.h"
#include "switcher/osd/digit_font.h"
#include "switcher/osd/glyph_editor.h"
#include "switcher/osd/osd_settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class CommandSet;
namespace Commands {
struct OsdConfigHeader;
}

enum class OsdControlKind {
    Label,
    Button,
    SwatchButton,
    DropList,
    ColourList,
    TrackBar,
    Edit,
    MultiLineEdit,
    CheckBox,
    Radio,
    GlyphEditor
};

struct OsdControl {
    int id = 0;
    OsdControlKind kind = OsdControlKind::Label;
    QString key;  ///< language key of the text; empty when the text is not a language text
    QString text; ///< caption, or the edit's text
    bool shown = true;
    bool enabled = true;
    bool checked = false;
    QStringList items;
    int selection = -1;
    int position = 0; ///< track bar
    int offsetX = 0;  ///< recorded move from the control's place in the layout
    int caret = 0;    ///< edits: the caret's place in the text

    friend bool operator==(const OsdControl &, const OsdControl &) = default;
};

/// What differs between the programs that use the page, and what it reaches outside itself.
struct OsdPageSeams {
    std::function<int()> OutputCount;
    std::function<int()> InputCount;
    std::function<QString(const QString &key, const QString &english)> Text;
    /// A port-list item: output or input, numbered from 1.
    std::function<QString(bool output, int number)> PortName;
    /// The items of the two OSD-mode lists.
    std::function<QStringList()> ModeNames;
    /// The OSD-capability test of an output (0-based).
    std::function<bool(int output)> OutputCapable;
    /// The connected device has been identified (answered).
    std::function<bool()> DeviceIdentified;
    /// A loop of switching commands runs: the time sync waits.
    std::function<bool()> LoopRunning;
    std::function<bool()> AdvancedMode;
    /// The PC's local time.
    std::function<QDateTime()> Now;
    std::function<void()> ClearSerialTxQueue;
    std::function<void(const QString &text, const QString &caption)> InformationBox;
    /// Closes the box that waits for the device after a background-transparency command.
    std::function<void()> CloseWaitingBox;
    /// Shows the box that waits for the device (text and caption alike); the 0x80 reply closes it.
    std::function<void(const QString &text)> ShowWaitingBox;
    std::function<void(const QString &text, const QString &caption)> WarningBox;
    /// The main window's busy gate: false while an earlier click is still being handled.
    std::function<bool()> BusyGate;
    /// The Save/Load dialog in its OSD-mode kind for a port, to save or to recall a mode.
    std::function<void(bool save, int port)> ShowOsdModeDialog;
    /// File choosers: the chosen path, empty when cancelled.
    std::function<QString(bool open)> ChooseOsdConfigFile;
    std::function<QString(bool open)> ChooseFlashDataFile;
    /// The colour chooser started at a 0x00BBGGRR colour; true, with the colour changed, on OK.
    std::function<bool(std::uint32_t &colour)> ChooseColour;
    /// A line for the receive side of the debug console's log.
    std::function<void(const QString &text)> LogReceived;
    /// The page's one-second clock starts counting again.
    std::function<void()> RestartClock;
    /// The Ctrl key is held (the alternative of "Restore Font Data").
    std::function<bool()> ControlKeyHeld;
    /// Where the page's frames go (true: queued).  Without it they go to `commands`.
    std::function<bool(const DeviceCommand &command)> Queue;
    /// The display on/off frame of a port, numbered within its side.  Without it: 0x87 for an
    /// output, 0xD7 for an input.
    std::function<DeviceCommand(std::uint8_t port, bool inputSide, std::uint8_t on)> DisplayFrame;
    /// A program's own handling of a command id, asked before the page's own: true when handled.
    std::function<bool(int id, int parameter)> ProgramCommand;
    /// While an input is selected, the Display buttons follow its OSD capability (0-based input).
    /// Without it they are disabled once the device is identified.
    std::function<bool(int input)> InputCapable;
    /// The page's title in English (language key String_OSD_CTRL): the caption of its boxes.
    QString titleEnglish = QStringLiteral("OSD CTRL");
    /// After the text Set of the hidden OSD and of the line modes the page shows Transparent as on,
    /// as the device's answer would.
    bool transparentAfterLineSet = false;
    /// Choosing an output in the port list reads its OSD settings.
    bool readOnPortSelect = true;
    /// An output without OSD keeps "Read" enabled besides the port list and its label.
    bool incapableKeepsRead = false;
    /// The OSD-mode lists stand on the page (with "Factory Reset"), and the all-inputs buttons
    /// follow the advanced mode as the all-outputs buttons do.
    bool modeListsShown = false;
    /// The program's language name, which ".osd" files carry.
    QString *currentLanguage = nullptr;
    /// One-second countdown after OSD actions; the time sync waits while it is above 0.
    int *busyTicks = nullptr;
    /// Time-sync frames still to send; lives with the program state so a page rebuild keeps it.
    int *timeSyncCount = nullptr;
    CommandSet *commands = nullptr;
};

/// Where a command comes from: one of the page's own controls, or another window forwarding it
/// without a control of its own (the Signal Settings page's OSD buttons).
enum class OsdCommandSource { Control, Forwarded };

class OsdPageModel {
  public:
    enum Id : int {
        BoardAddressLabel = 1047,
        PortList = 1106,
        DisplayLabel = 1048,
        DisplayOn = 1002,
        DisplayOff = 1003,
        TransparentLabel = 1049,
        TransparentOn = 1004,
        TransparentOff = 1005,
        AlphaLabel = 1050,
        AlphaBar = 1115,
        AlphaSet = 1006,
        TextColourLabel = 1051,
        FirstTextSwatch = 1007,
        TextMoreLabel = 1052,
        TextColourList = 1097,
        BackColourLabel = 1053,
        FirstBackSwatch = 1012,
        BackMoreLabel = 1054,
        BackColourList = 1098,
        FontLabel = 1055,
        FontList = 1099,
        GlyphSizeList = 1100,
        FontSet = 1019,
        PositionLabel = 1059,
        PositionModeList = 1101,
        HorizonLabel = 1060,
        HorizonList = 1102,
        VerticalLabel = 1061,
        VerticalList = 1103,
        RelativeSet = 1021,
        XLabel = 1062,
        XEdit = 1120,
        YLabel = 1063,
        YEdit = 1121,
        AbsoluteSet = 1022,
        TextContentLabel = 1064,
        TextEdit = 1122,
        FirstLineLabel = 1071,
        FirstLineEdit = 1125,
        TextSet = 1023,
        ReadButton = 1029,
        TextModeLabel = 1079,
        TextModeList = 1109,
        DateFormatLabel = 1081,
        DateFormatList = 1111,
        DateLineLabel = 1080,
        DateLineList = 1110,
        TimeFormatLabel = 1083,
        TimeFormatList = 1113,
        TimeLineLabel = 1082,
        TimeLineList = 1112,
        UpdateLabel = 1089,
        UpdateEdit = 1133,
        UpdateUnitLabel = 1090,
        SaveLabel = 1091,
        SaveEdit = 1134,
        SaveUnitLabel = 1092,
        SelfClockingLabel = 1093,
        SelfClockingBox = 1030,
        CurrentDateLabel = 1085,
        CurrentDate = 1087,
        CurrentTimeLabel = 1086,
        CurrentTime = 1088,
        DeviceTimeLabel = 1084,
        UpdateButton = 1031,
        OsdSave = 1032,
        OsdLoad = 1033,
        ImportButton = 1035,
        ExportButton = 1034,
        ObviousRadio = 1037,
        HiddenRadio = 1038,
        RepeatLabel = 1094,
        RepeatList = 1114,
        ShowYearLabel = 1095,
        ShowYearBox = 1045,
        ShowIdLabel = 1135,
        ShowIdBox = 1137,
        IdEdit = 1136,
        AllOutputImport = 1025,
        SaveFactory = 1026,
        AllOutputOff = 1027,
        AllInputOn = 1024,
        AllInputOff = 1028,
        FirstFontButton = 1039,
        LastFontButton = 1044,
        WidthEdit = 1118,
        HeightEdit = 1119,
        ModeList1 = 1107,
        ModeList2 = 1108,
        FactoryReset = 1036,
        SizeSet = 1020,
    };
    static constexpr int kTextModeNormal = 2; ///< text-mode list item of "Normal"
    static constexpr int kFontSetMove = 80;
    static constexpr int kLines = 8;
    static constexpr int kSwatches = 10;
    static constexpr int kAllOutputs = 255;
    static constexpr int kAllPortsOfDevice = 254;
    static constexpr int kMaxPositionX = 1920;
    static constexpr int kMaxPositionY = 1080;
    static constexpr int kTabBlanks = 4;
    /// Tab expansion never makes the free text longer than this.
    static constexpr int kMaxFreeText = 1023;
    /// Busy ticks: after a Set sequence or an import step, and after recalling a mode.
    static constexpr int kBusyTicksSet = 20;
    static constexpr int kBusyTicksModeLoad = 10;
    static constexpr std::array<std::uint32_t, 10> kSwatchColours = {
        0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0};

    /// Creates the controls, fills the lists and shows the stored settings (nothing is sent).
    OsdPageModel(OsdSettings &osd, OsdPageSeams seams);

    const OsdControl &control(int id) const;
    bool has(int id) const { return m_controls.count(id) != 0; }
    const std::map<int, OsdControl> &controls() const { return m_controls; }

    // Page operations.
    /// CreateOsdBrushes: the swatch colours back to their start values.
    void CreateOsdBrushes();
    bool FillOsdLists();
    void ResetOsdPage();
    bool RefreshOsdTexts();
    void ShowOsdGroups(bool normal);
    void EnableOsdModeControls(bool normal, bool enableFontColour);
    void SwitchOsdEditMode(bool obvious);
    void ShowOsdPageForMode(bool advanced);
    /// EnableOsdClockControls.
    void EnableOsdControls(bool enable);
    /// ShowOsdPositionControls.
    void ShowOsdModeControls(bool absolute);
    /// The clock periods into their edits.
    void ShowOsdSizes();
    void LockOsdPage(bool lock);
    bool EnableOsdForOutputType(int port);
    bool LoadOsdSettingsForPort(bool readConfiguration);
    bool OpenOsdForPort();
    /// Selecting a port position in the port list.
    void SelectOsdPort(int position);
    /// A click, list selection or check by control id; parameter: the item or the check state.
    /// Clicks first ask the busy gate (unless a sequence of the page runs); a refused gate drops
    /// only forwarded commands, as the page's own buttons are never plain push buttons.
    void Command(int id, int parameter = 0, OsdCommandSource source = OsdCommandSource::Control);
    /// Edits' text changes with their update rules: clock periods, line limits, tabs.  caret: the
    /// caret's place after the change (-1: at the end).
    void SetEditText(int id, const QString &text, int caret = -1);
    /// A date- or time-format list drops down: fresh samples.
    void FormatListDropDown(int id);
    /// A date- or time-format list closes, loses the focus or its choice is cancelled: the stored
    /// format is selected again.
    void FormatListClosed(int id);
    /// SetOsdEditMode: the longest text of each line edit; every line edit is cut again.
    void SetOsdLineLimit(int limit);

    // Commands.
    /// The text Set sequence (1023): the port's whole OSD.
    void SendOsdText();
    /// "Import" (1035): an ".osd" file read and sent to gi_OsdPort, or to every output when it is 255.
    bool ImportOsdConfig();
    /// "Export" (1034).
    bool ExportOsdConfig();
    /// The two log lines of a swatch colour (0x00BBGGRR): its studio-range Y, U, V after BT.601 and BT.709.
    static QString SwatchLogLines(std::uint32_t colour);

    // Digit font (buttons 1039-1044).
    GlyphEditor &glyphEditor(int glyph) { return m_glyphEditors.at(std::size_t(glyph)); }
    const GlyphEditor &glyphEditor(int glyph) const { return m_glyphEditors.at(std::size_t(glyph)); }
    void ImportFontData();
    void ExportFontData();
    void RestoreFontData(bool controlHeld);
    void WriteFontData(int port);
    void ReadFontData();
    /// The Tab key in a line edit: the next line edit (the eighth wraps to the first); 0 elsewhere.
    static int NextLineEdit(int id);

    /// A reply 0x80-0x89 or 0xBB with its data bytes.  False for another port, and for a reply too
    /// short for its command or naming a port or glyph out of range (then nothing changes).
    bool HandleOsdReply(int command, const QByteArray &data);

    // Clock.
    void FormatOsdClock();
    void SendOsdTimeSync();
    /// The one-second timer: the clock samples, then one time-sync step.
    void OnTimer();
    static QStringList DateSamples(const QDateTime &time,
                                   const std::function<QString(const QString &, const QString &)> &text);
    static QStringList TimeSamples(const QDateTime &time,
                                   const std::function<QString(const QString &, const QString &)> &text);
    /// Year (4), month, day, hour, minute and second (2 each) as digit values 0-9.
    static QByteArray TimeSyncDigits(const QDateTime &time);

    /// The stored-settings record: the layout of a 14-byte configuration reply.
    QByteArray StoredSettingsRecord() const;

    // Page state.
    int gi_OsdPort = 0;
    int gi_OsdLineLimit = 14;
    int gi_OsdUpdateSeconds = 10;
    int gi_OsdSaveMinutes = 10;
    int gi_OsdDateColumn = 0;
    int gi_OsdTimeColumn = 0;
    bool gb_OsdConfigLoaded = false;
    bool gb_OsdPortUsable = true;
    bool gb_OsdSkipBusyGate = false;
    bool gb_OsdImporting = false;
    bool gb_OsdFontFillClear = false;
    std::array<std::uint32_t, 10> g_OsdSwatchColours = kSwatchColours;
    DigitFont digitFont = BuiltInDigitFont();

    OsdSettings &osd() { return m_osd; }
    /// The page's title in the current language.
    QString title() const;
    /// Queues a frame on the program's link; false when none takes it.
    bool send(const DeviceCommand &command);
    /// Queues every frame; stops at the first refused.
    bool sendAll(const DeviceCommands &commands);

  private:
    OsdControl &c(int id);
    QString text(const char *key, const char *english) const;
    void add(int id, OsdControlKind kind, const char *key = nullptr, const char *english = nullptr);
    void createControls();
    void applyTexts();
    void select(int id, int index);
    void show(std::initializer_list<int> ids, bool shown);
    void enable(std::initializer_list<int> ids, bool enabled);
    void enableAll(bool enabled);
    bool textModeNormal() const { return control(TextModeList).selection == kTextModeNormal; }
    bool deviceIdentified() const;
    int outputs() const;
    int &busyTicks();
    void sendDisplay(int port, bool inputSide, int on);
    void sendLine(int port, int mode, int line, const QByteArray &text);
    void applyEditMode(bool obvious, bool advanced);
    void hiddenLayout();
    void setFontSetMoved(bool moved);
    void showAlphaPosition(int position);
    void handleConfigReply(const QByteArray &d);
    void handleLineReply(const QByteArray &d);
    /// The action of a command, after the busy gate.
    void apply(int id, int parameter);
    bool click(int id, OsdCommandSource source);
    void selectLine(int id, int parameter);
    void sendSwatch(int swatch);
    void chooseSwatchColour(int swatch);
    void sendPosition(bool absolute);
    void sendAlpha();
    void sendImportedSettings(int port);
    void sendHiddenText(int idNumber);
    void showTransparentAfterLineSet(int port);
    void sendObviousText();
    void sendNormalText(int port, bool sync);
    void sendLineModeText(int port, bool sync, int textMode);
    QString selectedItem(int id) const;
    QStringList textLines() const;
    Commands::OsdConfigHeader
    clockHeader(int port, int textMode, bool sync, int dateColumn, int timeColumn) const;

    OsdSettings &m_osd;
    OsdPageSeams m_seams;
    std::map<int, OsdControl> m_controls;
    std::optional<bool> m_lastLock;
    int m_ownBusyTicks = 0;
    std::vector<GlyphEditor> m_glyphEditors;
};
