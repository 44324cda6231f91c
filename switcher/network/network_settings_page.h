#pragma once
// The Network Settings page (window class "Network Settings"): the devices found on the network, and
// the settings of the selected device's serial-to-network module, its basic record (ports, device ID,
// login, name, MAC, DHCP or static address) and its three socket profiles (serial parameters,
// ports, PC address, work mode).  Settings travel over the module link when the device was found
// via LAN, or through the device link when it was found via RS-232 (the module's report 0x9A, and
// the address written as an "AT+WANN=" command inside 0x9B).
//
// The page holds the controls; what it shows comes from the NetworkModule's record in use, and the
// conversions are those of network_settings_fields.h.  Boxes go through the platform dialogs.
//
// User-interface thread only.
#include "switcher/link/network_link.h"
#include "switcher/network/network_module.h"
#include "switcher/network/network_settings_fields.h"
#include "switcher/shell/shell_page.h"

#include "platform/ui_clock.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class DeviceListBinding;
class IpAddressEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class NetworkSettingsPage : public QWidget, public ShellPage {
    Q_OBJECT

  public:
    /// Control ids, as the program's other windows and the tests name them.
    enum Id {
        IDC_DEVICE_LIST = 6000,
        IDC_SEARCH_LIST_TITLE = 6001,
        IDC_BASIC_CONFIG_TITLE = 6002,
        IDC_FIND_VIA_LAN = 6027,
        IDC_OPEN_WEBSITE = 6028,
        IDC_LOAD_DEFAULTS = 6030,
        IDC_FIND_VIA_RS232 = 6031,
        IDC_SAVE_BASIC = 6032,
        IDC_SAVE_PROFILE = 6033,
        IDC_PORT_GROUP = 6034,
        IDC_PORT0 = 6035, // 6036, 6037: Port 1, Port 2
        IDC_SYNC_BAUD_RATE = 6038,
        IDC_UPNP_PORT = 6039,
        IDC_HTTP_PORT = 6040,
        IDC_DEVICE_ID = 6041,
        IDC_DEVICE_ID_TYPE = 6042,
        IDC_USER_NAME = 6043,
        IDC_PASSWORD = 6044,
        IDC_DEVICE_NAME = 6045,
        IDC_MAC = 6046,
        IDC_DEVICE_PORT = 6047,
        IDC_PC_PORT = 6048,
        IDC_PC_ADDRESS = 6049,
        IDC_PACKAGE_TIME = 6050,
        IDC_PACKAGE_LENGTH = 6051,
        IDC_IP_TYPE = 6052,
        IDC_BAUD_RATE = 6053,
        IDC_PARITY = 6054,
        IDC_DATA_BITS = 6055,
        IDC_STOP_BITS = 6056,
        IDC_FLOW_CONTROL = 6057,
        IDC_WORK_MODE = 6058,
        IDC_TCP_COUNT = 6059,
        IDC_TCP_STYLE = 6060,
        IDC_MODBUS_TCP = 6061,
        IDC_STATIC_IP = 6062,
        IDC_SUBNET_MASK = 6063,
        IDC_GATEWAY = 6064,
    };
    /// The main window's command that toggles the rarely used fields (Ctrl+Shift+F12).
    static constexpr int IDM_NETWORK_ADVANCED = 40001;
    static constexpr int kListWidth = 490;
    /// The page's timer after a write (IDT_DEVICE_SEARCH): gi_SearchBusy holds until it ends.
    static constexpr int IDT_DEVICE_SEARCH = 3500;
    static constexpr int kSearchBusyMs = 3500;
    static constexpr int kSearchBusyValue = 128;
    /// How far the search buttons move between the basic and the advanced layout.
    static constexpr int kModeShift = 45;

    /// What the page needs of the rest of the program.
    struct Seams {
        /// The link that carries device commands is connected.
        std::function<bool()> deviceLinkConnected;
        /// Command 0x9A: the device reports its module's settings (RequestModuleSettings).
        std::function<bool()> requestModuleSettings;
        /// Command 0x9B with a text for the module (SendModuleAtCommand).
        std::function<bool(const QByteArray &text)> sendModuleAtCommand;
        /// matrix_info.ctrl_mode: 1 when the network link carries commands.
        std::function<int()> ctrlMode;
        /// Opens the device's web page ("open" with the shell).
        std::function<bool(const QUrl &address)> openWebAddress;
        /// The text of a language key (without its "NAMESPACE_...::" prefix), or its English default.
        std::function<QString(const QString &key, const QString &english)> languageText;
        /// The advanced mode lays the page out (LayoutNetworkPageForMode) instead of only enabling
        /// the serial parameter controls.
        bool layoutFollowsMode = false;
        /// The time base of the page's timer (the program's ShellProgram::clock).
        UiClock *clock = &UiClock::real();
    };

