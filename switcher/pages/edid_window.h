#pragma once
// The EDID window (window class "EDID"): reads the 256-byte EDID of an output into a hexadecimal
// view (16 blocks of 16 bytes, command 0xB8), saves the view to a ".bin" file or loads one into it,
// writes the view to an input, and reads or sets an input's EDID mode preset.
//
// EdidSession holds what outlives the window: the transfer running (busy flags, block masks, the
// byte sum) and the reports of the device's answers.  Reports that arrive after the window closed
// show their verdict over the main window and touch nothing else.  The window and its session are
// framework code: a program plugs in its senders, port counts, board table and texts.
//
// User-interface thread only.
#include "switcher/pages/edid_transfer.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_page.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class LanguageTable;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

/// The EDID mode presets of an input board: the default list for boards without modes of their
/// own, else the board's 18 (20 for model 11) entries; "Manual" is the language's text.
QStringList EdidModePresets(int boardType, int boardModel, const QString &manual);
/// Whether an input board has EDID modes of its own.
bool HasEdidModes(int boardType);

struct EdidWindowSetup {
    /// The text of a language key in the current language.
    std::function<QString(const QString &key)> text;
    /// For the file choosers.
    const LanguageTable *language = nullptr;
    std::function<int()> inputCount;
    std::function<int()> outputCount;
    /// The 4 × 4 or 8 × 8 model flag: the mode controls are shown.
    std::function<bool()> smallModel;
    /// boardType and boardModel of an input.
    std::function<std::pair<int, int>(int input)> inputBoard;
    /// SendEdidRead, SendEdidWrite (the 256 bytes to one input), SendEdidMode.
    std::function<bool(int output)> sendRead;
    std::function<bool(const QByteArray &edid, int input)> sendWrite;
    std::function<bool(bool read, int input, int mode)> sendMode;
    /// The owner of boxes while the window is closed.
    std::function<QWidget *()> mainWindow;
    QFont font;
    QFont viewFont;
};

class EdidWindow;

class EdidSession : public QObject {
    Q_OBJECT
  public:
    /// The pause before a good verdict is shown.
    static constexpr int kGoodVerdictDelayMs = 500;

    explicit EdidSession(EdidWindowSetup setup);
    ~EdidSession() override;

    const EdidWindowSetup &setup() const { return m_setup; }
    EdidTransfer &transfer() { return m_transfer; }
    EdidWindow *window() const { return m_window; }

    /// CreateEdidWindow: makes the window (owned by parent) when there is none.
    EdidWindow *CreateEdidWindow(QWidget *parent);
    /// The window that shows the transfers: its progress bar and hex view follow the reports, and
    /// verdicts are shown over it while it exists.  EdidWindow calls it; a program's own EDID page
    /// calls it in its place.
    void ShowTransfersIn(QWidget *window, QProgressBar *bar, QPlainTextEdit *view);

    /// "Save EDID file" of the window showing the transfers: its hex view into a ".bin" file the
    /// user chooses, and a box when that fails.
    void SaveViewToFile();
    /// "Open EDID file": a file the user chooses into the hex view, and a box when that fails.
    void LoadFileIntoView();

    /// One answered block of an output read, or its failure (offset 240 without bytes).
    void ReportEdidReadResult(int output, int offset, const QByteArray &data, bool showBox);
    /// One acknowledged block of an input write, or its failure.
    void ReportEdidWriteResult(int input, int offset, const QByteArray &data, bool showBox);
    /// An EDID mode reply: selects the mode when the input edit holds input + 1.
    void SyncEdidPortSelection(int input, int mode);
    void ShowEdidModeControls(bool show);
    void ClearBusyFlags() { m_transfer.readBusy = m_transfer.writeBusy = false; }
    /// A read or a write the user asked for starts: the bar goes back to 0 to show its progress,
    /// and the verdicts of the transfers before it no longer touch the bar.
    void StartTransferProgress();
    /// The text of a language key in the current language.
    QString text(const QString &key) const;

  signals:
    /// A verdict box was raised (its text), for whoever watches.
    void verdictShown(const QString &text);

  private:
    friend class EdidWindow;
    void finish(bool read, bool good, const QString &side, int port, bool showBox);
    /// The verdict of the transfer that was the last one started when it ended.
    void showVerdict(const QString &text, bool showBox, int transfer);
    /// The bar back to 0, unless a transfer has started since that one.
    void clearProgress(int transfer);

    void fileBox(const QString &key, bool critical);

    EdidWindowSetup m_setup;
    EdidTransfer m_transfer;
    QPointer<EdidWindow> m_window;
    QPointer<QWidget> m_shown; // the window showing the transfers (m_window or a program's page)
    QPointer<QProgressBar> m_bar;
    QPointer<QPlainTextEdit> m_view;
    int m_transfersStarted = 0; ///< counts StartTransferProgress
};

/// What every EDID page has: a top-level window named "EDID", and four buttons under the same ids
/// whose reading and writing are the page's own (its port choices), saving and opening the view
/// the session's.
class EdidPageCommon {
  public:
    enum Button {
        ReadButton = 4000,
        WriteButton = 4001,
        SaveButton = 4002,
        OpenButton = 4003,
    };

  protected:
    /// The window goes when it is closed, is named and titled "EDID" and takes the session's font.
    static void SetUpEdidWindow(QWidget &window, const EdidSession &session);
    /// A click on one of the four buttons; false for any other control.
    static bool ClickEdidButton(int id,
                                EdidSession &session,
                                const std::function<void()> &read,
                                const std::function<void()> &write);
};

class EdidWindow : public QWidget, public ShellPage, public EdidPageCommon {
    Q_OBJECT
  public:
    enum Id {
        ReadGroup = 4004,
        WriteGroup = 4005,
        ModeReadButton = 4006,
        ModeSetButton = 4007,
        ZeroLabel = 4008,
        HundredLabel = 4009,
        ColumnHeader = 4010,
        RowHeader = 4011,
        ModeLabel = 4012,
        ProgressBar = 4013,
        ModeList = 4014,
        HexView = 4015,
        OutputEdit = 4016,
        InputEdit = 4017,
    };
    static constexpr QSize kMinimumSize{500, 530};
    static constexpr int kHeight = 580;

    EdidWindow(EdidSession &session, QWidget *parent);
    ~EdidWindow() override;

    /// Re-applies the texts, the labels and the default presets; false when a control is missing.
    bool RefreshEdidTexts();
    void RefreshTexts() override { RefreshEdidTexts(); }
    void ShowEdidModeControls(bool show);
    /// A button click (WM_COMMAND) or the input edit's change.
    void OnCommand(int id, int code = 0);

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QPlainTextEdit *view() const;
    QProgressBar *progressBar() const;
    QComboBox *modeList() const;
    QLineEdit *edit(int id) const;
    /// The number typed into a port edit (0 when none).
    int number(int editId) const;

  private:
    void CreateEdidControls();
    void FillEdidPageLabels();
    void read();
    void write();
    int transferPort(int editId, int count, const char *invalidKey);
    void sendMode(bool read);
    void onInputChanged();
    void info(const char *key);

    EdidSession &m_session;
    std::array<ControlGroup, 5> m_groups;
};
