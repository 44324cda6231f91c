#pragma once
// The Advanced Switching page (window class "Advanced Switching"): every output gets a list of
// inputs, and the switching loop cycles the checked outputs through their lists, one step per
// period, until Stop or after one pass.  In advanced mode it also reads and sets the text of the
// device's front-panel display ("LCM Display", two lines of 20 characters).
//
// The lists live in the port records; the loop's thread never reads them: the page hands it a
// snapshot of the checked outputs whenever they change, and the loop's end comes back here.  The
// page stops and joins the loop before it goes, so a page rebuild never frees what the loop reads.
//
// User-interface thread only.
#include "matrix/switching_loop.h"

#include "switcher/network/found_device_list.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class MatrixApp;

class QTreeWidget;
class QTreeWidgetItem;
class SwitchingContext;

class AdvancedSwitchingPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        OutputList = 6500,
        InputList = 6501,
        UsageNote = 6502,
        MsLabel = 6503,
        Assign = 6504,
        AfterFeedback = 6505,
        Periodic = 6506,
        OneLoop = 6507,
        Start = 6508,
        Stop = 6509,
        SelectAll = 6510,
        Combined = 6511,
        WaitOthers = 6512,
        Period = 6513,
        LcmLine1 = 6514,
        LcmLine2 = 6515,
        LcmLabel = 6516,
        LcmDefault = 6517,
        LcmCustom = 6518,
        LcmRead = 6519,
        LcmSet = 6520,
    };
    /// Output list columns.
    enum Column { PortColumn = 0, NameColumn = 1, LoopColumn = 2 };
    static constexpr int kMaxNameLength = 258;
    static constexpr int kLcmLineLength = 20;
    static constexpr int kLcmRecordSize = 44;

    AdvancedSwitchingPage(MatrixApp &app, SwitchingContext &context, QWidget *parent);
    /// Stops the loop and waits for its thread.
    ~AdvancedSwitchingPage() override;
    /// Lets go of the hooks this page filled; the page may be deleted later.
    void Unplug() override;

    void ApplyAdvancedMode(bool advanced) override;
    void RefreshTexts() override;
    /// The page's buttons and check boxes (WM_COMMAND).
    void Command(int id, int parameter) override;

    QWidget *control(int id) const;
    QTreeWidget *inputList() const;
    QTreeWidget *outputList() const;
    /// The loop's worker (its thread starter can be replaced).
    SwitchingLoopWorker &loop();
    /// The in-place name editor while it is open.
    QLineEdit *nameEditor() const { return m_editor; }
    /// The port number (0-based) a row of a list shows.
    static int rowPort(const QTreeWidgetItem *item);

    /// ShowLoopList: both lists filled afresh, 6505 hidden, the controls idle.
    bool ShowLoopList();
    /// SetPortListName: column 1 of the record's row shows its display name.
    void SetPortListName(int recordIndex);
    /// FillLoopList: the output's list shown as the input list's selection.
    void FillLoopList(int output);
    /// EnableLoopControls.
    void EnableLoopControls(bool idle);
    /// ResetLoopDefaults: exactly one of the two radios stays checked; true: the periodic one.
    bool ResetLoopDefaults();
    /// ShowLcmControls.
    void ShowLcmControls(bool show);
    /// ShowLcmText: a 0x44 answer.
    void ShowLcmText(const QByteArray &data);
    /// DestroyLoopPopup: closes the name editor without saving.
    void DestroyLoopPopup();
    /// Opens the name editor over column 1 of a row.
    void OpenNameEditor(QTreeWidget *list, QTreeWidgetItem *item);

    /// The loop list text of an output row: "Input 1,3,4", or empty.
    static QString LoopListText(const std::vector<std::int32_t> &inputs);
    /// The 44-byte 0x44 record of "Set": flags and two lines of 20 code-page bytes, each with a zero.
    static QByteArray LcmRecord(bool useDefault, const QByteArray &line1, const QByteArray &line2);
    /// A display line as the device takes it: the text in the ANSI code page, cut and blank-padded to 20.
    static QByteArray LcmLine(const QString &text);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool m_unplugged = false;
    void buildControlGroups();
    void setupList(QTreeWidget *list, bool isInput);
    void fillList(QTreeWidget *list, bool isInput);
    void assignLoopInputs();
    void startLoop();
    void stopLoop();
    void loopEnded(LoopEnd end, quint64 run);
    void publishSnapshot();
    void sendLcmRecord();
    void sortList(QTreeWidget *list, DeviceListSortState &state, int column);
    void commitNameEditor();
    void showInfo(const QString &text);
    QTreeWidgetItem *outputRow(int output) const;
    bool checked(int id) const;
    void setEnabled(int id, bool enabled);

    MatrixApp &m_app;
    SwitchingContext &m_context;
    std::array<ControlGroup, 4> m_groups;
    SwitchingLoopWorker m_loop;
    quint64 m_loopRun = 0;
    DeviceListSortState m_inputSort;
    DeviceListSortState m_outputSort;
    // The in-place name editor.
    QPointer<QLineEdit> m_editor;
    bool m_editorOnInputs = false;
    int m_editorPort = -1;
};

/// Puts the Advanced Switching page into the program (its factory; the page plugs its reply hook and
/// the rename path from the other routing views while it exists).
void InstallAdvancedSwitchingPage(MatrixApp &app);
