#pragma once
// The string-debug console (window class "String_Debug"): a top-level window owned by the main
// window that shows every frame the links send (the send log) and receive (the receive log) as
// hexadecimal lines, and sends typed hexadecimal text as raw packets.  "Send" sends the send log's
// own text, so lines the links logged there go out again.  The port list and the register controls
// ("Device Addr", "Reg Addr", "Reg Value", "Read", "Write") are laid out for the engineer and do
// nothing.  Closing the window hides it and switches the advanced mode off.
//
// A program plugs in its texts, port counts, sender and, if it wants, its own control set.
// User-interface thread only.
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_page.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QComboBox;
class QPlainTextEdit;

/// The four control groups of the console: statics, buttons, the port list, edits.
using DebugControlSet = std::array<std::vector<ControlTemplate>, 4>;

struct DebugWindowSetup {
    /// The text of a language key in the current language.
    std::function<QString(const QString &key)> text;
    std::function<int()> inputCount;
    std::function<int()> outputCount;
    /// Sends typed hexadecimal text, one raw packet per line (SendHexFromEdit).
    std::function<bool(const QString &text)> sendHex;
    /// The window was closed by the user: the program leaves advanced mode.
    std::function<void()> closed;
    /// The control set for the GUI font's average character width and line height; empty: the
    /// console's default sizes (DebugControlSizes).
    std::function<DebugControlSet(int cx, int cy, const DebugWindowSetup &setup)> controls;
    QFont font;
};

class DebugWindow : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum Id {
        ReadButton = 1500,
        WriteButton = 1501,
        ClearReceived = 1502,
        ClearSent = 1503,
        SendButton = 1504,
        NoteLabel = 1505,
        PortLabel = 1506,
        DeviceAddressLabel = 1507,
        RegisterAddressLabel = 1508,
        RegisterValueLabel = 1509,
        ReceiveLabel = 1510,
        SendLabel = 1511,
        PortList = 1512,
        DeviceAddressEdit = 1513,
        RegisterAddressEdit = 1514,
        RegisterValueEdit = 1515,
        ReceiveLog = 1516,
        SendLog = 1517,
    };
    enum Side { Received = 0, Sent = 1 };
    /// Characters each log holds; a line that would pass it empties the log first.
    static constexpr int kLogLimit = 30000;
    static constexpr QSize kMinimumSize{505, 555};

    DebugWindow(DebugWindowSetup setup, QWidget *parent);

    /// Appends text at the end of a log (0 received, 1 sent), emptying the log first when the text
    /// would not fit.
    void AppendDebugLog(int side, const QString &text);
    /// Re-applies the texts and refills the port list, and lays the controls out for them anew;
    /// false when a control is missing.
    bool RefreshDebugTexts();
    void RefreshTexts() override { RefreshDebugTexts(); }
    /// Inputs 1 to n, then outputs 1 to m; the first is chosen.  The port column widens (or narrows
    /// back, never below the program's width) for the longest entry.
    bool FillDebugPortList();
    /// A click of one of the buttons (WM_COMMAND).
    void OnCommand(int id);

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QPlainTextEdit *log(int side) const;
    QComboBox *portList() const;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    /// The program's control set, its port column as wide as the port list's entries need.
    DebugControlSet DebugControlTemplates() const;
    /// Fills the groups with the control set and solves their places.
    void SolveDebugLayout(std::array<ControlGroup, 4> &groups);
    void CreateDebugControls();
    void FitMinimumSize();
    /// Lays the controls out anew where the texts and the port list's entries now shown need other
    /// places than the controls have (the program's sizes may follow the texts).
    void FitLayoutToTexts();

    DebugWindowSetup m_setup;
    std::array<ControlGroup, 4> m_groups;
    int m_portEntriesWidth = 0; ///< what the port list's longest entry needs; 0 before it is filled
};

/// What programs size differently in the console's control set; the rest (the logs 450 × 150, the
/// log buttons, the placement) is the same for all.
struct DebugControlSizes {
    int noteWidth = 450;           ///< by default the note spans the logs (the window's width), not more
    int fieldWidth = 70;           ///< the register labels and edits, and the port list at the least
    int registerButtonWidth = 110; ///< "Read" and "Write"
    int sideLabelWidth = 210;      ///< "Receive (HEX)", "Send (HEX)"
};

/// The console's control set with these sizes for the GUI font's line height cy.
DebugControlSet DebugControls(const DebugControlSizes &sizes, int cy, const DebugWindowSetup &setup);

/// Creates the console hidden, as a window of its own owned by parent.
DebugWindow *CreateDebugWindow(DebugWindowSetup setup, QWidget *parent);
