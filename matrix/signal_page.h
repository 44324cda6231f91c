#pragma once
// The Signal Settings page (window class "Signal Settings"): for every input and output of the
// switcher a row with its board type, the signal it sees and the format chosen for it, eight rows
// per block and page.  The rows follow the port tables through SignalRows, which the reply
// dispatcher calls after each answer and which draws on the page while it exists; the page, made when
// its tab first opens, draws what the rows hold.  The page reads ports, changes types and formats and
// a few per-port options through the command set; it never waits for an answer.
//
// User-interface thread only.
#include "matrix/signal_row_painters.h"

#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QWidget>

#include <array>
#include <vector>

class MatrixApp;
class PowerOnRead;
class QCheckBox;
class SignalRows;
class QComboBox;
class QLineEdit;

class SignalPage : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        InputTitle = 7000,
        OutputTitle = 7001,
        InputLabelHeader = 7002,
        AudioSelectHeader = 7013,
        InputMirrorHeader = 7014,
        InputBindHeader = 7015,
        OutputMirrorHeader = 7016,
        AudioMuteHeader = 7017,
        FreezeHeader = 7018,
        NPlusOneLabel = 7019,
        InputNoSignalLabel = 7020,
        OutputNoSignalLabel = 7021,
        NoSignalLabel = 7022,
        ReadAllInputs = 7023,
        ReadAllOutputs = 7024,
        AllInputsDvi = 7025,
        AllInputsVga = 7026,
        AllOutputsDvi = 7027,
        AllOutputsVga = 7028,
        AllInputOsdOn = 7029,
        AllOutputImport = 7030,
        SaveFactoryData = 7031,
        FactoryReset = 7032,
        PreviousInputPage = 7033,
        PreviousOutputPage = 7034,
        NextInputPage = 7035,
        NextOutputPage = 7036,
        AllOutputsToType = 7037,
        AllOutputsToFormat = 7038,
        InputBindOn = 7039,
        InputBindOff = 7040,
        ReportUpwardOn = 7041,
        ReportUpwardOff = 7042,
        IrOn = 7043,
        IrOff = 7044,
        NPlusOneBindOn = 7045,
        NPlusOneBindOff = 7046,
        BoardKindList = 7047,
        BoardNumberList = 7048,
        AllOutputsSideList = 7049,
        AllOutputsTypeList = 7050,
        AllOutputsFormatList = 7051,
        NPlusOneInputList = 7052,
        InputNoSignalList = 7053,
        OutputNoSignalList = 7054,
        NoSignalList = 7055,
        SpareList = 7056,
        SpareEdit = 7057,
        PowerOnWaitEdit = 7058,
        PowerOnWaitLabel = 7059,
        RowNumberBase = 7060,
        RowButtonBase = 7380,
        RowListBase = 8180,
        RowTextBase = 8980,
    };
    /// Rows per page of each block.
    static constexpr int kRows = 8;
    /// The dispatcher's reads after the first route report: inputs, then outputs.
    static constexpr int kDispatcherReadInputs = 5530;
    static constexpr int kDispatcherReadOutputs = 5531;
    /// The parameter of commands from the page's own controls.
    static constexpr int kFromControl = 1;

    SignalPage(MatrixApp &app, SignalRows &rows, PowerOnRead &powerOn, QWidget *parent);
    ~SignalPage() override;
    /// Lets go of the hooks this page filled; the page may be deleted later.
    void Unplug() override;

    void Command(int id, int parameter) override;
    void RefreshTexts() override;
    void ApplyAdvancedMode(bool advanced) override;

    void InitSignalPage(bool resetPages);
    void ShowSignalPageControls();
    void EnableInputFormatCombos(bool enabled);

    int inputPage() const;
    int outputPage() const;
    QWidget *control(int id) const;

    // The ids of a row's controls.
    static int InputTypeId(int row) { return RowListBase + row; }
    static int InputFormatId(int row) { return RowListBase + kRows + row; }
    static int OutputTypeId(int row) { return RowListBase + 2 * kRows + row; }
    static int OutputFormatId(int row) { return RowListBase + 3 * kRows + row; }
    static int InputEdidId(int row) { return RowListBase + 4 * kRows + row; }
    static int InputMirrorId(int row) { return RowListBase + 5 * kRows + row; }
    static int OutputMirrorId(int row) { return RowListBase + 6 * kRows + row; }
    static int InputReadId(int row) { return RowButtonBase + row; }
    static int OutputReadId(int row) { return RowButtonBase + kRows + row; }
    static int InputSelectId(int row) { return RowButtonBase + 2 * kRows + row; }
    static int OutputMuteId(int row) { return RowButtonBase + 3 * kRows + row; }
    static int OutputFreezeId(int row) { return RowButtonBase + 4 * kRows + row; }
    static int InputText1Id(int row) { return RowTextBase + row; }
    static int InputText2Id(int row) { return RowTextBase + kRows + row; }
    static int OutputText1Id(int row) { return RowTextBase + 2 * kRows + row; }
    static int OutputText2Id(int row) { return RowTextBase + 3 * kRows + row; }
    static int InputNumberId(int row) { return RowNumberBase + row; }
    static int OutputNumberId(int row) { return RowNumberBase + kRows + row; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    friend class SignalRows; // draws the rows on the page's controls
    bool m_unplugged = false;
    // signal_page_layout.cpp
    void BuildSignalControlGroups();
    void FillSignalRowLists();
    void FillAllOutputsTypeList(bool isInput, bool refillBoards);
    void FillAllOutputsFormatList(bool isInput);
    void hideNeverShown();

    // signal_page_actions.cpp
    void onRowCommand(int id);
    void onInputTypeChosen(int row, int index);
    void onOutputTypeChosen(int row, int index);
    void onInputFormatChosen(int row, int index);
    void onOutputFormatChosen(int row, int index);
    void onInputSelect(int row);
    void onOutputOption(int row, bool first);
    void setAllTypes(bool isInput, int value);
    void allOutputsToType();
    void allOutputsToFormat();
    void chooseBoardKind();
    void onPowerOnWaitEdited();
    void wallRefusal(int listId, int entry);
    void infoBox(const QString &text, const QString &caption);

    // signal_page.cpp
    void turnPage(int id);
    int portOf(int row, bool isInput) const;
    void showRow(int row, bool isInput, bool shown);
    void applyList(int id, const RowList &list);
    void setTexts(int text1Id, int text2Id, const RowTexts &texts);
    void blankRow(int row, bool isInput);
    QString text(const char *key, const char *english) const;
    void installHooks();
    QComboBox *combo(int id) const;
    QLineEdit *edit(int id) const;
    QCheckBox *check(int id) const;
    void show(int id, bool visible);

    MatrixApp &m_app;
    SignalRows &m_rows;
    PowerOnRead &m_powerOn;
    std::array<ControlGroup, 4> m_groups;
};
