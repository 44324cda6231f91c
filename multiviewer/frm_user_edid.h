#pragma once
// frmUSEREDID: the EDID manager.  It reads the EDID mode the device uses for an input (or for the
// device as a whole) and sets another mode from the model's list; on models with user EDIDs it
// also takes an EDID image from a file or from the display on one of the device's outputs, shows
// it as a hexadecimal dump with a short summary, uploads it as the user EDID and saves it to a
// file.  The image is basEDID's and outlives the dialog.
//
// The model's user-EDID level decides what the dialog offers: 3 an input list (the mode commands
// and the upload name the selected input) and the read from an output; above 1 the mode commands
// carry an input number (0 without an input list); 0 or less no user-EDID frame at all.
//
// The 200 ms timer runs the read state machine: steps 1..2 read the EDID mode (30 ticks), 20..21
// a display's EDID (100 ticks; unanswered, the dump says the read failed), 1000..1010 the
// no-answer phase that ends in a new mode read.  The upload waits up to 10 s for the device's "OK",
// processing events; meanwhile the dialog's actions are disabled, and closing the dialog ends the
// wait.  User-interface thread only.
#include "platform/form.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class frmUSEREDID : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmUSEREDID(QWidget *owner = nullptr);

    /// Shows the dialog modally over the owner and returns when it has been closed; gDialogResult
    /// is 1 when the device confirmed an upload.
    static void ShowDialog(QWidget *owner);

    QPlainTextEdit *txtFILE = nullptr;
    QLabel *txtSTATE = nullptr;
    QLabel *labINPUT = nullptr;
    QComboBox *lstINPUT = nullptr;
    QLabel *labEDID = nullptr;
    QComboBox *lstEDID = nullptr;
    QLineEdit *txtEDID = nullptr;
    QPushButton *cmdEDID = nullptr;
    QPushButton *cmdOK = nullptr;
    QGroupBox *FrameUSEREDID = nullptr;
    QPlainTextEdit *txtBODY = nullptr;
    QPushButton *cmdREAD = nullptr;
    QPushButton *cmdLOAD = nullptr;
    QPushButton *cmdSAVE = nullptr;
    QPushButton *cmdAPPLY = nullptr;
    QLabel *labEDID_INFO = nullptr;
    QTimer *Timer_POLL = nullptr;

    QString EDIDFilePath; ///< path chosen in the last file dialog
    /// The read steps of a display's EDID: its request, and the wait for the reply.
    static constexpr qint32 kDisplayEDIDRequest = 20;
    static constexpr qint32 kDisplayEDIDAwait = 21;

    qint32 ReadStep = 0;      ///< see the header comment
    qint32 ReadCountdown = 0; ///< ticks left for the awaited reply
    qint32 ReadOutput = 0;    ///< output whose display EDID is read
    /// Ticks the read-back waits after a mode change, so that the device has taken the new mode.
    qint32 SettleTicks = 0;
    /// True while an upload waits for its confirmation.
    bool Uploading = false;

    void Timer_POLL_Timer();
    void lstINPUT_Click();
    void cmdEDID_Click();
    void cmdLOAD_Click();
    void cmdSAVE_Click();
    void cmdAPPLY_Click();
    void cmdREAD_Click();
    void cmdOK_Click();

    void RestartRead(bool wait);
    void ShowEDID();
    static QString InfoLine(const QString &label, const QString &value);
    /// The file dialog of loading and saving: the path, or "" on Cancel.
    QString ChooseFile(const QString &title, const QString &filter, bool forSaving);

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

  private:
    void createControls();
    void createUserEDIDFrame();
    void connectSignals();
    qint32 level() const;
    QString inputPart() const;
    void placeRows(bool inputs, bool userEDID);
    void fillInputs();
    void fillModes();
    void showMode();
    void takeDisplayEDID();
    QString uploadLine() const;
    bool awaitUploadConfirmation();
    void disableActions();
    void restoreActions();

    int m_designHeight = 0;               // client height in twips with the user-EDID frame
    bool m_filling = false;               // the dialog fills its lists: their Click is not the user's
    bool m_closing = false;               // closed while an upload waits: the wait ends
    QList<QWidget *> m_disabledForUpload; // the actions the upload's wait disabled
};
