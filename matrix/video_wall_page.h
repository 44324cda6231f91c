#pragma once
// The Video Wall page (window class "Video Wall"): a side panel with the wall size, the bezel
// settings, the scenario buttons and the device's matrix size, and right of it the canvas on which
// the user builds a wall, drags a rubber band over panels and right-clicks a panel for its menu.
// The wall itself belongs to the program (a WallPageProgram: the matrix program's MatrixVideoWall,
// the video-wall program's own); the page shows it and carries out the menu's commands through the
// wall's splicing operations and the program's command set.
//
// User-interface thread only.
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"
#include "switcher/wall/wall_menus.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <vector>

class MatrixApp;
class WallPageProgram;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class WallCanvas;

class VideoWallPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        Build = 5000,
        Read = 5001,
        BezelSet = 5002,
        SaveLayout = 5003,
        LoadLayout = 5004,
        ModeA = 5005,
        ModeB = 5006,
        Spare = 5008,
        WallTitle = 5009,
        PageTitle = 5010,
        RowsLabel = 5011,
        ColumnsLabel = 5012,
        AvailableLabel = 5013,
        BezelTitle = 5014,
        PanelIndex = 5015,
        LeftLabel = 5016,
        ScenarioTitle = 5020,
        DeviceTitle = 5021,
        InputsLabel = 5022,
        OutputsLabel = 5023,
        TypeLabel = 5024,
        OuterWidthLabel = 5025,
        SaveCombo = 5032,
        LoadCombo = 5033,
        RowsBar = 5034,
        ColumnsBar = 5035,
        AvailableBar = 5036,
        DeviceSet = 5037,
        InputsCombo = 5038,
        OutputsCombo = 5039,
        LeftEdit = 5040,       ///< to 5043: left, right, top, bottom in pixels
        OuterWidthEdit = 5044, ///< to 5047: outer width, inner width, outer height, inner height
    };
    /// Bezel panel modes.
    enum BezelMode { BezelHidden = 0, BezelPixels = 1, BezelMillimetres = 2 };
    /// How far the groups below the bezel group move up while it is hidden.
    static constexpr int kBezelGroupHeight = 190;
    static constexpr int kTipMs = 8000;

    VideoWallPage(WallPageProgram &program, QWidget *parent);
    ~VideoWallPage() override;
    /// Lets go of the hooks this page filled; the page may be deleted later.
    void Unplug() override;

    void RefreshTexts() override;
    void ApplyAdvancedMode(bool advanced) override;
    void Command(int id, int parameter) override;

    /// A context-menu command on the cursor panel (Screen Splicing, Output Select, ...).
    void MenuCommand(int id);
    /// The page's controls by id, the canvas, the menu shown last, the hover tip.
    QWidget *control(int id) const;
    WallCanvas *canvas() const { return m_canvas; }
    WallPageProgram &program() const { return m_wall; }
    QMenu *contextMenu() const { return m_menu; }
    QString tipText() const { return m_tipText; }
    QFrame *tip() const { return m_tip; }
    /// The menu of the panel, as its items would be shown.
    std::vector<WallMenuEntry> MenuFor(int index) const;

    void FillScenarioCombos(int count);
    void ShowBezelPanel(int mode);
    void ShowWallModelControls(bool show);
    void RebuildWallMenus();
    /// The side panel after the cursor moved: panel number, bezel boxes.
    void ShowPanelInfo();
    /// Labels and track bars take the wall's rows, columns and available.
    void ShowWallSize();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    /// The three wall-size track bars with their labels' language texts.
    struct SizeBar {
        int bar;
        int label;
        const char *key;
        const char *english;
    };
    static const std::array<SizeBar, 3> kSizeBars;

    void buildControls();
    void InitWallPage();
    void InitWallTrackBars();
    void onTrackBar(int id);
    void onControl(int id, int code);
    void askNewWall();
    void setBezel();
    void setDevice();
    void scenarioCombo(int id);
    void clampPixelBox(int id);
    void showContextMenu(int index, QPoint global);
    void hover(QPoint at);
    void showTip();
    void hideTip();
    void wallChanged();
    void placeCanvas();
    void placeGroups();
    QString text(const char *key, const char *english) const;
    void information(const QString &text, const QString &caption);
    QSlider *bar(int id) const;
    QLineEdit *edit(int id) const;
    QComboBox *combo(int id) const;
    void show(int id, bool visible);
    bool splicer() const;

    WallPageProgram &m_wall;
    std::array<ControlGroup, 5> m_groups;
    WallCanvas *m_canvas = nullptr;
    QMenu *m_menu = nullptr;
    QFrame *m_tip = nullptr; ///< a grid of field and value labels
    QString m_tipText;
    QTimer m_hoverTimer;
    QTimer m_tipTimer;
    QPoint m_hoverAt;
    int m_bezelMode = BezelHidden;
    bool m_advanced = false;
    bool m_unplugged = false;
};

/// Makes the page for the main window: hidden, with its track-bar labels showing their values.
VideoWallPage *CreateWallWindow(WallPageProgram &program, QWidget *parent);
VideoWallPage *CreateWallWindow(MatrixApp &app, QWidget *parent);
