#pragma once
// frmPIPSETUP: the editor of the picture-in-picture user layouts of the selected model.  Each
// layout is offered (active) or not, has a description and places the PIP window at x, y with
// size w, h in whole percentages of the screen (frm_pip_setup_entry.h).  A layout can be tried on
// the device at once ("Попробовать"); closing the dialog, by any way, stores the edited layouts in
// gPIPUserMode and rebuilds the layout table.  Nothing is sent on closing.
//
// The output that "Попробовать" addresses is handed in through gDialogResult (on a model with two
// or more outputs).  User-interface thread only.
#include "multiviewer/frm_pip_setup_entry.h"

#include "platform/form.h"

#include <QPushButton>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimer;

namespace Forms {
class PictureBox;
}

class frmPIPSETUP : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmPIPSETUP(QWidget *owner = nullptr);
    ~frmPIPSETUP() override;

    /// Opens the editor modally over parent for the output in gDialogResult and returns when it
    /// has closed.  Needs a selected model.
    static void ShowDialog(QWidget *parent);

    QLabel *labPIPUserModes = nullptr;
    QListWidget *lstPIPUserModes = nullptr;
    QPushButton *cmdUNDO = nullptr;
    QRadioButton *selACTIVE = nullptr;
    QRadioButton *selNOTACTIVE = nullptr;
    QLabel *labDESCR = nullptr;
    QLineEdit *txtDESCR = nullptr;
    QLabel *labPREVIEW = nullptr;
    QFrame *box = nullptr;
    Forms::PictureBox *Preview = nullptr;
    QFrame *boxPreview = nullptr;
    QFrame *box_ACTIVE = nullptr;
    QFrame *box_NOTACTIVE = nullptr;
    QLabel *labSIZES = nullptr;
    Forms::ControlArray<QPushButton> cmdSIZE{"cmdSIZE"};
    QLabel *labSIZE_VERT = nullptr;
    QLabel *txtSIZE_VERT = nullptr;
    QPushButton *cmdSIZE_VERT_UP = nullptr;
    QPushButton *cmdSIZE_VERT_DN = nullptr;
    QLabel *labSIZE_HOR = nullptr;
    QLabel *txtSIZE_HOR = nullptr;
    QPushButton *cmdSIZE_HOR_UP = nullptr;
    QPushButton *cmdSIZE_HOR_DN = nullptr;
    QLabel *labPOS_VERT = nullptr;
    QLabel *txtPOS_VERT = nullptr;
    QPushButton *cmdPOS_VERT_UP = nullptr;
    QPushButton *cmdPOS_VERT_DN = nullptr;
    QLabel *labPOS_HOR = nullptr;
    QLabel *txtPOS_HOR = nullptr;
    QPushButton *cmdPOS_HOR_UP = nullptr;
    QPushButton *cmdPOS_HOR_DN = nullptr;
    QPushButton *cmdPROBE = nullptr;
    QLabel *txtOUTPUT = nullptr;
    QPushButton *cmdOK = nullptr;
    QTimer *Timer_autorepeat = nullptr;

    // Editor state
    bool Busy = false;
    int CurEntry = 0;
    PIPUserLayout::Entry Layout; ///< Active, PosX, PosY, SizeW, SizeH, Descr of the line edited
    int TargetOutput = 0;
    int RepeatMode = 0;
    int DragMode = 0; ///< 0 none, 1 move, 2 width, 3 height
    int GrabX = 0;
    int GrabY = 0;
    int StartWidth = 0;
    int StartHeight = 0;

    // Event handlers (public so that a test can drive them as the user and the timer do)
    void lstPIPUserModes_Click();
    void selACTIVE_Click();
    void selNOTACTIVE_Click();
    void txtDESCR_Change();
    void StartAutoRepeat(int mode);
    void Timer_autorepeat_Timer();
    void cmdSIZE_Click(int Index);
    /// Mouse events of the Preview; x, y in twips from its top-left corner.
    void Preview_MouseDown(int x, int y);
    void Preview_MouseMove(Qt::MouseButtons Buttons, int x, int y);
    void Preview_MouseUp();
    void cmdPROBE_Click();
    void cmdUNDO_Click();
    void cmdOK_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void createControls();
    void createValueRows();
    void createPreview();
    void connectSignals();

    void ClampRect();
    void ShowValues();
    void ShowActive();
    void UpdateListItem();
    void DrawPreview();
    void afterChange();
};
