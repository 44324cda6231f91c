#pragma once
// The Switch page's drop-down lists: a list that tells its page when it is about to drop down
// (CBN_DROPDOWN), so that the serial-port list is read afresh each time.
#include <QComboBox>

#include <functional>

class DropDownList : public QComboBox {
  public:
    using QComboBox::QComboBox;

    std::function<void()> aboutToDropDown;

    void showPopup() override {
        if (aboutToDropDown)
            aboutToDropDown();
        QComboBox::showPopup();
    }
};
