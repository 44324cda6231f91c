#pragma once
// Device discovery and the set-up of the device's network module, on the user-interface thread: the
// requests of the "Find via LAN", device-list, "Save Config" and "Load Defaults" actions, the handling
// of every reply the module link takes (HandleModuleReply) and of the device's own report of its module
// (answer 0x9A), the two found-device lists with their records, and connecting to the last connected
// device when the program asks for it at start-up.
//
// Programs built on the framework differ in a few rules (Rules): which found device the start-up
// connects to, the word of a successful status, and how long a write's statuses are shown.
//
// Two pages show found devices, each with its own list and FoundDeviceRecord: the Switch page's are in
// use while the Switch page is the current page, the Network Settings page's at all other times.
// Pages learn of changes through the signals below; requests go out through the ModuleLink this object
// owns.
//
// User-interface thread only.
#include "switcher/files/user_data.h"
#include "switcher/link/network_link.h"
#include "switcher/network/found_device_list.h"
#include "switcher/network/module_link.h"
#include "switcher/network/module_protocol.h"
#include "switcher/network/module_record.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

struct ModuleSettingsReport;

class NetworkModule : public QObject {
    Q_OBJECT

  public:
    /// The two lists and records.
    enum Slot { kNetworkPageSlot = 0, kSwitchPageSlot = 1 };
    /// How long a write's statuses are shown after "Save Config" (IDT_WRITE_GUARD).
    static constexpr int kWriteGuardMs = 3500;

    struct Seams {
        /// The Switch page is the current page.
        std::function<bool()> isSwitchPageCurrent;
        /// The text of a language key (without its "NAMESPACE_...::" prefix), or its English default.
        std::function<QString(const QString &key, const QString &english)> languageText;
        /// The string-debug console's traffic log.
        std::function<void(TrafficSide side, const QString &hexText)> trafficLogged;
        /// Boxes of the module link (a socket that cannot be made or bound).
        std::function<void(const LinkMessage &message)> messageBox;
    };

    /// The "User Name" and "Password" edits of the Network Settings page, which supplies them while
    /// it exists (empty functions: empty edits).
    struct LoginEdits {
        std::function<QString()> userName;
        std::function<QString()> password;
        /// Puts the default login into the edits that are empty.
        std::function<void(const QString &userName, const QString &password)> fillEmpty;
    };

    /// Where programs differ.  By default the start-up connects to the last connected device, a
    /// write's statuses are shown while its guard runs and success takes the language's word.
    struct Rules {
        enum class AutoConnect {
            LastConnected, ///< the device found at the last connected address (IpDiffersFromLastConnect)
            FirstFound,    ///< the first device found
        };
        enum class Reports {
            WhileGuardRuns,  ///< from StartWriteGuard for kWriteGuardMs
            UntilPageCloses, ///< from StartWriteGuard until SettingsPageClosed (g_ModuleReportMask)
        };
        enum class OkWord {
            Succeeded, ///< the language's String_Success
            Ok,        ///< "OK"
        };
        AutoConnect autoConnect = AutoConnect::LastConnected;
        Reports reports = Reports::WhileGuardRuns;
        OkWord okWord = OkWord::Succeeded;
    };

    /// user: LastNetConnectIP1 to 4 (read and written), LocalNetworkPort and the module's default
    /// login (ModuleLoginName, ModulePassword); it must outlive this object.
    NetworkModule(UserData &user, Seams seams, const LinkClock &clock = LinkClock::steady());
    ~NetworkModule() override;

    void setRequestPolicy(const ModuleProtocol::RequestPolicy &policy) { m_policy = policy; }
    void setRules(const Rules &rules) { m_rules = rules; }
    const Rules &rules() const { return m_rules; }
    void setLoginEdits(LoginEdits edits) { m_loginEdits = std::move(edits); }
    ModuleLink &link() { return m_link; }

    // ---- requests (each queues on the module link; false when the link could not take it) ----
    bool SendSearchRequest();
    /// Read Config: the MAC of the selected row, the login of the edits.
    bool SendModuleReadConfig();
    /// Save Config with the login of the edits (true) or the stored login (false).
    bool SendModuleSaveConfig(bool useEdits);
    /// Transmission of the record's ModuleRecord with the stored login, then Save Config (stored).
    bool SendModuleWrite();
    /// Config Port of profile k (0 to 2) with the login of the edits, then Save Config (edits).
    bool SendModuleCommand(int k);
    bool SendModuleLoadDefaults();

    /// The login of the edits: at most 5 characters each, the default login where an edit is empty.
    /// Off the Switch page an empty edit is filled with the default.
    ModuleCredentials ReadModuleCredentials();
    /// The login that authenticates the next Transmission and stored-login Save Config.
    void SetModuleCredentials(const ModuleCredentials &credentials) { m_stored = credentials; }
    ModuleCredentials storedCredentials() const;
    ModuleCredentials defaultCredentials() const;

