#pragma once
// The port-button panel of the video-wall program and its port information window, on the Switch
// page below the page's controls: the framework's panel and window with this program's rules.
// The buttons per row follow the port counts (ChoosePortGridColumns, ChooseCompactPortGrid), the
// default caption has no blank ("Input1"), the icon follows the board-type code alone (10 shows
// HDMI, 12 DVI), a grey line parts the input block from the output block, and layout mode 0 hides
// the panel.  "Switch" sends the selection as one 0x94 to every unit; "Modify" renames the port on
// its button and in the Switch page's name field, from which config.ini takes it at exit.
//
// One object per run, made by InstallPortPanel; the Switch page fills its records when it is made.
// User-interface thread only.
#include "matrix/port_panel_context.h"

#include <QPointer>

#include <utility>
#include <vector>

class VideoWallApp;
class VideoWallSwitchPage;

/// Icon buttons per row for these port counts.
int ChoosePortGridColumns(int outputs, int inputs);
/// Caption buttons per row for these port counts.
int ChooseCompactPortGrid(int outputs, int inputs);
/// The icon grid (32 x 60) or the caption grid (63 x 37) for the counts; gaps 2 and 3.
ButtonGeometry VideoWallPortGrid(bool compact, int outputs, int inputs);
/// "%s%d": the side's word directly followed by the number + 1 ("Output12").
QString PanelPortCaption(const PortLabelWords &words, bool isInput, int n);
/// The icon resource of a port by its board-type code and signal.
int PanelPortIconId(const PortRecord &r);

class VideoWallPortPanel : public PortPanelContext {
  public:
    /// The window may be this high at most.
    static constexpr int kMaxInfoHeight = 400;
    /// The route command's unit byte leaves this much of a frame for the route.
    static constexpr int kMaxRouteBytes = 252;

    explicit VideoWallPortPanel(VideoWallApp &app);
    ~VideoWallPortPanel() override;

    /// The Switch page's records: one per output and input of the installation, the outputs' and
    /// the first two inputs' names from the page's name fields (name(k) of field k), the other
    /// inputs' the default caption; no route known; board types and signals from the port tables.
    void CreatePortRecords(VideoWallSwitchPage &page);

    /// ApplyLayoutMode: the next mode after XInt_route_switch_mode (3 and 4 only when a port has a
    /// name of its own), applied and stored.  The port information window is made the first time a
    /// mode shows it: in mode 0 the Switch page goes without it.
    void ApplyLayoutMode();
    /// Output's button shows input as its route (-1, or an input that does not exist: none).
    void SetRoutedInput(int output, int input);
    /// UpdatePortSignalFlag and UpdatePortBoardType: the port tables' values copied to a record.
    void UpdatePortSignalFlag(int port, bool isInput);
    void UpdatePortBoardType(int port, bool isInput);

    // PortPanelContext
    QString panelText(const QString &key, const QString &english) const override;
    const PortPanelLook &panelLook() const override { return look; }
    bool busyGate() const override;
    void focusSwitchPage() override;
    /// SendCmd94: 0x94 [255, route ...].
    void sendPanelRoute(const QByteArray &route) override;
    void portRenamed(int index) override;
    /// Below the Switch page's controls, 40 wider than its rightmost control, as high as its
    /// contents but at most 400; the page makes room for it.
    QRect portInfoGeometry(const PortInfoExtent &extent) override;
    QWidget *messageOwner() const override;

    PortPanelLook look;
    QPointer<VideoWallSwitchPage> switchPage;

  private:
    /// Makes the port information window below the Switch page's controls; false when it was there
    /// already or there is no page to hold it.
    bool MakePortInfoWindow();

    VideoWallApp &m_app;
};

/// Makes the program's port panel and the makers of its port information window, and plugs the
/// port tables' and the shell's hooks into it.
void InstallPortPanel(VideoWallApp &app);
