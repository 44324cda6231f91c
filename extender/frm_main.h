#pragma once
// frmMAIN: the one window of the extender program.  A column of five page buttons at its left
// chooses which page fills the rest: status, settings, control, overheating and link.  Under the
// buttons sit the About picture, the link light and the link text.
//
// The window is the program's main loop.  Its poll timer (300 ms) sends one "GET " request per
// tick over the 30 rows of the parameter table (IO), refreshes the link light every fourth tick
// and copies the values received since the last tick into the controls, unless a user edit or an
// Apply holds the display for 50 ticks (15 s).  Each Apply button sends the "SET " line of its
// row; the control page's buttons send fixed commands.  The serial port's receive event is
// handled here and hands the characters to IO.
//
// Only the controls the program reads or writes after start-up are members; the others (labels
// with fixed texts, band labels) live in the controls collection only.  The code of the form is
// split by concern: frm_main.cpp (start-up, shut-down, left column, page switching, About),
// frm_main_poll.cpp (poll tick, display rules, Apply), frm_main_settings.cpp (value lists, edits
// of the setting controls), frm_main_language.cpp (language commands) and one
// frm_main_page_*.cpp per page (its controls; the control page also its fixed commands, the
// overheating page also the ordering rule of its temperatures).
//
// The status page is built with the window; the four pages not shown at start are built right
// after its first paint (BuildLaterPages), or earlier when something needs them first (a poll tick,
// a page button, a language): until then their members are null.  They come out exactly as if
// built with the window.
//
// The window connects to the serial port and the traffic box of the IO state that exists when it
// is created (IO::ResetState afterwards leaves it without them).  User-interface thread only.
#include "platform/form.h"

#include <QColor>
#include <QPushButton>

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class TrafficView;
class QScrollBar;
class frmABOUT;

namespace Forms {
class PictureBox;
}

/// A picture box that acts as a button (the About picture).
class ClickablePicture;

class frmMAIN : public Forms::Form {
    Q_OBJECT
  public:
    /// Ticks the display stays held after a user edit or an Apply.
    static constexpr qint32 kRefreshHoldTicks = 50;
    static constexpr int kPollIntervalMs = 300;

    static const QColor kWindowColour;
    static const QColor kBandColour;
    static const QColor kSelectedColour;

    explicit frmMAIN(QWidget *owner = nullptr);
    ~frmMAIN() override;

    /// Arguments to read in place of the program's command line (tests); set before Load.
    void setCommandLine(const QStringList &arguments) { m_commandLine = arguments; }

    // --- Form state -------------------------------------------------------------------------
    qint32 RefreshHold = 0;       ///< poll ticks during which nothing is copied into the controls
    bool UpdatingDisplay = false; ///< set while a poll tick copies received values
    qint32 PollTick = 0;          ///< 1..4: the link light is refreshed when it is 1
    qint32 MuteState = 0;         ///< the control page's local mute toggle, 0 or 1

    // --- Left column ------------------------------------------------------------------------
    QPushButton *cmdGO_STATUS = nullptr;
    QPushButton *cmdGO_SETTINGS = nullptr;
    QPushButton *cmdGO_CONTROL = nullptr;
    QPushButton *cmdGO_OVERHEATING = nullptr;
    QPushButton *cmgGO_COMM = nullptr;
    ClickablePicture *cmdABOUT = nullptr;
    Forms::PictureBox *pictCOMM = nullptr;
    QLabel *txtCOMM = nullptr;

    // --- Hidden holders ---------------------------------------------------------------------
    Forms::PictureBox *picLEDBlueBase = nullptr;
    Forms::PictureBox *picLEDOffBase = nullptr;
    Forms::PictureBox *picLEDGrayBase = nullptr;
    Forms::PictureBox *picLEDGreenBase = nullptr;
    Forms::PictureBox *picLEDRedBase = nullptr;
    Forms::PictureBox *picLEDYellowBase = nullptr;
    QLabel *imgMUTED = nullptr;
    QLabel *imgUNMUTED = nullptr;
    QPushButton *cmdTONGUE = nullptr; ///< exports the language template; its colour marks the page
    QTimer *Timer_POLL = nullptr;

    // --- Pages ------------------------------------------------------------------------------
    QFrame *page_STATUS = nullptr;
    QFrame *page_SETTINGS = nullptr;
    QFrame *page_CONTROL = nullptr;
    QFrame *page_OVERHEATING = nullptr;
    QFrame *page_COMM = nullptr;

