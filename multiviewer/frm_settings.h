#pragma once
// frmSETTINGS: the multiviewer's modal settings dialog.
//
// Left half, the installer's page: interface language, device model (description and picture),
// the link to the device (type, serial port and baud rate, or IP address and port, keep-alive) and
// the end user's rights.  Right half: the device's own parameters for one input and one output at
// a time, read back by the dialog's 100 ms poll timer (a SettingsReadBack fed by Timer_POLL) and
// changed with the Apply buttons; the user's names of inputs and outputs; the buttons that open
// the dialogs of the other device settings.
//
// Every change goes into the user-settings globals the moment the control changes; closing writes
// nothing more.  A model selection rebuilds the whole window (frm_settings_build.cpp).  Source
// files by concern: frm_settings_controls.cpp (design time), frm_settings.cpp (opening, model,
// link, rights, names), frm_settings_build.cpp (rebuild), frm_settings_params.cpp (parameter
// lists, read-back display, Apply), frm_settings_dialogs.cpp (the dialogs it opens).
// User-interface thread only.
#include "multiviewer/frm_settings_read_back.h"

#include "platform/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

class frmSETTINGS : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmSETTINGS(QWidget *owner = nullptr);
    ~frmSETTINGS() override;

    // --- Left half -----------------------------------------------------------------------------
    QLabel *labTONGUE = nullptr;
    QComboBox *lstTONGUE = nullptr;
    QPushButton *cmdAPPLY_TONGUE = nullptr;
    QLabel *labMODEL = nullptr;
    QComboBox *lstMODEL = nullptr;
    QLabel *labINFO = nullptr;
    QPlainTextEdit *txtINFO = nullptr;
    QLabel *imgINFO = nullptr;
    QLabel *labCOMM_TYPE = nullptr;
    QComboBox *lstCOMM_TYPE = nullptr;
    QCheckBox *chkKEEPALIVE = nullptr;
    QGroupBox *FrameCOM = nullptr;
    QLabel *labCOMPORT = nullptr;
    QComboBox *lstCOMPORT = nullptr;
    QLabel *labBAUD = nullptr;
    QComboBox *lstBAUD = nullptr;
    QPushButton *cmdCOMDEFAULTS = nullptr;
    QGroupBox *FrameIP = nullptr;
    QLabel *labIPADDR = nullptr;
    QLineEdit *txtIPADDR = nullptr;
    QLabel *labIPPORT = nullptr;
    QLineEdit *txtIPPORT = nullptr;
    QPushButton *cmdIPAPPLY = nullptr;
    QPushButton *cmdIPDEFAULTS = nullptr;
    QLabel *labCOM_INFO = nullptr;
    QLabel *labUSER = nullptr;
    QCheckBox *chkUSER_LAYOUTS = nullptr;
    QLabel *labUSER_SHOWL = nullptr;
    QComboBox *lstUSER_SHOWL = nullptr;
    QCheckBox *chkUSER_LOG = nullptr;
    QGroupBox *FramePRESETS = nullptr;
    QCheckBox *chkUSER_PRESETS = nullptr;
    QCheckBox *chkUSER_ALTERPRESETS = nullptr;
    QCheckBox *chkUSER_FNPRESETS = nullptr;
    QGroupBox *FrameKVM = nullptr;
    QCheckBox *chkUSER_KVM = nullptr;
    QComboBox *lstUSER_KVM = nullptr;

    // --- Right half: head, inputs, outputs -----------------------------------------------------
    QLabel *labSETUP = nullptr;
    QPushButton *cmdCOMMSETUP = nullptr;
    QPlainTextEdit *txtSTATE = nullptr;
    QLabel *labVERSION = nullptr;
    QPlainTextEdit *txtVERSION = nullptr;
    QGroupBox *FrameINPUTS = nullptr;
    QLabel *labINPUTS = nullptr;
    QComboBox *lstINPUTS = nullptr;
    QLabel *labINPUT = nullptr;
    QLineEdit *txtINPUT = nullptr;
    QGroupBox *FrameOUTPUTS = nullptr;
    QLabel *labOUTPUTS = nullptr;
    QComboBox *lstOUTPUTS = nullptr;
    QLabel *labOUTNAME = nullptr;
    QLineEdit *txtOUTNAME = nullptr;

    // --- Right half: parameter frames ----------------------------------------------------------
    QGroupBox *FrameIN_INFO = nullptr;
    QLabel *labIN_INFO = nullptr;
    QLabel *txtIN_INFO = nullptr;
    QGroupBox *FrameUSERRESO = nullptr;
    QLabel *labUSERRESO = nullptr;
    QPushButton *cmdUSERRESO = nullptr;
    QLabel *txtUSERRESO = nullptr;
    /// One parameter frame: label, value list, Apply button, the raw value under the list.
    struct ParamFrame {
        QGroupBox *frame = nullptr;
        QLabel *label = nullptr;
        QComboBox *list = nullptr;
        QPushButton *apply = nullptr;
        QLabel *value = nullptr;
    };
    ParamFrame FrameAUDIO_EMB, FrameRESOLUTION, FrameVKA, FrameHDCP, FrameROT, FrameITC, FrameAUTOSW, Frame4K,
        FrameHDBT, FrameRS232;
    QComboBox *lstAUDIO_EMB = nullptr;
    QComboBox *lstRESOLUTION = nullptr;
    QComboBox *lstVKA = nullptr;
    QComboBox *lstHDCP = nullptr;
    QComboBox *lstROT = nullptr;
    QComboBox *lstITC = nullptr;
    QComboBox *lstAUTOSW = nullptr;
    QComboBox *lst4K = nullptr;
    QComboBox *lstHDBT = nullptr;
    QComboBox *lstRS232 = nullptr;

    // --- Buttons and timer ---------------------------------------------------------------------
    QPushButton *cmdEDID = nullptr;
    QPushButton *cmdPIP = nullptr;
    QPushButton *cmdVW = nullptr;
    QPushButton *cmdKVMSETUP = nullptr;
    QPushButton *cmdDONE = nullptr;
    QTimer *Timer_POLL = nullptr;

    /// The read-back: ReadStep, ReadCountdown, DevicePrepared, InputPrefix, OutputPrefix,
    /// ShownVersion, VersionQueries.
    SettingsReadBack ReadBack;

    // --- Procedures ----------------------------------------------------------------------------
    void ShowLinkSettings();
    /// Places a frame or button at the running top when visible, and moves the top below it.
    static void PlaceFrame(QWidget *control, int &top, int visible);
    void StartReadBack(int pause);
    QString InputCommandHead() const;
    QString OutputCommandHead() const;
    void ShowUserResolution();
    /// The parameter frame of a read value.
    ParamFrame &Frame(SettingsParam param);

    // --- Event handlers ------------------------------------------------------------------------
    void lstTONGUE_Click();
    void cmdAPPLY_TONGUE_Click() { Unload(); }
    void lstMODEL_Click();
    void lstCOMM_TYPE_Click();
    void lstCOMPORT_Click();
    void lstBAUD_Click();
    void cmdCOMDEFAULTS_Click();
    void cmdIPAPPLY_Click();
    void cmdIPDEFAULTS_Click();
    void chkKEEPALIVE_Click();
    void chkUSER_LAYOUTS_Click();
    void lstUSER_SHOWL_Click();
    void chkUSER_LOG_Click();
    void chkUSER_PRESETS_Click();
    void chkUSER_ALTERPRESETS_Click();
    void chkUSER_FNPRESETS_Click();
    void chkUSER_KVM_Click();
    void lstUSER_KVM_Click();
    void lstINPUTS_Click();
    void txtINPUT_Change();
    void lstOUTPUTS_Click();
    void txtOUTNAME_Change();
    void cmdUSERRESO_Click();
    void cmdCOMMSETUP_Click() { ShowCommSetupDialog(); }
    void cmdEDID_Click() { ShowUserEdidDialog(); }
    void cmdKVMSETUP_Click() { ShowKvmSetupDialog(); }
    void cmdPIP_Click();
    void cmdVW_Click();
    void cmdDONE_Click() { Unload(); }
    void Timer_POLL_Timer();
    /// An Apply button: sends the list's value and reads everything back after a second.
    void ApplyParam(SettingsParam param);

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

    // The dialogs the settings open; each returns once the dialog has closed
    // (frm_settings_dialogs.cpp).
    virtual void ShowCommSetupDialog();
    virtual void ShowUserEdidDialog();
    virtual void ShowKvmSetupDialog();
    virtual void ShowPipSetupDialog();
    virtual void ShowVideoWallDialog();
    virtual void ShowUserResolutionDialog();

  private:
    class ReadView;

    /// Width of the big buttons at the bottom of the right column (twips).
    static constexpr int kBigButtonWidth = 2160;

    // Design time (frm_settings_controls.cpp)
    void createControls();
    void createLanguageAndModel();
    void createLinkSection();
    void createUserRights();
    void createRightHead();
    void createPortFrames();
    void createParamFrames();
    ParamFrame createParamFrame(const char *frame, const char *name, const char *caption, const char *tip);
    void createButtons();
    void connectSignals();
    void connectLeftHalf();
    void connectRightHalf();

    // Rebuild for the selected model (frm_settings_build.cpp)
    void RebuildForModel();
    void showModelInfo();
    void showUserRights();
    void placeLeftColumn(int &leftTop);
    void placeRightHead();
    void fillInputList();
    void fillOutputList();
    void placeRightColumn(int &rightTop);
    void resetLinkToModelDefaults();
    void fillBaudList();

    // Parameter lists (frm_settings_params.cpp)
    void fillParamLists();
    void fillResolutionList();
    void fillRotationList();
    void setParamControlsEnabled(bool enabled);

    std::unique_ptr<SettingsReadView> m_readView;
};
