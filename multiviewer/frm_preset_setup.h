#pragma once
// frmPRESETSETUP: the device's presets (scenes) with the user's flag and description of each
// (gPresetName, "flag,description"); recalls a preset in the device and stores the device's
// current state into one.  Edits go into gPresetName at once.  User-interface thread only.
#include "platform/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

class frmPRESETSETUP : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmPRESETSETUP(QWidget *owner = nullptr);

    QLabel *labPRESET = nullptr;
    QListWidget *lstPRESETS = nullptr;
    QPushButton *cmdLOAD = nullptr;
    QPushButton *cmdSAVE = nullptr;
    QRadioButton *selACTIVE = nullptr;
    QRadioButton *selNOTACTIVE = nullptr;
    QLabel *labDESCR = nullptr;
    QLineEdit *txtDESCR = nullptr;
    QPushButton *cmdOK = nullptr;

    /// Redraws row n - 1 from entry n of gPresetName: "+  " (active) or "-  ", n, ". ", the
    /// description.
    void ShowPresetRow(int n);

    void lstPRESETS_Click();
    void txtDESCR_Change() { storeEdit(); }
    void selACTIVE_Click() { storeEdit(); }
    void selNOTACTIVE_Click() { storeEdit(); }
    void cmdLOAD_Click();
    void cmdSAVE_Click();
    void cmdOK_Click() { Unload(); }

    /// The preset last recalled in the device since the dialog opened, or 0.
    int Recalled() const { return m_recalled; }

  protected:
    void Form_Load() override;

  private:
    /// The number of presets listed: the model's, at most the entries of gPresetName.
    static int presetCount();
    /// The preset of the selected row, or 0.
    int selectedPreset() const;
    void storeEdit();
    void sendScene(const char *command);
    void setOptions(bool active);

    bool m_filling = false;
    int m_recalled = 0;
};
