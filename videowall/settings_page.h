#pragma once
// The video-wall program's Settings page (window class "Settings"): one row per input and per output
// of the chain, 16 rows a side on pages that wrap around, with each port's board type, signal and
// format.  The rows follow the port tables: the reply dispatcher calls the row functions after each
// answer, and the page repaints a whole side when it pages.  The page reads ports back, changes
// types, formats and the audio choice, sets every port of a side at once, asks for board versions
// and sets a unit's no-signal mode and test pattern, through the program's command builders; it
// never waits for an answer.
//
// User-interface thread only.
#include "videowall/videowall_port_rows.h"

#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class SharedListModels;
class VideoWallApp;
class VideoWallDispatcher;
struct DeviceCommand;

class SettingsPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        InputTitle = 6000,
        OutputTitle = 6001,
        InputLabelHeader = 6002,
        InputTypeHeader = 6003,
        InputFormatHeader = 6004,
        InputOutputTypeHeader = 6005,
        InputOutputFormatHeader = 6006,
        OutputLabelHeader = 6007,
        OutputInputTypeHeader = 6008,
        OutputInputFormatHeader = 6009,
        OutputTypeHeader = 6010,
        OutputFormatHeader = 6011,
        VersionLabel = 6012,
        NoSignalLabel = 6014,
        TestPatternLabel = 6015,
        DeviceIdLabel = 6016,
        ReadAllInputs = 6017,
        ReadAllOutputs = 6018,
        AllInputsDvi = 6019,
        AllInputsVga = 6020,
        AllOutputsDvi = 6021,
        AllOutputsVga = 6022,
        AllInputOsdOn = 6023,
        AllOutputImport = 6024,
        SaveFactoryData = 6025,
        FactoryReset = 6026,
        PreviousInputPage = 6027,
        PreviousOutputPage = 6028,
        NextInputPage = 6029,
        NextOutputPage = 6030,
        SetNoSignalMode = 6031,
        SetTestPattern = 6032,
        BoardKindList = 6033,
        BoardNumberList = 6034,
        AllOutputsSideList = 6035,
        AllOutputsTypeList = 6036,
        AllOutputsFormatList = 6037,
        AllOutputsToType = 6038,
        AllOutputsToFormat = 6039,
        NoSignalList = 6040,
        TestPatternList = 6041,
        UnitList = 6042,
        RowLabelBase = 6047,
        RowReadBase = 6367,
        RowListBase = 6687,
        InputSignalBase = 7487,
        InputHdmiBase = 7503,
        OutputHdmiBase = 7519,
        OutputSignalBase = 7535,
    };
    static constexpr int kRows = 16;
    /// Ticks the OSD clock's time sync waits after a row's type or format was changed.
    static constexpr int kOsdHoldTicks = 10;
    static constexpr int kFromControl = 1;

    SettingsPage(VideoWallApp &app, VideoWallDispatcher &dispatcher, QWidget *parent);
    ~SettingsPage() override;
    void Unplug() override;

    void Command(int id, int parameter) override;
    void RefreshTexts() override;
    void ApplyAdvancedMode(bool advanced) override;

    void InitSettingsPage(bool resetPages);
    void ResetSettingsRows();
    void ShowSettingsPageRows(bool isInput);
    void LayoutSettingsPage(bool isInput);
    void ShowSignalPageControls(bool show);
    void EnableInputFormatCombos(bool enabled);
    /// Blanks the port's row and queues its status read; false when it could not be queued.
    bool ReadPortSignal(int port, bool isInput);
    void ShowUnitNoSignalMode(int value, int unit);
    void ShowUnitTestPattern(int value, int unit);

    // Row functions: each does nothing for a port off the current page of its side.
    void ShowInputAudioSelect(int port, bool refill);
    void ShowInputSignalText(int port);
    void ShowInputFormatRow(int port);
    void ShowInputInterfaceRow(int port);
    void ShowOutputHdcpRow(int port);
    void ShowOutputSignalText(int port);
    void ShowOutputFormatRow(int port, bool refill);
    void ShowOutputInterfaceRow(int port);

    int inputPage() const { return m_pages[1]; }
    int outputPage() const { return m_pages[0]; }
    QWidget *control(int id) const;
    QComboBox *combo(int id) const;
    QLineEdit *edit(int id) const;

    static int InputTypeId(int row) { return RowListBase + row; }
    static int InputFormatId(int row) { return RowListBase + kRows + row; }
    static int OutputTypeId(int row) { return RowListBase + 2 * kRows + row; }
    static int OutputFormatId(int row) { return RowListBase + 3 * kRows + row; }
    static int InputAudioId(int row) { return RowListBase + 4 * kRows + row; }
    static int InputReadId(int row) { return RowReadBase + row; }
    static int OutputReadId(int row) { return RowReadBase + kRows + row; }
    static int InputLabelId(int row) { return RowLabelBase + row; }
    static int OutputLabelId(int row) { return RowLabelBase + kRows + row; }

  protected:
    void wheelEvent(QWheelEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    // settings_page_layout.cpp
    void BuildSettingsControlGroups();
    void FillAllOutputsFormatCombo(bool isInput);
    void SelectAllOutputsSide(bool isInput, bool refillSide);
    void placeRows(bool isInput);

    // settings_page_actions.cpp
    void onButton(int id);
    void onListChosen(int id);
    void onRowTypeChosen(int row, bool isInput, int selection);
    void onRowFormatChosen(int row, bool isInput, int selection);
    void readAll(bool isInput);
    void setAllTypes(bool isInput, int value);
    void allOutputsToType();
    void allOutputsToFormat();
    void chooseBoardKind();
    void infoBox(const QString &text, const QString &caption);
    /// A row's type or format is about to be sent: the OSD clock's time sync waits.
    void holdOsdTimeSync();
    bool send(const DeviceCommand &command);

    // settings_page.cpp
    void turnPage(int id);
    int rowOf(int port, bool isInput) const;
    int portOf(int row, bool isInput) const;
    int count(bool isInput) const;
    void blankRow(int row, bool isInput);
    /// Fills a row's list; rows offering the same list share its one model.
    void fillRowList(int id, const RowList &list);
    /// Fills an output row's format list (the row shows the port).
    void drawOutputFormatRow(int row, int port, bool refill);
    /// The ids of a row's two texts, left to right.
    static std::array<int, 2> rowTexts(int row, bool isInput);
    VideoWallProgram::RowContext rowContext() const;
    QString text(const char *key, const char *english) const;
    void show(int id, bool visible);
    void installHooks();

    VideoWallApp &m_app;
    VideoWallDispatcher &m_dispatcher;
    std::array<ControlGroup, 4> m_groups;
    /// The rows' lists: the 16 rows of a side mostly offer the same long format list.
    SharedListModels *m_rowLists;
    /// Page shown of each side: [0] outputs, [1] inputs.
    std::array<int, 2> m_pages{0, 0};
    bool m_advanced = false;
    bool m_unplugged = false;
};

/// Puts the Settings page into the video-wall program in place of its placeholder.
void InstallSettingsPage(VideoWallApp &app);
