#pragma once
// The video-wall program's Switch page: connecting to the chain (serial port or network, with the
// search for devices), the route grid with the port names beside it, "All Outputs to", and the
// status log.  It scrolls vertically; its controls are the framework's control groups, placed at
// the positions the grid's size gives them.
//
// User-interface thread only.
#include "videowall/route_grid.h"

#include "matrix/control_place.h"

#include "switcher/pages/switch_page_base.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QScrollArea>

#include <array>
#include <memory>
#include <vector>

class DeviceListBinding;
struct DeviceCommand;
class NameEdit;
class QComboBox;
class QPlainTextEdit;
class VideoWallApp;

class VideoWallSwitchPage : public QScrollArea, public ShellPage, public SwitchPageBase {
    Q_OBJECT
  public:
    enum Id : int {
        // 2000 to 2013: SwitchPageBase::SharedId.
        AudioOnly = 2019,
        AllOutputsToLabel = 2022,
        PortLabel = 2025,
        StatusLabel = 2026,
        WaitNote = 2035,
        AudioTitle = 2036,
        VideoTitle = 2037,
        LoopTitle = 2038,
        VersionText = 2044,
        AllOutputsTo = 2045,
        ModeA = 2046,
        ModeB = 2047,
        ComPortList = 2048,
        DeviceList = 2049,
        StatusBox = 3507,
        FirstGridCell = 4016,
        FirstNameField = 4416,
    };
    /// Width of the page's layout; the main window is made this wide.
    static constexpr int kPageWidth = 1060;
    static constexpr int kNameWidth = 108;

    VideoWallSwitchPage(VideoWallApp &app, QWidget *parent);
    ~VideoWallSwitchPage() override;

    // ShellPage
    void RefreshTexts() override;
    void Command(int id, int parameter) override;
    void Unplug() override;

    RouteGrid &grid() { return *m_grid; }
    /// Control id's window (not for grid cells and name fields, whose ids may overlap).
    QWidget *control(int id) const;
    /// Name field k: output 1's (k 0) is typed in place, the others show their names read-only.
    QWidget *nameField(int k) const;
    NameEdit *typedNameField() const;
    /// The name field k holds (empty beyond the fields).
    QString nameText(int k) const;
    int nameFieldCount() const { return int(m_names.size()); }
    /// Buttons and edits of the page's tables, grid cells and name fields included.
    int buttonCount() const;
    int editCount() const;

    /// The scrolled contents, which hold the controls and, below them, the port information window.
    QWidget *content() const { return m_content; }
    /// The bottom of the page's own controls (with a margin) in the contents.
    int controlsBottom() const { return m_controlsBottom; }
    /// The contents reach below the controls by the size of what stands there (empty: nothing).
    void ReserveRoomBelow(const QSize &size);
    /// The name field of output n or of input 0 or 1 shows a new name; other inputs have none.
    void SetPortName(bool isInput, int n, const QString &name);

    /// GetLabelText: the text of name field index; none beyond the fields or when empty.
    std::optional<QString> GetLabelText(int index) const;
    void ResetSwitchButtons();
    /// The mode lists for the mode count the device reported.
    void FillModeCombos();
    /// The page is at least as large as its contents (the controls and the port information
    /// window below them) and the main window fits the pages again (MainWindow::FitWindowToPages),
    /// at least WindowSizeForPage gives.
    void SizeSwitchPageToWorkArea();
    /// The window this page asks for, frame included: kPageWidth wide and as tall as the frame,
    /// the tab strip (chrome) and the page down to "Find via LAN" with a margin below (10 more
    /// with at most 8 outputs), kept within kLeastWindowHeight … kMostWindowHeight.
    QSize WindowSizeForPage(int chromeHeight) const;
    static constexpr int kLeastWindowHeight = 625;
    static constexpr int kMostWindowHeight = 740;

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void BuildControlGroups();
    void BuildSwitchControls(std::vector<ControlPlace> &statics, std::vector<ControlPlace> &names);
    void createGrid();
    void placeSectionLabels();
    void FillSwitchCombos();
    /// The serial-port list, the port used last chosen.
    void fillComPortList();
    void rememberGivenNames();
    void showLinkButtons();
    void plugHooks();
    void handSerialSettingsToLink(const QString &port);
    void onCellClicked(SwitchButton &cell);
    /// The cell's command to its unit; none while that unit is not known.
    DeviceCommand cellCommand(const SwitchButton &cell) const;
    void onComboChosen(int id);
    void routeAllOutputsTo();
    // SwitchPageBase
    void factoryReset() override;
    void connectLink() override;
    void openEdidWindow() override;
    void findViaLan() override;
    void findViaRs232() override;
    void chooseLinkType(int mode) override;
    /// A connect, a reset or a reconnect: the chain, its ports and the routes shown are forgotten.
    void forgetChain();
    void setConnected(bool connected);
    QString text(const char *key, const char *english) const;
    QString defaultName(int k) const;

    VideoWallApp &m_app;
    QWidget *m_content;
    std::unique_ptr<RouteGrid> m_grid;
    std::array<ControlGroup, 6> m_groups; ///< statics, buttons, lists, device list, edits, names
    std::vector<QWidget *> m_names;
    std::vector<QString> m_givenNames;         ///< what the page last put into each name field
    DeviceListBinding *m_deviceList = nullptr; ///< a child of the list
    int m_units = 1;
    int m_gridBottom = 0;
    int m_controlsBottom = 0;
    bool m_plugged = false;
};
