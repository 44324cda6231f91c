#pragma once
// The video-wall program's Video Wall page: the framework's page (VideoWallPage) on a wall of up to
// 32 × 32 screens, whose commands go to the chained units with their unit byte.  This file holds
// what the page asks of the program (WallPageProgram), filled from a setup of plain functions so
// that it needs none of the program's tables; videowall_wall_install.cpp fills the setup from the
// running program and puts the page in place of its placeholder.
//
// User-interface thread only.
#include "matrix/wall_page_program.h"

#include "switcher/link/device_command.h"
#include "switcher/wall/video_wall.h"

#include <QString>

#include <functional>

class ChainTable;
struct WallPageHooks;

/// What the page needs to know of one output of the chain.
struct WallOutputState {
    int wallInput = 0;
    int boardType = 0;
    int outputFormat = 0;
    int mirror = 0;
    int testPattern = 0;
    /// The signal measured on the output ("1920x1080p60"), empty without one.
    QString signalText;
};

struct VideoWallPageSetup {
    std::function<QString(const QString &key, const QString &english)> text;
    WallPageHooks *hooks = nullptr;
    const ChainTable *chain = nullptr;
    /// Queues one command on the link that carries commands.
    std::function<bool(const DeviceCommand &command)> send;
    /// A route to the output was not sent, as no unit of the chain is known to hold it: says why
    /// (and has the chain read where that can help).
    std::function<void(int output)> routeRefused;
    std::function<int()> inputCount;
    std::function<int()> outputCount;
    /// The device variant without edge adjust (bezel panel, per-screen cancel).
    std::function<bool()> pictureOnly;
    std::function<bool()> uhdFormatList;
    /// A unit answered since the last connect.
    std::function<bool()> deviceAnswered;
    std::function<bool()> advancedMode;
    /// Route commands address outputs by number.
    std::function<bool()> routeByNumber;
    /// The OSD clock's hold-off counter.
    int *osdReplyTicks = nullptr;
    std::function<WallOutputState(int output)> output;
    /// Stores into the output's record and shows its row on the Settings page.
    std::function<void(int output, int type)> storeType;
    std::function<void(int output, int format)> storeFormat;
    std::function<void(int output, int value)> storeMirror;
    std::function<void(int output, int value)> storeTestPattern;
    /// The output's port record shows this input (its port button follows).
    std::function<void(int output, int input)> storeInput;
    /// A line for the debug console's send side.
    std::function<void(const QString &line)> debugLine;
    /// The wall configuration to the units, and its read.  Empty until the exchange is built.
    std::function<bool(const VideoWall &wall)> sendWallConfig;
    std::function<void()> requestWallConfig;
    /// The owner of the page's boxes that belong to the program (the main window).
    std::function<QWidget *()> owner;
    /// "Save Layout" (true) or "Load Layout": the Layout dialog.
    std::function<void(bool save)> layoutButton;
    /// The name of layout k (0-based) in the layout lists: the Layout dialog's.
    std::function<QString(int k)> layoutName;
    /// The layouts the device reported it keeps (0: none reported).
    std::function<int()> layoutCount;
};

class VideoWallPageProgram : public WallPageProgram {
  public:
    explicit VideoWallPageProgram(VideoWallPageSetup setup);

    VideoWall &wall() override { return m_wall; }
    QString text(const char *key, const char *english) const override;
    WallPageHooks &hooks() override { return *m_setup.hooks; }
    bool splicer() const override;
    bool advancedMode() const override;
    bool deviceSettingsShown(bool) const override { return false; }
    int outputCount() const override;
    bool deviceAnswered() const override;
    void setOsdBusyTicks(int ticks) override;
    QString programCaption() const override;
    int buttonBusyTicks() const override { return kButtonBusyTicks; }
    QColor freeScreenLabelColour() const override { return Qt::white; }
    Forms::MsgIcon newWallIcon() const override { return Forms::MsgIcon::Question; }
    bool cutKeepsSelectionFrame() const override { return true; }
    WallSender sender() override;
    bool SendWallState() override;
    void RequestWallConfig() override;
    void BuildNewWall(int rows, int columns, int available) override;
    int boardModelOf(int) const override { return 0; }
    QPoint
    bezelFromMm(int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight) const override;
    std::vector<WallMenuEntry> menuFor(const PanelRecord &panel) const override;
    QString tipFor(const PanelRecord &panel) const override;
    void panelCommand(int id) override;
    std::array<Label, 2> deviceListLabels() const override;
    void deviceSetting(int deviceIdList, int firstOutputList) override;
    QString layoutName(int k) const override;
    int layoutCount() const override;
    void layoutButton(bool save) override;
    void layoutChosen(bool, int) override {}

    /// The start-up wall: 2 rows of 4 screens, all present.
    void BuildStartWall();
    /// Routes input to output and, once the route is on its way, shows it on every screen of that
    /// output; a route no unit can take is not sent, nothing is shown and the user is told why.
    bool RouteInputToWallOutput(int output, int input);
    /// The wall's half of a route: every screen of the output shows the input.
    void ShowWallInput(int output, int input);
    /// Brings screen i's output mode to what its group needs: CVBS, YPbPr and VGA become HDMI
    /// (stored only), a UHD screen takes its leader's type and format (sent), any other screen
    /// format 1920x1080p60 (stored only).
    void MatchLeaderOutputMode(int i);

    /// Rows and columns of the program's wall at most.
    static constexpr int kSide = VideoWall::kWallProgramSide;
    static constexpr int kButtonBusyTicks = 5;
    /// The start-up wall.
    static constexpr int kStartRows = 2;
    static constexpr int kStartColumns = 4;

  private:
    WallPanelDefaults defaultsOf(int output) const;
    WallMenuContext menuContext(const PanelRecord &panel) const;
    WallMenuWords words() const;
    bool sendCommand(const DeviceCommand &command) const;

    VideoWallPageSetup m_setup;
    VideoWall m_wall{kSide};
};