    // ---- replies ----
    /// One reply the module link took.  False when it was dropped after all.
    bool HandleModuleReply(const QByteArray &datagram);
    /// The device's report of its module (answer 0x9A, through the device link).
    void ModuleSettingsReceived(const ModuleSettingsReport &report);

    // ---- write guard: statuses of Save Config, Transmission and Config Port are shown only while
    // it is set, each kind once ----
    /// Arms the guard (bit 7 of g_ModuleReportMask) for the next write; see Rules::Reports.
    void StartWriteGuard();
    bool writeGuardSet() const { return m_writeReports & kWriteGuardArmed; }
    /// The Network Settings page closed: under Reports::UntilPageCloses the guard ends.
    void SettingsPageClosed();

    // ---- auto-connect (the program decides when, at start-up) ----
    /// While pending, a search reply of the device Rules::AutoConnect names selects and reads that
    /// device, and its settings reply asks the Switch page to connect (connectRequested).
    void setAutoConnectPending(bool pending) { m_autoConnect = pending; }
    bool autoConnectPending() const { return m_autoConnect; }

    // ---- last connected address (LastNetConnectIP1 to 4) ----
    /// True unless text is exactly the dotted stored address.
    bool IpDiffersFromLastConnect(QStringView text) const;
    /// Stores a valid dotted address; refuses (false, nothing changed) any other text.
    bool StoreLastConnectIp(QStringView text);

    // ---- found-device lists ----
    /// The list and record in use (GetDeviceListView).
    Slot slotInUse() const;
    FoundDeviceRecord &record(Slot slot) { return m_records[slot]; }
    const FoundDeviceList &list(Slot slot) const { return m_lists[slot]; }
    FoundDeviceRecord &recordInUse() { return m_records[slotInUse()]; }
    /// Clears found, recordValid and the selection of the record in use and empties its list.
    void ResetDeviceList();
    /// ResetDeviceList, then the search request.
    bool ClearDeviceList();
    /// A click on a row (0-based) of the list in use: selects it, remembers its address as the last
    /// connected one and reads the device's settings.  -1 does nothing.
    void SelectDevice(int row);
    /// Marks a row (0-based) of the list in use as selected without reading anything.
    void SelectListRow(int row);
    /// The selected row's address; none without a selected row or a valid address.
    std::optional<std::uint32_t> GetSelectedDeviceIp(Slot slot) const;
    /// The selected row's MAC; none without a selected row (commands then carry six zero bytes).
    std::optional<MacAddress> ReadDeviceListRow(Slot slot) const;
    /// The device link's endpoint for the selected device of a slot with socket profile k (the first
    /// profile where k is beyond the record's): none without a selected device, its settings or a work
    /// mode that has one.
    std::optional<NetworkEndpoint> SelectedDeviceEndpoint(Slot slot, int k) const;
    /// "http://" and the selected row's address; none without a valid one.
    std::optional<QString> BuildDeviceWebAddress() const;
    /// A header click on a list.
    void SortDeviceList(Slot slot, int column);

  signals:
    /// A list's rows or selection changed.
    void deviceListChanged(int slot);
    /// The record of a slot holds a device's settings now (from the module or the device's report).
    void settingsReceived(int slot);
    /// The Network Settings record holds new settings: the page shows them (WM_USER+3).
    void recordReady();
    /// The record holds this many socket profiles: the page enables as many "Port" buttons.
    void socketProfilesAvailable(int count);
    /// The module refused the login: the page enables its login edits.
    void loginRefused();
    /// The auto-connect found and read the last connected device: the Switch page connects (2001).
    void connectRequested();
    /// A text for the main window's information box (UM_MSGBOX_INFO).
    void informationBox(const QString &text);

  private:
    static constexpr std::uint8_t kWriteGuardArmed = 0x80;

    bool queue(const QList<ModuleProtocol::Request> &requests);
    MacAddress selectedMac() const;
    quint16 localPort() const;
    ModuleProtocol::Request saveConfigRequest(bool useEdits);
    QString text(const char *key, const char *english) const;
    QString operationName(std::uint8_t operation) const;
    void onStatus(const ModuleProtocol::StatusReply &status);
    bool mayReportStatus(std::uint8_t operation);
    bool autoConnectsTo(const FoundDeviceRow &row, int index) const;
    void onSearchReply(const ModuleProtocol::SearchReply &reply);
    void onSettings(const ModuleSettings &settings);
    void storeSettings(FoundDeviceRecord &record, const ModuleSettings &settings);
    void stopWriteGuard();

    UserData &m_user;
    const Seams m_seams;
    LoginEdits m_loginEdits;
    ModuleLink m_link;
    ModuleProtocol::RequestPolicy m_policy;
    Rules m_rules;
    std::optional<ModuleCredentials> m_stored; // the default login until set
    std::array<FoundDeviceRecord, 2> m_records;
    std::array<FoundDeviceList, 2> m_lists;
    DeviceListSortState m_sort;
    bool m_autoConnect = false;
    std::uint8_t m_writeReports = 0; // bit 7 armed; bits 0 to 2: Save Config, Transmission, Config Port shown
    QTimer m_writeGuard;
};
