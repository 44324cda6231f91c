#pragma once
// frmKVMSETUP: three device parameters of the KVM, each a row of a list, a read-only text with
// the value the device reported, and an Apply button: the frame the device draws around the
// window that has keyboard and mouse ("KVM-BORDER"), the frame's colour ("KVM-BORDER-COLOR"), and
// USB carried over the HDBaseT output ("USB-HDBT").  The frame rows are read only on models with
// KVM level 2 or more, the USB row only on models that carry KVM to HDBaseT.
//
// The 100 ms timer reads the three parameters with the poll steps of basPOLLTIMER, 30 ticks per
// request, and starts again after a no-answer phase of 11 ticks.  Apply sends "SET " parameter
// and the hidden device word of the selected item, exactly as the device spells it.
// User-interface thread only.
#include "platform/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class frmKVMSETUP : public Forms::Form {
    Q_OBJECT
  public:
    explicit frmKVMSETUP(QWidget *owner = nullptr);

    /// Shows the dialog modally over the owner and returns when it has been closed.
    static void ShowDialog(QWidget *owner);

    QLabel *labINFO = nullptr;
    QPushButton *cmdIPDEFAULTS = nullptr;
    QLabel *labKVMBORDER = nullptr;
    QComboBox *lstKVMBORDER = nullptr;
    QLineEdit *txtKVMBORDER = nullptr;
    QPushButton *cmdKVMBORDER = nullptr;
    QLabel *labKVMBORDER_COLOR = nullptr;
    QComboBox *lstKVMBORDER_COLOR = nullptr;
    QLineEdit *txtKVMBORDER_COLOR = nullptr;
    QPushButton *cmdKVMBORDER_COLOR = nullptr;
    QLabel *labUSB_HDBT = nullptr;
    QComboBox *lstUSB_HDBT = nullptr;
    QLineEdit *txtUSB_HDBT = nullptr;
    QPushButton *cmdUSB_HDBT = nullptr;
    QPushButton *cmdOK = nullptr;
    QTimer *TimerPOLL = nullptr;

    qint32 ReadStep = 0;      ///< 0 idle, 1..4 the read sequence, 1000..1010 no answer
    qint32 ReadCountdown = 0; ///< ticks left for the awaited reply

    void TimerPOLL_Timer();
    void cmdKVMBORDER_Click();
    void cmdKVMBORDER_COLOR_Click();
    void cmdUSB_HDBT_Click();
    void cmdIPDEFAULTS_Click();
    void cmdOK_Click();

  protected:
    void Form_Load() override;

  private:
    struct Row {
        QLabel *&label;
        QComboBox *&list;
        QLineEdit *&text;
        QPushButton *&apply;
    };
    void createControls();
    void createRow(const Row &row, const QString &suffix, const QString &caption, int top);
    void connectSignals();
    void fillLists();
    void requestBorder();
    void requestBorderColor();
    void requestUSB();
    void applyRow(const QString &parameter, const QComboBox &list);
};
