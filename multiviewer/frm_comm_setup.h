#pragma once
// frmCOMMSETUP: the device's own link settings (its serial baud rate and its network address,
// port, mask and gateway), read from the device over the current link, edited and sent back.
// The program's own link settings stay as they are: the warning tells the user to adjust them on
// the settings dialog afterwards.
//
// At opening the dialog asks "GET BAUDRATE" and "GET NETWORK-INFO"; its 100 ms timer waits for
// the network reply (50 ticks before it says that the device does not answer) and then shows
// both replies once.  Apply sends "SET NETWORK-INFO address port mask gateway" or "SET BAUDRATE
// rate" without waiting for an answer.  User-interface thread only.
#include "platform/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class frmCOMMSETUP : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmCOMMSETUP(QWidget *owner = nullptr);

    /// Shows the dialog modally over the owner and returns when it has been closed.
    static void ShowDialog(QWidget *owner);

    QLabel *labINFO = nullptr;
    QPushButton *cmdIPDEFAULTS = nullptr;
    QLabel *labIPADDR = nullptr;
    QLineEdit *txtIPADDR = nullptr;
    QLabel *labIPMASK = nullptr;
    QLineEdit *txtIPMASK = nullptr;
    QLabel *labIPGATE = nullptr;
    QLineEdit *txtIPGATE = nullptr;
    QLabel *labIPPORT = nullptr;
    QLineEdit *txtIPPORT = nullptr;
    QPushButton *cmdIPAPPLY = nullptr;
    QLabel *labBAUD = nullptr;
    QComboBox *lstBAUD = nullptr;
    QLabel *labCOMOK = nullptr;
    QPushButton *cmdCOMAPPLY = nullptr;
    QLabel *labWARNING = nullptr;
    QPushButton *cmdOK = nullptr;
    QTimer *TimerPOLL = nullptr;

    qint32 ReadCountdown = 0; ///< ticks left before the no-answer message
    qint32 NetShown = 0;      ///< 1 once the device's settings are shown

    void TimerPOLL_Timer();
    void cmdIPAPPLY_Click();
    void cmdCOMAPPLY_Click();
    void cmdIPDEFAULTS_Click();
    void cmdOK_Click();

  protected:
    void Form_Load() override;
    void showEvent(QShowEvent *event) override;

  private:
    bool m_asked = false; // the device has been asked for its settings since the form was loaded
    void createControls();
    void createNetworkControls();
    void createBaudControls();
    void connectSignals();
    void fillBaudList();
    void showDeviceSettings();
    void showInfo(const QString &text, const QColor &background);
};
