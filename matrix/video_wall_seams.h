#pragma once
// The matrix program's video wall: the panels of the wall (16 × 16 at most), the wall queries the
// Switch, Signal and Picture pages ask, routing to a spliced screen, and the wall state exchanged
// with the device (command 0x93).  It lives as long as the program; the Video Wall page draws it.
// User-interface thread only.
#include "matrix/wall_page_program.h"

#include "switcher/wall/video_wall.h"
#include "switcher/wall/wall_splicing.h"
#include "switcher/wall/wall_state.h"

#include <functional>

#include <memory>

class MatrixApp;

class MatrixVideoWall : public WallPageProgram {
  public:
    explicit MatrixVideoWall(MatrixApp &app);

    VideoWall &wall() override { return m_wall; }
    const VideoWall &wall() const { return m_wall; }

    // What the Video Wall page asks of the matrix program.
    QString text(const char *key, const char *english) const override;
    WallPageHooks &hooks() override;
    bool splicer() const override;
    bool advancedMode() const override;
    bool deviceSettingsShown(bool advanced) const override;
    int outputCount() const override;
    bool deviceAnswered() const override;
    void setOsdBusyTicks(int ticks) override;
    QString programCaption() const override;
    bool routesMayGo(std::function<void()> again) override;
    QPoint
    bezelFromMm(int format, int outerWidth, int innerWidth, int outerHeight, int innerHeight) const override;
    std::vector<WallMenuEntry> menuFor(const PanelRecord &panel) const override;
    QString tipFor(const PanelRecord &panel) const override;
    void panelCommand(int id) override;
    std::array<Label, 2> deviceListLabels() const override;
    void deviceSetting(int inputsList, int outputsList) override;
    QString layoutName(int k) const override;
    int layoutCount() const override;
    void layoutButton(bool save) override;
    void layoutChosen(bool save, int n) override;

    /// What a panel of `output` copies from the output's record.
    WallPanelDefaults defaultsOf(int output) const;

    /// Routes input to output, or to every spliced screen output belongs to after the user agreed;
    /// true when something was routed.
    bool RouteInputToWallScreen(int output, int input);
    /// Sends the wall state (0x93 write) while the device keeps one; a state too long for one frame
    /// is not sent.  False when nothing was sent.
    bool SendWallState() override;
    /// Asks the device for its wall state.
    void RequestWallConfig() override;
    /// A 0x93 reply: the wall is rebuilt from it.
    void ParseWallGroupReply(const QByteArray &data);

    /// Scenario n (0 … 9): on a device that keeps scenarios only its command is sent; else the
    /// wall goes into or comes from the scenario file.  True when the file was used.
    bool SaveWallLayout(int n);
    /// A load routes, splices, cancels and sets types so the device shows the stored wall.
    bool LoadWallLayout(int n);

    /// Where the wall's commands go: the program's command set, the port-button records and the
    /// debug console.
    WallSender sender() override;
    /// Builds a new wall of the given size (the page's "Set"): every screen is cancelled first.
    void BuildNewWall(int rows, int columns, int available) override;
    /// The board model of an output's record (0 for none).
    int boardModelOf(int output) const override;

  private:
    /// The input the output's port-button record holds (its panels' input when there is none).
    int recordedInput(int output) const;
    void routeAlone(int output, int input);
    /// A route sent without a report to follow: the records, the crosspoint and the panel show it.
    void recordRoute(int output, int input);
    QString scenarioPath() const;
    void information(const QString &text) const;
    WallMenuContext menuContext(const PanelRecord &panel) const;
    WallMenuWords words() const;

    MatrixApp &m_app;
    VideoWall m_wall{VideoWall::kMatrixSide};
};

std::unique_ptr<MatrixVideoWall> InstallVideoWall(MatrixApp &app);
