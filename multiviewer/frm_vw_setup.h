#pragma once
// frmVWSETUP: the video-wall editor, a modal dialog over the selected model's wall field.  The
// field has WallColumns x WallRows cells numbered row by row; cell n stands for output n.  The user
// groups outputs into up to four walls, routes an input to outputs or to a whole wall, sets an
// output's rotation, and names each wall, chooses its virtual rotation and its bezel compensation.
//
// Routing and rotation go to the device at once; wall membership, virtual rotation and bezels stay
// in the model until "Загрузить видеостены" loads them all (frm_vw_setup_load.h).  When the dialog
// is shown, after "Считать" and after every load, the poll timer reads the device's rotations, wall
// information and routing back (frm_vw_setup_poll.cpp).  The dialog shares the reply slots with the
// main window's poll, which is paused while the dialog is open (ShowDialog()).
//
// Sources: frm_vw_setup.cpp (controls), frm_vw_setup_field.cpp (drawing and selection),
// frm_vw_setup_actions.cpp (membership, routing, rotation, wall panel, bezels, protocol views),
// frm_vw_setup_poll.cpp (read-back and load).  User-interface thread only.
#include "platform/form.h"

#include <QAction>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QRadioButton>
#include <QWidget>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace Forms {
class PictureBox;
}

/// The dotted drag line over the preview: a transparent layer that draws one line.
class VWDragLine : public QWidget {
  public:
    explicit VWDragLine(QWidget *parent);
    /// From and to in pixels of the layer.
    void setLine(QPoint from, QPoint to);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPoint m_from;
    QPoint m_to;
};

