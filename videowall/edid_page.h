#pragma once
// The EDID page of the video-wall program (window class "EDID"): a top-level window the Switch page
// opens.  It reads the 256-byte EDID of an output into a hexadecimal view, saves the view to a file
// or loads one into it, writes the view to an input, and sets a unit's EDID mode from a list of
// presets.  Up to 8 outputs are chosen by radio buttons, more by a number entry; inputs by one radio
// button per unit (two inputs each) up to 8 inputs, by a number entry from 9 on.
//
// The transfers and their reports belong to the framework's EdidSession: this page shows them (its
// progress bar and hex view) and starts them through the session's senders.
//
// User-interface thread only.
#include "switcher/pages/edid_window.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_page.h"

#include <QWidget>

#include <array>

class QButtonGroup;

class VideoWallEdidPage : public QWidget, public ShellPage, public EdidPageCommon {
    Q_OBJECT
  public:
    enum Id {
        OutputGroup = 4004,
        InputGroup = 4005,
        ZeroLabel = 4006,
        HundredLabel = 4007,
        ColumnHeader = 4008,
        RowHeader = 4009,
        ModeLabel = 4010,
        ModeList = 4011,
        ProgressBar = 4012,
        HexView = 4013,
        OutputEntry = 4014,
        InputEntry = 4015,
        FirstRadio = 4016, ///< output k is FirstRadio + k, unit k's input radio FirstRadio + outputs + k
    };
    /// Radio buttons up to this many outputs or inputs; number entries beyond.
    static constexpr int kMostRadios = 8;
    /// The most inputs a write can name.
    static constexpr int kMostInputs = 512;
    static constexpr QSize kMinimumSize{480, 580};
    static constexpr int kHeight = 600;
    static constexpr int kMostWidth = 450;

    /// The EDID mode presets, in the order of their values; the last, "MANUAL", in the language.
    QStringList EdidModeNames() const;

    /// outputs and inputs: gi_OutputNum and gi_InputNum when the page is made.
    VideoWallEdidPage(EdidSession &session, int outputs, int inputs, QWidget *parent);
    ~VideoWallEdidPage() override;

    void RefreshTexts() override { RefreshEdidTexts(); }
    bool RefreshEdidTexts();
    /// Radio buttons or number entries, by the port counts.
    void ShowEdidControls();
    /// A button click, the mode list's choice or a number entry's change.
    void OnCommand(int id, int code);

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QWidget *outputRadio(int k) const { return control(FirstRadio + k); }
    QWidget *inputRadio(int unit) const { return control(FirstRadio + m_outputs + unit); }

  private:
    void CreateEdidControls();
    void FillEdidPageLabels();
    void read();
    void write();
    void chooseMode();
    void ClampEdidPortNumber(int entryId);
    /// The 0-based port: the number entry with more than kMostRadios ports, else the first checked
    /// radio; -1 when none is chosen or the number is out of range.
    int chosenPort(int entryId, int count, int radioCount, int firstRadio, int most) const;
    int firstCheckedRadio(int firstId, int count) const;
    void info(const char *key);
    bool entryUsed(int count) const { return count > kMostRadios; }

    EdidSession &m_session;
    const int m_outputs;
    const int m_inputs;
    std::array<ControlGroup, 5> m_groups;
};