    NetworkSettingsPage(NetworkModule &module, Seams seams, QWidget *parent = nullptr);
    ~NetworkSettingsPage() override;
    void Unplug() override;

    // ---- what the program calls on the page ----
    /// Record in use -> basic controls.
    void ShowDeviceParameters();
    /// Profile of the checked "Port" button -> serial and socket controls.
    void ShowSocketProfile();
    /// Basic controls -> record; false (after the box) without a found device.
    bool ReadBasicConfigFields();
    /// Serial and socket controls -> profile of the checked "Port" button; same failure.
    bool ReadSocketProfileFields();
    int GetCheckedNetworkRadio() const;
    void EnableSocketProfiles(int count);
    /// The endpoint of the selected device for the network link: false (after a box, or silently
    /// for a work mode that has none) when there is none.
    bool GetSelectedDeviceEndpoint(NetworkEndpoint &endpoint);
    void ClearNetworkFields();
    void EnableNetworkControls(bool on);
    /// The serial parameter controls; the main window passes its advanced mode.
    void EnableNetworkModeControls(bool on);
    /// The serial parameter controls, and the search buttons moved kModeShift for the layout, "Load
    /// Defaults" only in the advanced one.
    void LayoutNetworkPageForMode(bool advanced);
    /// gi_SearchBusy set for kSearchBusyMs.
    void StartSearchTimer();
    int searchBusy() const { return m_searchBusy; }
    void EnableLoginFields(bool on);
    void EnableStaticIpFields(bool on);
    void RefreshNetworkTexts();

    // ---- what the shell calls ----
    void ApplyAdvancedMode(bool advanced) override;
    void RefreshTexts() override { RefreshNetworkTexts(); }
    /// IDM_NETWORK_ADVANCED toggles the extended fields; with IDM_NETWORK_ADVANCED as its parameter
    /// (the module refused the login) it enables the login edits.
    void Command(int id, int parameter) override;

    // ---- the buttons ----
    void FindViaLan();
    void FindViaRs232();
    void OpenWebsite();
    void LoadDefaults();
    void SaveBasicConfig();
    void SaveSocketProfile();

    /// A control by its id (null for an unknown id).
    QWidget *control(int id) const { return m_controls.value(id); }
    bool extendedFields() const { return m_extendedFields; }

  private:
    // Controls (network_settings_page_controls.cpp).
    void createControls();
    void createBasicControls();
    void createProfileControls();
    void addLabel(int id, int x, int y, int width);
    QLineEdit *addEdit(int id, int x, int y, int width);
    QComboBox *addCombo(int id, int x, int y, int width);
    IpAddressEdit *addIpEdit(int id, int x, int y);
    QPushButton *addButton(int id, int x, int y, void (NetworkSettingsPage::*clicked)());
    void fillCombos();
    void setEnabled(std::initializer_list<int> ids, bool on);
    QString text(const char *key, const char *english) const;

    // Field transfer (network_settings_page.cpp).
    BasicConfigFields basicFields() const;
    SocketProfileFields profileFields() const;
    void showProfileFields(const SocketProfileFields &fields);
    bool requireFoundDevice();
    bool requireLoadedRecord();
    void warn(const QString &message);
    void onDeviceClicked(int row);

    NetworkModule &m_module;
    QPointer<NetworkModule> m_moduleAlive; // the program may end the module before its pages
    const Seams m_seams;
    QHash<int, QWidget *> m_controls;
    QHash<int, QLabel *> m_labels;
    DeviceListBinding *m_list = nullptr;
    QRadioButton *m_ports[3] = {};
    bool m_foundViaRs232 = false;
    bool m_extendedFields = false;
    bool m_advancedLayout = false;          // the layout LayoutNetworkPageForMode made last
    int m_rs232Left = 0;                    // "Find via RS-232" in the advanced layout
    int m_searchBusy = 0;                   // gi_SearchBusy
    std::unique_ptr<UiTimer> m_searchTimer; ///< stops itself when it fires
};
