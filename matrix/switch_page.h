#pragma once
// The Switch page (window class "Switch"), the matrix program's first tab.  From it the user
// chooses and opens the link to the device (serial port or network), finds devices, watches the
// status text, routes one input to all outputs, saves and recalls route presets, opens the EDID
// window, switches between the crosspoint view and the port-button layouts, pages through large
// matrices and, on a 4 × 4 device, decides whether audio follows video.  Its controls are seven
// control groups of the declarative layout; the crosspoint view is one of them.
//
// User-interface thread only.
#include "switcher/pages/switch_page_base.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"
#include "switcher/toolkit/sent_list_choice.h"

#include <QWidget>

#include <array>

class CrosspointView;
class QComboBox;
class QPlainTextEdit;
class SwitchingContext;

class SwitchPage : public QWidget, public ShellPage, public SwitchPageBase {
    Q_OBJECT
  public:
    enum ControlId {
        // 2000 to 2013: SwitchPageBase::SharedId.
        PreviousInputPage = 2014,
        PreviousOutputPage = 2015,
        NextInputPage = 2016,
        NextOutputPage = 2017,
        SwitchUi = 2018,
        SavePreset = 2019,
        RecallPreset = 2020,
        ManualConnect = 2021,
        TestMatrix = 2022,
        AppAutoConnect = 2023,
        AudioFollowsVideo = 2024,
        ControlTheAudio = 2025,
        AllOutputsToLabel = 2026,
        RecallPresetLabel = 2027,
        SavePresetLabel = 2028,
        PortLabel = 2029,
        StatusLabel = 2030,
        WaitNote = 2039,
        ScrollNote = 2040,
        TcpServerLabel = 2041,
        RemotePortLabel = 2042,
        RoutingModeWord = 2043,
        TitleLabel = 2044,
        VersionLabel = 2045,
        InputList = 2046,
        RecallPresetList = 2047,
        SavePresetList = 2048,
        ComPortList = 2049,
        DeviceList = 2050,
        CrosspointViewId = 2051,
        StatusBox = 3507,
        ManualPort = 3508,
        ManualAddress = 3509,
    };
    /// WM_COMMAND parameters the program's own senders use (a parameter of 0 is ignored).
    static constexpr int kFromProgram = -1;
    static constexpr int kFromNetworkThread = 0xFFFF;
    static constexpr int kFromArrowKey = 255;

    SwitchPage(SwitchingContext &context, QWidget *parent);
    ~SwitchPage() override;

    /// A command (WM_COMMAND with a non-zero parameter): the page's buttons and what other windows
    /// send (2001 connect, 2000 factory reset, 2014 to 2017 paging).  Passes the busy gate first.
    void Command(int id, int parameter) override;
    /// RefreshSwitchPageTexts.
    void RefreshTexts() override;

    void ShowAudioControls(bool show);
    /// The status box (AppendToStatusBox).
    void AppendStatusText(const QString &text, bool clear);
    void SetSerialConnectedState(int connected);
    void SetNetworkConnectedState(int connected);
    void ShowSwitchPagePart();
    void RefreshComPortCombo();
    void RefreshPresetNames();
    /// "All Outputs to" shows the input every output was sent to.
    void ShowInputToAll(int input);
    void SizeSwitchPageToWorkArea();
    void ApplyManualAddress();
    /// Advanced mode went off: the extra controls go too.
    void ClearExtraControls();

    QWidget *control(int id) const;
    CrosspointView *crosspoint() const;
    QPlainTextEdit *statusBox() const;
    /// The routing-mode word of 2043: "Audio control" or "Video", centred in 22 characters.
    QString routingModeWord() const;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    // switch_page.cpp
    bool CreateSwitchControls();
    void BuildSwitchControlGroups();
    bool FillSwitchPageControls();
    void fillInputAndPresetLists();
    void showExtraControls();
    void applyLookToControls();
    void placeLabelsBesideTheirControls();
    QRect mainWindowRect() const;
    void showControl(int id, bool visible);
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);

    // switch_page_commands.cpp
    void onCommand(int id);
    void onListNotification(int id, int code);
    void connectManualAddress();
    void routeAllOutputsTo();
    void turnPage(int id);
    void startRead(bool opened);
    void OnLinkState(bool connected);
    bool linkConnected(int type) const;
    QString selectedComPortPath() const;
    // SwitchPageBase
    void factoryReset() override;
    void connectLink() override;
    void handSerialSettingsToLink();
    void openEdidWindow() override;
    void findViaLan() override;
    void findViaRs232() override;
    void chooseLinkType(int type) override;

    SwitchingContext &m_context;
    std::array<ControlGroup, 7> m_groups;
    /// The entry of "All Outputs to" that was carried out last (or the list's first): a choice that
    /// sends nothing goes back to it.
    SentListChoice m_inputToAll;
};