class frmVWSETUP : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmVWSETUP(QWidget *owner = nullptr);
    ~frmVWSETUP() override;

    /// Opens the editor modally over parent and returns when it has closed; the main window's poll
    /// timer stands still meanwhile.  Needs a selected model.
    static void ShowDialog(QWidget *parent);

    /// A cell's picture: a display of kCellPictureWidth x kCellPictureHeight picture units (the
    /// other way round when turned by 90°), with a bar kCellBarInset units inside the display's top
    /// edge and kCellBarThickness units thick.
    static constexpr int kCellPictureWidth = 96;
    static constexpr int kCellPictureHeight = 54;
    static constexpr int kCellBarInset = 4;
    static constexpr int kCellBarThickness = 5;

    QLabel *labINFO = nullptr;
    Forms::PictureBox *imgPOOL = nullptr;
    Forms::ControlArray<QLabel> imgCELL{"imgCELL", Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> labCELL{"labCELL"};
    Forms::ControlArray<QFrame> red_box{"red_box", Forms::ControlKind::Shape};
    Forms::ControlArray<QLabel> imgNUM{"imgNUM", Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> labNUM{"labNUM"};
    VWDragLine *lineDRAG = nullptr;
    Forms::ControlArray<QLabel> imgACTIVE{"imgACTIVE", Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> imgACTIVE90{"imgACTIVE90", Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> imgACTIVE180{"imgACTIVE180", Forms::ControlKind::Image};
    QPushButton *cmdREAD = nullptr;
    QPushButton *cmdOK = nullptr;
    QGroupBox *FrameALL = nullptr;
    QLabel *labFIELD = nullptr;
    QComboBox *lstFIELD_X = nullptr;
    QLabel *labX = nullptr;
    QComboBox *lstFIELD_Y = nullptr;
    QPushButton *cmdAPPLY_FIELD = nullptr;
    QGroupBox *FrameOUT = nullptr;
    QLabel *txtSEL = nullptr;
    Forms::ControlArray<QRadioButton> selVW{"selVW"};
    QLabel *labROT = nullptr;
    QComboBox *lstROT = nullptr;
    QGroupBox *FrameSWITCH = nullptr;
    QLabel *labINPUT = nullptr;
    QComboBox *lstINPUT = nullptr;
    QLabel *labVW = nullptr;
    QLabel *labVWSELECT = nullptr;
    QComboBox *lstVW = nullptr;
    QGroupBox *FrameVW = nullptr;
    QLabel *labVWNAME = nullptr;
    QLineEdit *txtVWNAME = nullptr;
    QLabel *labVIRTROT = nullptr;
    QComboBox *lstVIRTROT = nullptr;
    QLabel *labBEZEL = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *labNADP_L = nullptr;
    QLabel *labNADP_R = nullptr;
    QLabel *labNADP_T = nullptr;
    QLabel *labNADP_B = nullptr;
    QLabel *labBEZEL_R = nullptr;
    QLineEdit *txtBEZEL_R = nullptr;
    QPushButton *cmdBEZEL_R_UP = nullptr;
    QPushButton *cmdBEZEL_R_DN = nullptr;
    QLabel *labBEZEL_L = nullptr;
    QLineEdit *txtBEZEL_L = nullptr;
    QPushButton *cmdBEZEL_L_UP = nullptr;
    QPushButton *cmdBEZEL_L_DN = nullptr;
    QLabel *labBEZEL_T = nullptr;
    QLineEdit *txtBEZEL_T = nullptr;
    QPushButton *cmdBEZEL_T_UP = nullptr;
    QPushButton *cmdBEZEL_T_DN = nullptr;
    QLabel *labBEZEL_B = nullptr;
    QLineEdit *txtBEZEL_B = nullptr;
    QPushButton *cmdBEZEL_B_UP = nullptr;
    QPushButton *cmdBEZEL_B_DN = nullptr;
    QPushButton *cmdLOAD = nullptr;
    QLabel *imgLOAD = nullptr;
    QPlainTextEdit *txtX = nullptr;
    QPlainTextEdit *txtXO = nullptr;
    QMenu *mnuVW = nullptr;
    Forms::ControlArray<QAction> mnuVW_N{"mnuVW_N"};
    QMenu *mnuINS = nullptr;
    Forms::ControlArray<QAction> mnuIN{"mnuIN"};
    QTimer *TimerPOLL = nullptr;
    QTimer *TimerREDRAW = nullptr;
    QTimer *Timer_autorepeat = nullptr;

    // Editor state
    bool Busy = false;
    int CurWall = 0;
    int OutputCount = 0;
    int WallCount = 2;
    int FieldX = 0;
    int FieldY = 0;
    int DragCell = -1;
    QPoint DragStart; ///< press point in the preview, twips
    bool SameWall = true;
    int SelWall = -1;
    int ReselectOutput = 0; ///< the output a change selects again at the next redraw; 0 for none
    int PollStep = 0;
    int PollCountdown = 0;
    int PollOutput = 0;
    int RepeatMode = 0;
    bool Loading = false; ///< a load is waiting for the device's replies

    /// The selected outputs, ascending.
    QList<int> Selection() const;

    // Event handlers (public so that a test can drive them as the user and the timers do)
    void cmdOK_Click();
    void lstFIELD_X_Click();
    void lstFIELD_Y_Click();
    void cmdAPPLY_FIELD_Click();
    void imgCELL_MouseDown(int Index, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint at);
    void imgCELL_MouseMove(int Index, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift, QPoint at);
    void imgCELL_MouseUp();
    void selVW_Click(int Index);
    void mnuVW_N_Click(int Index);
    void lstINPUT_Click();
    void mnuIN_Click(int Index);
    void lstROT_Click();
    void lstVW_Click();
    void txtVWNAME_Change();
    void lstVIRTROT_Click();
    void cmdREAD_Click();
    void cmdREAD_MouseDown(Qt::KeyboardModifiers Shift);
    void TimerPOLL_Timer();
    void TimerREDRAW_Timer();
    void cmdLOAD_Click();
    void StartAutoRepeat(int mode);
    void Timer_autorepeat_Timer();
    void txtX_DblClick();
    void txtXO_DblClick();

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void createControls();
    void createFieldControls();
    void createPanel();
    void createWallPanel();
    void createBezelFields(QWidget *panel);
    void fitWallPanel();
    void createMenu();
    void connectSignals();
    void fillLists();
    void createCells();

    void ResetPanel();
    void RedrawField();
    void redrawKeepingChoices();
    void reselectAfterChange(int output);
    void keepClickedSelection();
    void placeCell(int n, int column, int row, QPoint offset);
    void SelectCell(int cell, bool extend, bool toggle);
    void showSelectionPanel(const QList<int> &selection, int input);
    void showPopupMenu(int cell, QPoint globalAt);
    int cellAt(QPoint poolAt) const;
    void showWallChoice(int wall);
    void setComboIndex(QComboBox *combo, int index);

    QLineEdit *bezelBox(int side) const;
    int &bezelField(int side);
    void ApplyBezelText(QLineEdit *box, int &field);
    void StepBezel(int side, int step);
    bool bezelKey(QObject *watched, QEvent *event);

    void pollReadRotation();
    void pollShowResult();
    void appendReading(const QString &reply, bool lineBreakFirst = false);
    void appendSent(const QString &command);
    void setLoading(bool on);

    QHash<const QObject *, int> m_cellOf; ///< imgCELL(n) and labCELL(n) -> n
    /// The selection the user made with the mouse since the last change to the outputs, the cell
    /// pressed last at its end: a redraw selects it again in place of ReselectOutput.
    std::optional<QList<int>> m_clickedSelection;
    /// The wall the user chose in lstVW since the last change or click on a cell (0 for none): a
    /// redraw shows it again.
    int m_chosenWall = 0;
    QPoint m_dragStartPixels;
};
