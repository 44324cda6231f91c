#pragma once
// frmVARIANT: the modal chooser of a layout variant for one of the main window's layout slots.
// It lists, one grid row each, the layouts the current model can show (table index, small
// picture, name in the current language), and hands the choice back through the globals:
//
//     WindowState::g().gDialogIndex = layout to pre-select (0: none);
//     IniFilesAPI::state().gIniValue = id of the slot's default layout ("D" button);
//     frmVARIANT chooser(owner);  chooser.ShowModal();
//     gDialogResult: 0 cancelled, 1 selected, 2 selected and to be applied; gDialogIndex: chosen.
//
// The wheel scrolls the grid one row per notch (basWHEELHOOK).  User-interface thread only.
#include "platform/form.h"

class QLabel;
class QPushButton;

namespace Forms {
class Grid;
}

class frmVARIANT : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmVARIANT(QWidget *owner = nullptr);

    Forms::Grid *gridLAYOUTS = nullptr;
    QPushButton *cmdSELECT_APPLY = nullptr;
    QPushButton *cmdSELECT = nullptr;
    QLabel *txtSELECTED = nullptr;
    QPushButton *cmdDEFAULT = nullptr;
    QPushButton *cmdCANCEL = nullptr;

    /// Moves the grid's cursor to the row of layout n and scrolls it into view.
    void SelectLayout(int n);
    void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos) override;

    void gridLAYOUTS_Click();
    void gridLAYOUTS_DblClick();
    void cmdSELECT_Click();
    void cmdSELECT_APPLY_Click();
    void cmdCANCEL_Click();
    void cmdDEFAULT_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

  private:
    void createControls();
    void connectSignals();
    void fillGrid();
    void closeWith(int result);

    bool Busy = false; ///< set while the list is filled and a layout pre-selected
};
