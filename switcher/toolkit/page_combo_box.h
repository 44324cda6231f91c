#pragma once
// The combo box of the pages' control groups (window class "combobox"): its drop-down list is made
// only when it first drops down.  A page holds hundreds of these lists and most never drop down;
// making each list at once would cost the program's start-up most of its time.  Closed, it shows an
// entry too wide for it shortened with "…" (ElidingComboBox).
// User-interface thread only.
#include "switcher/toolkit/eliding_combo_box.h"

class PageComboBox : public ElidingComboBox {
    Q_OBJECT
  public:
    using ElidingComboBox::ElidingComboBox;

    /// The least width of the drop-down list, in pixels; applied when the list is made.
    void setListMinimumWidth(int width);
    void showPopup() override;

  private:
    int m_listMinimumWidth = -1;
};

/// The least width of a combo box's drop-down list: kept until the list drops down for a
/// PageComboBox, set on the list at once for any other combo box.
void SetListMinimumWidth(QComboBox *combo, int width);
