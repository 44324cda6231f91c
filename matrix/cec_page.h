#pragma once
// The CEC Control page (window class "CEC Control"): HDMI-CEC commands through the matrix to the
// sources on its inputs and the displays on its outputs (power on and off for every port; volume
// up, down and mute for every output), and the device's automatic power-on of displays.  One row
// of buttons per input, then one per output; the rows scroll when they do not fit.
//
// User-interface thread only.
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_layout.h"

#include <QScrollArea>

#include <array>
#include <optional>

class MatrixApp;
class QComboBox;

/// What a button of a port row is: its side, its port (0-based) and which of the row's buttons.
struct CecButton {
    enum Kind { PowerOn = 0, PowerOff, VolumeUp, VolumeDown, Mute };
    bool isInput = false;
    int port = 0;
    Kind kind = PowerOn;
    friend bool operator==(const CecButton &, const CecButton &) = default;
};

class CecPage : public QScrollArea, public ShellPage {
    Q_OBJECT
  public:
    enum ControlId {
        OutputLabel = 7001,
        Anchor = 7002,
        AutoPowerFeature = 7003,
        AutoPowerState = 7004,
        PortSelector = 7005,
        AutoPowerOn = 7006,
        AutoPowerOff = 7007,
        AutoPowerCheck = 7008,
        FirstRowLabel = 7010,
        FirstRowButton = 7210,
    };
    static constexpr int kInputButtons = 2;
    static constexpr int kOutputButtons = 5;
    static constexpr int kRowHeight = 24;

    CecPage(MatrixApp &app, QWidget *parent);
    ~CecPage() override;
    /// Lets go of the hooks this page filled; the page may be deleted later.
    void Unplug() override;

    void ApplyAdvancedMode(bool advanced) override;
    /// RefreshCecTexts.
    void RefreshTexts() override;
    void Command(int id, int parameter) override;

    /// ShowAutoPowerOnState: 7004 shows the auto-power flag.
    void ShowAutoPowerOnState();
    /// GetCecComboSelection: the port selector's index, the first byte of every CEC frame.
    int GetCecComboSelection() const;

    QWidget *control(int id) const;
    int rowCount() const { return m_inputs + m_outputs; }

    /// The id of a row button: inputs first (two buttons each), then the outputs (five each).
    static int ButtonId(const CecButton &button, int inputs);
    /// The button of an id; none outside the rows.
    static std::optional<CecButton> ButtonOf(int id, int inputs, int outputs);

  private:
    bool m_unplugged = false;
    void buildControlGroups();
    void fillPortSelector();
    void sendRowButton(const CecButton &button);

    MatrixApp &m_app;
    QWidget *m_content;
    int m_inputs = 0;
    int m_outputs = 0;
    std::array<ControlGroup, 3> m_groups;
};

/// Puts the CEC Control page into the program (its factory; the page plugs its reply hook while it
/// exists).
void InstallCecPage(MatrixApp &app);
