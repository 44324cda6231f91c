#pragma once
// The chain-mode window (class and caption String_VW_CHAIN_TOP), opened with Ctrl+Shift+F4: gives a
// wall controller its unit ID and output number, which place it in a chain of controllers.  The
// setting always goes over a serial port: "4. Apply" closes the serial link, opens the port chosen
// in the list ("com 1" to "com 63", numbered as the platform's port list numbers them) and sends
// the setting form of command 0x95 to all units.  The link stays open afterwards; the units take
// the setting at the next detection of the chain, so the Switch page asks the user to connect again.
//
// User-interface thread only.
#include "switcher/link/device_command.h"
#include "switcher/shell/shell_page.h"
#include "switcher/toolkit/control_page.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class SwitcherLinks;

struct ChainModeSetup {
    /// The text of a language key in the current language.
    std::function<QString(const QString &key)> text;
    SwitcherLinks *links = nullptr;
    /// The setting form of command 0x95 for the 0-based unit-ID and output-number indexes; it goes
    /// out on the serial link whatever link carries the program's commands.
    std::function<DeviceCommand(int unitIndex, int outputIndex)> chainSetting;
    /// g_wcsCOMPort_Last emptied before the opening (the opening keeps the port it opens, as every
    /// opening of the serial link does).
    std::function<void(const QString &portName)> lastPortChanged;
    /// The setting went out: it takes effect when the chain is detected again, which the user is
    /// told to start.
    std::function<void()> applied;
    QFont font;
    QFont boldFont;
    /// Icon 28 of the icon table, drawn beside the steps.
    QPixmap picture;
};

class ChainModeWindow : public QWidget, public ShellPage {
    Q_OBJECT
  public:
    enum Id {
        Text1 = 4000,
        Text2 = 4001,
        Step1 = 4002,
        Step2 = 4003,
        Step3 = 4004,
        IdLabel = 4005,
        OutputLabel = 4006,
        DefaultButton = 4007,
        ApplyButton = 4008,
        CancelButton = 4009,
        PortList = 4010,
        UnitList = 4020,
        OutputList = 4030,
    };
    static constexpr QSize kSize{540, 500};
    static constexpr int kMostPort = 63;
    static constexpr int kMostNumber = 255;

    ChainModeWindow(ChainModeSetup setup, QWidget *parent);

    /// The three groups' texts again and the lists refilled; false when a control is missing.
    bool RefreshChainModeTexts();
    void RefreshTexts() override { RefreshChainModeTexts(); }
    void OnCommand(int id, int code);

    QWidget *control(int id) const { return FindControlWindow(m_groups, id); }
    QComboBox *list(int id) const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    void CreateChainModeControls();
    bool FillChainModeLists();
    void apply();
    void info(const char *key);

    ChainModeSetup m_setup;
    std::array<ControlGroup, 3> m_groups;
};
