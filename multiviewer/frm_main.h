#pragma once
// frmMAIN: the multiviewer program's main window.  Its Load event is the program's start-up: it
// reads the command line, the models, the user settings and the layouts, loads the language and
// builds the window for the selected model; its Unload writes the user settings.
//
// The window is one fixed form whose panels are shown, hidden, widened and placed side by side for
// the selected model and the user's rights (frm_main_build.cpp):
//   FrameOUTS      output column: one picture button per output or per video wall
//   FrameWIN       window area: the layout drawn as up to four windows with their inputs, the
//                  window buttons F1..F4, freeze, and the preview of a video wall
//   FrameSRC       input buttons
//   FrameAUDIO, FrameAUDIOMIC, FrameAUDIOVOL, FrameKVM   audio, microphones, volume, KVM
//   FrameLAYOUT    four layout slots (Q, W, E, R) with the variant chooser under W, E and R
//   FrameTEST      test patterns (setup mode)
//   FramePRESETS   preset recall
//   FrameSETTINGS  settings and About buttons, the first-use warning
//   FrameCOMM      link light and text; labX, the traffic line, at the bottom
//
// The 50 ms poll timer feeds a MainPollMachine (frm_main_poll.cpp): the device's reported layout is
// drawn, the link kept alive, the current output read back.  Everything runs on the user-interface
// thread.  Source files by concern: frm_main_controls.cpp (design time), frm_main.cpp (start-up,
// shut-down, settings button), frm_main_build.cpp, frm_main_layouts.cpp, frm_main_windows.cpp,
// frm_main_presets.cpp, frm_main_poll.cpp, frm_main_link.cpp, frm_main_language.cpp,
// frm_main_dialogs.cpp, frm_main_keys.cpp (keys, About, language template, developer buttons),
// frm_main_routing.cpp, frm_main_audio.cpp, frm_main_microphones.cpp.
#include "multiviewer/main_poll_machine.h"
#include "multiviewer/main_window_geometry.h"

#include "platform/form.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <array>
#include <memory>

namespace Forms {
class PictureBox;
}