    // Status page
    QLabel *txtTEMP_CURRENT_TX = nullptr;
    QLabel *txtTEMP_CURRENT_RX = nullptr;
    QLabel *txtPOWER_TX = nullptr;
    QLabel *txtPOWER_RX = nullptr;
    QLabel *txtPOWER_POC_TX = nullptr;
    QLabel *txtPOWER_POC_RX = nullptr;
    QLabel *txtQUALITY_TX = nullptr;
    QLabel *txtQUALITY_RX = nullptr;
    QLabel *txtCONNECTION_TX = nullptr;
    QLabel *txtCONNECTION_RX = nullptr;
    QLabel *txtLENGTH_TX = nullptr;
    QLabel *txtLENGTH_RX = nullptr;
    QLabel *txtSIGNAL_TX = nullptr;
    QLabel *txtSIGNAL_RX = nullptr;
    QLabel *txtSIGNAL_PARAMETERS = nullptr;
    QLabel *txtVERSION_TX = nullptr;
    QLabel *txtVERSION_RX = nullptr;
    TrafficView *labX = nullptr; ///< the traffic box
    QComboBox *lstTONGUE = nullptr;
    QPushButton *cmdAPPLY_TONGUE = nullptr;

    // Settings page
    QComboBox *lstEDID = nullptr;
    QPushButton *cmdEDID_READ = nullptr;
    QComboBox *lstHDCP_IN = nullptr;
    QComboBox *lstHDCP_OUT = nullptr;
    QComboBox *lst4K = nullptr;
    QComboBox *lstVKA = nullptr;
    QScrollBar *scrTEST = nullptr;
    QLabel *txtTEST = nullptr;
    QComboBox *lstTEST_TYPE = nullptr;
    QComboBox *lstTEST_RESOLUTION = nullptr;
    QComboBox *lstPOC_TX = nullptr;
    QComboBox *lstPOC_RX = nullptr;

    // Control page
    QComboBox *lstCEC_AUTOONOFF = nullptr;
    QScrollBar *scrCEC_AUTOONOFF_TIMEOUT = nullptr;
    QLabel *txtCEC_AUTOONOFF_TIMEOUT = nullptr;
    QPushButton *cmdCEC_ON = nullptr;
    QPushButton *cmdCEC_OFF = nullptr;
    QPushButton *cmdAUDIO_PLUS = nullptr;
    QPushButton *cmdAUDIO_MINUS = nullptr;
    QPushButton *cmdAUDIO_MUTE = nullptr;
    QPushButton *cmdHPD_TX = nullptr;
    QPushButton *cmdHPD_RX = nullptr;

    // Overheating page
    QComboBox *lstPROTECT_TX = nullptr;
    QScrollBar *scrPROTECT_WARN_TX = nullptr;
    QLabel *txtPROTECT_WARN_TX = nullptr;
    QScrollBar *scrPROTECT_SHUTDOWN_TX = nullptr;
    QLabel *txtPROTECT_SHUTDOWN_TX = nullptr;
    QScrollBar *scrPROTECT_REPOWER_TX = nullptr;
    QLabel *txtPROTECT_REPOWER_TX = nullptr;
    QPushButton *cmdPROTECT_TEMP_DEFAULT_TX = nullptr;
    QComboBox *lstPROTECT_RX = nullptr;
    QScrollBar *scrPROTECT_WARN_RX = nullptr;
    QLabel *txtPROTECT_WARN_RX = nullptr;
    QScrollBar *scrPROTECT_SHUTDOWN_RX = nullptr;
    QLabel *txtPROTECT_SHUTDOWN_RX = nullptr;
    QScrollBar *scrPROTECT_REPOWER_RX = nullptr;
    QLabel *txtPROTECT_REPOWER_RX = nullptr;
    QPushButton *cmdPROTECT_TEMP_DEFAULT_RX = nullptr;

    // Link page
    QComboBox *lstCOMPORT = nullptr;

    /// Apply buttons 0..14, each tagged with its parameter word and side.
    Forms::ControlArray<QPushButton> cmdAPPLY{"cmdAPPLY"};

    /// Builds the settings, control, overheating and link pages, hidden, with their texts in the
    /// language in use, their lists filled and their signals connected, as the window would have
    /// had them from its start; does nothing once they exist.
    void BuildLaterPages();
    bool LaterPagesBuilt() const { return m_laterPagesBuilt; }

    /// The About box, once it has been shown.
    frmABOUT *AboutForm() const { return m_about.get(); }

    // --- Events and procedures (the window's handlers; tests call them as the user would) ----
    void Timer_POLL_Timer();
    void MSComm1_OnComm(int CommEvent);
    void cmdAPPLY_Click(int Index);
    void lstCOMPORT_Click();
    /// Selects the first item whose token equals the token; none (or an empty token): no selection.
    void SelectByToken(QComboBox *list, const QString &token);
    /// The token of the selected item, or "" when none is selected.
    static QString SelectedToken(const QComboBox *list);

