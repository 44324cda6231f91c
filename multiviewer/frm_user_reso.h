#pragma once
// frmUSERRESO: the user output resolution, the width and height the device uses when an output's
// resolution is "USER".  The boxes edit gUserResH and gUserResV; Load sends them to the device,
// Load and apply also switches the output to them and leaves gDialogResult 1 for the settings
// dialog.  Every value is brought into 480..4096 before it is stored or sent.
// User-interface thread only.
#include "platform/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmUSERRESO : public Forms::Form {
    Q_OBJECT
  public:
    static constexpr int kMinPixels = 480;
    static constexpr int kMaxPixels = 4096;

    explicit frmUSERRESO(QWidget *owner = nullptr);

    QLabel *labH = nullptr;
    QLineEdit *txtH = nullptr;
    QLabel *labV = nullptr;
    QLineEdit *txtV = nullptr;
    QPushButton *cmdDEFAULTS = nullptr;
    QPushButton *cmdLOAD = nullptr;
    QPushButton *cmdAPPLY = nullptr;
    QPushButton *cmdOK = nullptr;

    /// A box's text as a number of pixels: its leading number rounded (a half to the even
    /// neighbour), 0 without one, clamped to 480..4096.
    static int Pixels(const QString &text);

    void txtH_Validate();
    void txtV_Validate();
    void cmdDEFAULTS_Click();
    void cmdLOAD_Click();
    void cmdAPPLY_Click();
    void cmdOK_Click() { Unload(); }

  protected:
    void Form_Load() override;
};