class frmMAIN : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmMAIN(QWidget *owner = nullptr);
    ~frmMAIN() override;

    /// The command line the Load event reads (default: the process's arguments).
    QStringList Arguments;

    // --- Output column -------------------------------------------------------------------------
    QGroupBox *FrameOUTS = nullptr;
    Forms::ControlArray<QPushButton> cmdOUT{QStringLiteral("cmdOUT")};
    Forms::ControlArray<QLabel> labOUT{QStringLiteral("labOUT")};
    QFrame *red_box_output = nullptr;

    // --- Window area ---------------------------------------------------------------------------
    QGroupBox *FrameWIN = nullptr;
    QLabel *labWIN_HEAD = nullptr;
    QLabel *labWIN_FULLSCREEN = nullptr;
    QLabel *labWIN_VW = nullptr;
    QLabel *labWIN_SELECTOUT = nullptr;
    Forms::ControlArray<QPushButton> cmdWIN{QStringLiteral("cmdWIN")};
    QFrame *boxBACK = nullptr;
    Forms::ControlArray<QLabel> boxWIN{QStringLiteral("boxWIN"), Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> imgNUM{QStringLiteral("imgNUM"), Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> labNUM{QStringLiteral("labNUM")};
    Forms::ControlArray<QLabel> imgCELL{QStringLiteral("imgCELL"), Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> labCELL{QStringLiteral("labCELL")};
    Forms::ControlArray<QLabel> imgSTOP{QStringLiteral("imgSTOP"), Forms::ControlKind::Image};
    QFrame *red_box = nullptr;
    QPushButton *cmdFREEZE = nullptr;
    QCheckBox *chkFREEZE_ALL = nullptr;

    // --- Inputs --------------------------------------------------------------------------------
    QGroupBox *FrameSRC = nullptr;
    QLabel *labSRC_HEAD = nullptr;
    Forms::ControlArray<QPushButton> cmdSRC{QStringLiteral("cmdSRC")};
    Forms::ControlArray<QLabel> labSRC{QStringLiteral("labSRC")};
    QFrame *red_box_input = nullptr;

    // --- Audio, microphones, volume, KVM -------------------------------------------------------
    QGroupBox *FrameAUDIO = nullptr;
    Forms::ControlArray<QPushButton> cmdSRC_AUDIO{QStringLiteral("cmdSRC_AUDIO")};
    QComboBox *lstLIN = nullptr;
    QPushButton *cmdMAIN_MUTE = nullptr;
    QGroupBox *FrameAUDIOMIC = nullptr;
    QComboBox *lstMIC = nullptr;
    QLabel *labMIC = nullptr;
    QRadioButton *selMIC_ON = nullptr;
    QRadioButton *selMIC_OFF = nullptr;
    QFrame *MIC_Scale = nullptr;
    QLabel *MIC_Tick = nullptr;
    QLabel *txtMIC_GAIN = nullptr;
    QLabel *labDUCKING = nullptr;
    QComboBox *lstDUCKING = nullptr;
    QGroupBox *FrameAUDIOVOL = nullptr;
    QPushButton *cmdAUDIO_PLUS = nullptr;
    QPushButton *cmdAUDIO_MINUS = nullptr;
    QPushButton *cmdAUDIO_MUTE = nullptr;
    QLabel *MAIN_Tick = nullptr;
    QGroupBox *FrameKVM = nullptr;
    Forms::ControlArray<QPushButton> cmdSRC_KVM{QStringLiteral("cmdSRC_KVM")};
    QLabel *labKVM_AUTO = nullptr;
    QRadioButton *selKVM_AUTO_ON = nullptr;
    QRadioButton *selKVM_AUTO_OFF = nullptr;

    // --- Layout slots, test patterns, presets --------------------------------------------------
    QGroupBox *FrameLAYOUT = nullptr;
    Forms::ControlArray<QPushButton> cmdLAYOUT{QStringLiteral("cmdLAYOUT")};
    Forms::ControlArray<QLabel> imgLAYOUT{QStringLiteral("imgLAYOUT"), Forms::ControlKind::Image};
    Forms::ControlArray<QLineEdit> txtDESCR{QStringLiteral("txtDESCR")};
    Forms::ControlArray<QPushButton> cmdVARIANT{QStringLiteral("cmdVARIANT")};
    QGroupBox *FrameTEST = nullptr;
    QRadioButton *selNORMAL = nullptr;
    QRadioButton *selTEST = nullptr;
    QComboBox *lstTESTTYPE = nullptr;
    QComboBox *lstTESTRES = nullptr;
    QGroupBox *FramePRESETS = nullptr;
    QLabel *labPRESETS = nullptr;
    QComboBox *lstPRESETS = nullptr;
    QPushButton *cmdPRESETS = nullptr;

    // --- Settings, link, traffic line ----------------------------------------------------------
    QGroupBox *FrameSETTINGS = nullptr;
    QLabel *labWARN1 = nullptr;
    QPushButton *cmdSETTINGS = nullptr;
    QPushButton *cmdABOUT = nullptr;
    QGroupBox *FrameCOMM = nullptr;
    Forms::PictureBox *pictCOMM = nullptr;
    QLabel *txtCOMM = nullptr;
    QLineEdit *labX = nullptr;

    // --- Developer buttons (outside the visible area) ------------------------------------------
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *cmdTONGUE = nullptr;

    // --- Invisible controls: colour carriers, measures, pictures -------------------------------
    QPushButton *cmdS = nullptr;
    QPushButton *cmdA = nullptr;
    QFrame *mark1 = nullptr;
    QFrame *mark2 = nullptr;
    QFrame *mark1_A = nullptr;
    QFrame *mark2_A = nullptr;
    QFrame *zazor = nullptr;
    QFrame *mark3 = nullptr;
    QFrame *mark4 = nullptr;
    QLabel *imgMODE_MATRIX = nullptr;
    QLabel *imgMODE_WALL = nullptr;
    Forms::ControlArray<QLabel> imgACTIVE{QStringLiteral("imgACTIVE"), Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> imgACTIVE90{QStringLiteral("imgACTIVE90"), Forms::ControlKind::Image};
    Forms::ControlArray<QLabel> imgACTIVE180{QStringLiteral("imgACTIVE180"), Forms::ControlKind::Image};
    Forms::PictureBox *picLEDGreenBase = nullptr;
    Forms::PictureBox *picLEDGrayBase = nullptr;
    Forms::PictureBox *picLEDRedBase = nullptr;
    Forms::PictureBox *picLEDBlueBase = nullptr;
    QLabel *imgMUTED = nullptr;
    QLabel *imgUNMUTED = nullptr;
    QLabel *imgTICK_GREEN = nullptr;
    QLabel *imgTICK_GRAY = nullptr;
    QLabel *imgTICKUP_GRAY = nullptr;

    // --- Input menu and timers -----------------------------------------------------------------
    QMenu *mnuINSWITCH = nullptr;
    QAction *mnuINSW = nullptr;
    Forms::ControlArray<QAction> mnuIN{QStringLiteral("mnuIN")};
    QTimer *Timer_POLL = nullptr;
    QTimer *Timer_BLINK = nullptr;

    // --- Form state ----------------------------------------------------------------------------
    QColor NormalColor;
    QColor SelectedColor;
    QColor FlashColor;
    int FillingControls = 0; ///< -1 while the window sets its own controls
    int AudioMuted = 0;
    int MainAudioOn = 1;
    int InitialLayoutWidth = 0;
    int InputColumnPitch = 0;             ///< a column of input buttons with their names, as designed (twips)
    int InputLabelWidth = 0;              ///< a name's width as designed (twips)
    std::array<int, 9> OutputOfButton{};  ///< output behind cmdOUT(k); 0 = none
    std::array<int, 4> SlotLayout{};      ///< layout index each slot shows; 0 = none
    std::array<QString, 4> SlotDefaultId; ///< default layout id of each slot
    std::array<int, 5> FreezeState{};     ///< windows 1..4: 0 off, -1 on, as last sent
    // Poll caches: what the window last showed (-111: nothing yet).
    int ShownInput = -111;
    int ShownMicGain = -111;
    int ShownMicOn = -111;
    QString ShownDucking;
    int ShownKVMAuto = -111;
    MainPollMachine Poll; ///< PollStep, PollCountdown, keep-alive round, WallInfoRead, RotationsRead

    // --- Procedures ----------------------------------------------------------------------------
    void ResetPollCache();
    void tellUnreadSettings();
    void LoadLanguage();
    void RebuildForModel();
    void FillOutputButtons(int plain);
    void SelectOutput(int n);
    void FillLayoutSlots();
    void ShowLayoutSlot(int layoutIndex, QLabel *picture, int slot);
    void ApplyLayout(int layoutIndex, int noSend);
    void ShowWindowSources();
    void ShowSwapHint();
    void PopupInputMenu();
    void ToggleFreeze() { cmdFREEZE_Click(); }
    /// Lists the presets, showing preset `shown`, or when 0 the one shown before, if listed.
    void FillPresetList(int shown = 0);
    void RecallPresetByNumber(int n);
    void ShowMicState();
    /// Sends through the device link (IO.SendCommandList); quiet: no echo on the traffic line.
    void SendCommandList(const QString &text, int quiet = 0);

    // --- Event handlers ------------------------------------------------------------------------
    void cmdSETTINGS_Click();
    void Timer_POLL_Timer();
    void Timer_BLINK_Timer();
    void cmdLAYOUT_Click(int Index);
    void imgLAYOUT_Click(int Index) { cmdLAYOUT_Click(Index); }
    void txtDESCR_Change(int Index);
    void cmdVARIANT_Click(int Index);
    void boxWIN_Click(int Index);
    void cmdWIN_Click(int Index) { boxWIN_Click(Index); }
    void boxWIN_MouseDown(int Index, Qt::MouseButton Button);
    void cmdFREEZE_Click();
    void imgSTOP_Click(int Index);
    void lstPRESETS_Click();
    void cmdPRESETS_Click();
    void cmdOUT_MouseDown(int Index, Qt::MouseButton Button);
    void labOUT_MouseDown(int Index, Qt::MouseButton Button) { cmdOUT_MouseDown(Index, Button); }
    void cmdOUT_Click(int Index) { cmdOUT_MouseDown(Index, Qt::LeftButton); }

    // Keys, About, language template, developer buttons (frm_main_keys.cpp)
    void Form_KeyDown(int &KeyCode, int Shift);
    void cmdABOUT_Click();
    void cmdTONGUE_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    // Input routing and swap (frm_main_routing.cpp)
    void cmdSRC_Click(int Index);
    void mnuIN_Click(int Index);
    // Audio, KVM, test patterns (frm_main_audio.cpp)
    void cmdSRC_AUDIO_Click(int Index);
    void SendAudioSource(int output, int Index);
    void cmdAUDIO_PLUS_Click();
    void cmdAUDIO_MINUS_Click();
    void cmdAUDIO_MUTE_Click();
    void cmdMAIN_MUTE_Click();
    void lstLIN_Click();
    void cmdSRC_KVM_Click(int Index);
    void selKVM_AUTO_ON_Click();
    void selKVM_AUTO_OFF_Click();
    void selNORMAL_Click();
    void selTEST_Click();
    void selTEST_DblClick() { selTEST_Click(); }
    // Microphones (frm_main_microphones.cpp); Y in twips within the marker
    void lstMIC_Click();
    void selMIC_ON_Click();
    void selMIC_OFF_Click();
    void MIC_Tick_MouseMove(Qt::MouseButtons Button, int Y);
    void MIC_Tick_MouseUp(Qt::MouseButton Button);
    void txtMIC_GAIN_DblClick();
    void lstDUCKING_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The modal dialogs the window opens; each returns when the dialog has closed.
    virtual void ShowSettingsDialog();
    virtual void ShowVariantDialog();
    /// The preset last recalled in the dialog, or 0.
    virtual int ShowPresetDialog();
    virtual void ShowAboutDialog();
    virtual void ShowVideoWallDialog();
    /// Writes the language template of every form and ends the program.
    virtual void ExportLanguageTemplate();

  private:
    class PollPort;

    // Design time (frm_main_controls.cpp)
    void createControls();
    void createOutputColumn();
    void createWindowArea();
    void createInputPanel();
    void createAudioPanel();
    void createMicrophonePanel();
    void createVolumeAndKVMPanels();
    void createLayoutPanel();
    void createTestAndPresetPanels();
    void createBottomRows();
    void createInvisibleControls();
    void createMenuAndTimers();
    void connectSignals();
    void connectLayoutSignals();
    void connectLink();
    void connectPanelSignals();      // frm_main_keys.cpp
    void connectAudioSignals();      // frm_main_audio.cpp
    void connectMicrophoneSignals(); // frm_main_microphones.cpp
    void flash(QPushButton *button, const QColor &color);
    void swapWithWindow1(); // frm_main_routing.cpp
    void finishRouting(int Index);

    // Steps of the window's build (frm_main_build.cpp)
    void placePanels();
    void layOutInputButtons();
    void layOutAudioPanel();
    void fillMicrophonePanel();
    void selectDucking(const QString &value); // frm_main_microphones.cpp: none when not listed
    void askMicState(); // frm_main_microphones.cpp: the selected microphone's and the ducking
    void showKVMPanel(bool shown);
    void fillTestPatterns(bool shown);
    void showPresetsAndSlots();
    void addOutputButton(const MainWindowGeometry::OutputButton &face, int &b);

    // Steps of ApplyLayout (frm_main_layouts.cpp)
    void sendLayout(int layoutIndex);
    void clearWindowArea();
    void drawWindows(bool outputMode);
    void drawWallPreview();
    void showInputButtons(bool outputMode);
    void showFreezeControls(bool outputMode);
    bool wallMode() const;

    void readRecalledPreset(); // frm_main_presets.cpp

    // The inputs of the current output's windows (frm_main_windows.cpp)
    /// The input of window w (1..4) of the current output as the device reported it since the
    /// output's layout was last read anew (or the user routed it); 0 when not known.
    int knownWindowInput(int w) const;
    /// Reads the current output's layout and its windows' inputs from the device anew; until its
    /// report comes the badges, the input marks and the swap show no input.
    void readWindowsAnew();

    // Poll timer (frm_main_poll.cpp)
    void refreshPolledPanels();
    /// Tells the user that the device's layout report could not be read.
    void tellUnreadLayoutReport();
    void showFullScreenInput();

    // The device link (frm_main_link.cpp)
    enum class ReplySlot { Rotation, TVWallInfo, MatrixRoute };
    void setLinkState(int state);
    int &linkState();
    int &awaitingVersion();
    QString &replyMultiviewSync();
    QString &replySlot(ReplySlot slot);
    void CloseLink();
    void ShowLinkState();
    void showLamp();
    void SimInitTable();

    std::unique_ptr<PollPort> m_pollPort;
};