    void FillLists();
    /// Click of a value list (the user's choice): marks its row as edited and holds the display.
    void SettingList_Click(QComboBox *list);
    void lstTEST_RESOLUTION_Click();
    void scrTEST_Change();
    void scrCEC_AUTOONOFF_TIMEOUT_Change();
    /// Change of one of the six overheat bars: its label, then the ordering rule of its side.
    void ThresholdBar_Change(QScrollBar *bar);
    /// Writes the value labels beside the eight scroll bars from their bars (after a language
    /// file gave them captions of its own).
    void showBarValues();
    /// After a language change: the value lists in the new language with the same items chosen,
    /// and the device's values and the link state shown again in the new words.
    void showValuesInTheNewLanguage();
    void cmdPROTECT_TEMP_DEFAULT_TX_Click();
    void cmdPROTECT_TEMP_DEFAULT_RX_Click();

    void HidePages();
    void cmdGO_STATUS_Click();
    void cmdGO_SETTINGS_Click();
    void cmdGO_CONTROL_Click();
    void cmdGO_OVERHEATING_Click();
    void cmgGO_COMM_Click();

    void cmdAUDIO_MUTE_Click();
    void cmdAUDIO_PLUS_Click();
    void cmdAUDIO_MINUS_Click();
    void cmdCEC_ON_Click();
    void cmdCEC_OFF_Click();
    void cmdHPD_TX_Click();
    void cmdHPD_RX_Click();

    void cmdABOUT_Click();
    void lstTONGUE_Click();
    void cmdAPPLY_TONGUE_Click();
    void LoadLanguage();
    void cmdTONGUE_Click();

    // Building blocks of the setting pages (frm_main_rows.h).
    struct Column;
    struct ListRow;
    struct ScrollRow;

  protected:
    void Form_Load() override;
    void Form_Unload(bool &Cancel) override;

  private:
    /// The three overheat bars of one side.
    struct ThresholdBars {
        QScrollBar *warning;
        QScrollBar *shutdown;
        QScrollBar *repower;
    };

    void createLeftColumn();
    void createHiddenHolders();
    QFrame *createPage(const QString &name, const QString &bandName);
    void createStatusPage();
    void createStatusRows();
    void createLanguageGroup();
    void createSettingsPage();
    void createSettingsLeftColumn();
    void createSettingsRightColumn();
    void createControlPage();
    void createControlButtons();
    void createSpeakerHolders();
    void createOverheatingPage();
    void createOverheatBlock(const QString &side, int top);
    void createCommPage();
    void connectSignals();
    void connectLaterPages();
    void connectSettingControls();

    QLabel *addLabel(const QString &name,
                     const QString &caption,
                     const QString &toolTip,
                     const Forms::TwipsRect &where,
                     QWidget *page,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    QLabel *
    addValueLabel(const QString &name, const QString &toolTip, const Forms::TwipsRect &where, QWidget *page);
    QLabel *addStatusValue(const char *name, const QString &toolTip, const Forms::TwipsRect &where);
    QLabel *
    addTitle(const QString &name, const QString &caption, const QString &toolTip, int left, QWidget *page);
    QPushButton *addButton(const QString &name,
                           const QString &caption,
                           const QString &toolTip,
                           const Forms::TwipsRect &where,
                           QWidget *page);
    QComboBox *addList(const QString &name, const QString &tag, const Forms::TwipsRect &where, QWidget *page);
    QScrollBar *addScrollBar(const QString &name,
                             const QString &tag,
                             int minimum,
                             int maximum,
                             int value,
                             const Forms::TwipsRect &where,
                             QWidget *page);
    QPushButton *addApplyButton(
        int index, const QString &tag, const QString &toolTip, const Forms::TwipsRect &where, QWidget *page);
    void addListRow(const ListRow &row, const Column &column, int top, QWidget *page);
    void addScrollRow(const ScrollRow &row, const Column &column, int top, QWidget *page);

    void showPage(QFrame *page, QPushButton *button);
    void tellUnreadSettings();
    void showTraffic(const QString &text);
    void showLinkState();
    void copyReceivedValues();
    void showValue(const QString &controlName, const QString &value);
    void showThresholds(const QString &side, const QString &value);
    void showPower(QLabel *voltage, QLabel *powerOverCable, const QString &value);
    QString applyValue(const QString &controlName) const;
    void userEdited(const QString &tag);
    ThresholdBars thresholdBars(const QString &side) const;
    QLabel *thresholdLabel(const QScrollBar *bar) const;
    void applyOrderingRule(QScrollBar *changed);
    void fillPortList();
    void fillLanguageList();
    void selectLanguageInForce();
    void splitLanguageItem();

    std::optional<QStringList> m_commandLine;
    /// Set while a poll tick sends its request to a device that answered the last one: the
    /// request is drawn with its reply, in one paint.
    bool m_requestAwaitsReply = false;
    std::unique_ptr<frmABOUT> m_about;
    bool m_laterPagesBuilt = false;
};
