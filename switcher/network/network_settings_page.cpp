/*
 * Links the controls of a settings form to the record NetworkModule keeps for a device. A click on
 * a row clears text fields and requests the settings; the reply reaches the record first, and
 * recordReady then copies it into the controls. Saving goes the other way: the fields are read
 * into the record, and the request is built from it. The record's found and recordValid flags gate
 * these steps. m_foundViaRs232, set by the last search button, decides whether a basic save goes
 * over the network or to sendModuleAtCommand.
 */
#include "switcher/network/network_settings_page.h"

#include "platform/dialogs.h"
#include "platform/ip_address_edit.h"
#include "switcher/network/module_record.h"
#include "switcher/toolkit/gui_resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives null when the id is missing or belongs to another class, and callers use the result
// unchecked, so createControls must make a line edit for each id passed here. The two helpers
// below rest on the same rule.
QLineEdit *Edit(const NetworkSettingsPage *page, int id) {
    return qobject_cast<QLineEdit *>(page->control(id));
}

QComboBox *Combo(const NetworkSettingsPage *page, int id) {
    return qobject_cast<QComboBox *>(page->control(id));
}

IpAddressEdit *IpEdit(const NetworkSettingsPage *page, int id) {
    return qobject_cast<IpAddressEdit *>(page->control(id));
}

} // namespace

NetworkSettingsPage::NetworkSettingsPage(NetworkModule &module, Seams seams, QWidget *parent)
    : QWidget(parent), m_module(module), m_moduleAlive(&module), m_seams(std::move(seams)) {
    setObjectName(QStringLiteral("Network Settings"));
    setFont(CreateSmallFont()); // the controls' font of the switcher pages
    createControls();
    RefreshNetworkTexts();
    EnableNetworkControls(m_extendedFields);
    m_ports[0]->setChecked(true);

    // The module calls these functions when it needs the login, so it gets the edits' text at that
    // moment. They capture the page, which is why Unplug has to withdraw them.
    NetworkModule::LoginEdits login;
    login.userName = [this] { return Edit(this, IDC_USER_NAME)->text(); };
    login.password = [this] { return Edit(this, IDC_PASSWORD)->text(); };
    login.fillEmpty = [this](const QString &userName, const QString &password) {
        if (Edit(this, IDC_USER_NAME)->text().isEmpty())
            Edit(this, IDC_USER_NAME)->setText(userName);
        if (Edit(this, IDC_PASSWORD)->text().isEmpty())
            Edit(this, IDC_PASSWORD)->setText(password);
    };
    m_module.setLoginEdits(login);
    connect(&m_module, &NetworkModule::recordReady, this, [this] {
        ShowDeviceParameters();
        ShowSocketProfile();
    });
    connect(
        &m_module, &NetworkModule::socketProfilesAvailable, this, &NetworkSettingsPage::EnableSocketProfiles);
    connect(&m_module, &NetworkModule::loginRefused, this, [this] {
        Command(IDM_NETWORK_ADVANCED, IDM_NETWORK_ADVANCED);
    });
    m_searchTimer = m_seams.clock->makeTimer(kSearchBusyMs, [this] {
        m_searchTimer->stop();
        m_searchBusy = 0;
    });
}

NetworkSettingsPage::~NetworkSettingsPage() {
    Unplug();
}

// Withdraws the login functions, reports the page as closed and drops the signals. Clearing
// m_moduleAlive makes a second call return at once, so the destructor can run after an earlier
// Unplug.
void NetworkSettingsPage::Unplug() {
    if (!m_moduleAlive)
        return;
    m_module.setLoginEdits({});
    m_module.SettingsPageClosed();
    disconnect(&m_module, nullptr, this, nullptr);
    m_moduleAlive = nullptr;
}

void NetworkSettingsPage::warn(const QString &message) {
    Forms::MsgBox(message,
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Exclamation,
                  text("String_AppNameMatrix", "Matrix Switcher"),
                  1,
                  this);
}

void NetworkSettingsPage::StartSearchTimer() {
    m_searchBusy = kSearchBusyValue;
    m_searchTimer->start();
}

// A parameter equal to the id unlocks the login edits and leaves m_extendedFields alone, which is
// how the loginRefused handler calls it. With a different parameter the command toggles the
// extended fields.
void NetworkSettingsPage::Command(int id, int parameter) {
    if (id != IDM_NETWORK_ADVANCED)
        return;
    if (parameter == IDM_NETWORK_ADVANCED) {
        EnableLoginFields(true);
        return;
    }
    m_extendedFields = !m_extendedFields;
    EnableNetworkControls(m_extendedFields);
}

// ---- record <-> controls ------------------------------------------------------------------------

void NetworkSettingsPage::ShowDeviceParameters() {
    const BasicConfigFields f = ShowBasicConfig(m_module.recordInUse().module);
    Edit(this, IDC_UPNP_PORT)->setText(f.upnpPort);
    Edit(this, IDC_HTTP_PORT)->setText(f.httpPort);
    Edit(this, IDC_DEVICE_ID)->setText(f.deviceId);
    Edit(this, IDC_DEVICE_ID_TYPE)->setText(f.deviceIdType);
    Edit(this, IDC_USER_NAME)->setText(f.userName);
    Edit(this, IDC_PASSWORD)->setText(f.password);
    Edit(this, IDC_DEVICE_NAME)->setText(f.deviceName);
    Edit(this, IDC_MAC)->setText(f.mac);
    Combo(this, IDC_IP_TYPE)->setCurrentIndex(f.ipType);
    IpEdit(this, IDC_STATIC_IP)->setValue(f.staticIp);
    IpEdit(this, IDC_SUBNET_MASK)->setValue(f.subnetMask);
    IpEdit(this, IDC_GATEWAY)->setValue(f.gateway);
    // The enabled states follow the new record: the address edits depend on its IP type, and the
    // login edits return to the extended-fields state, which undoes an unlocking after a refused
    // login unless the extended fields are on.
    EnableStaticIpFields(f.ipType == 1);
    EnableLoginFields(m_extendedFields);
}

BasicConfigFields NetworkSettingsPage::basicFields() const {
    // User name and password stay empty here: ReadBasicConfig ignores them, and
    // ReadBasicConfigFields takes the login from the module instead.
    BasicConfigFields f;
    f.upnpPort = Edit(this, IDC_UPNP_PORT)->text();
    f.httpPort = Edit(this, IDC_HTTP_PORT)->text();
    f.deviceId = Edit(this, IDC_DEVICE_ID)->text();
    f.deviceIdType = Edit(this, IDC_DEVICE_ID_TYPE)->text();
    f.deviceName = Edit(this, IDC_DEVICE_NAME)->text();
    f.mac = Edit(this, IDC_MAC)->text();
    f.ipType = Combo(this, IDC_IP_TYPE)->currentIndex() == 1 ? 1 : 0;
    f.staticIp = IpEdit(this, IDC_STATIC_IP)->value();
    f.subnetMask = IpEdit(this, IDC_SUBNET_MASK)->value();
    f.gateway = IpEdit(this, IDC_GATEWAY)->value();
    return f;
}

bool NetworkSettingsPage::ReadBasicConfigFields() {
    if (!requireFoundDevice())
        return false;
    FoundDeviceRecord &record = m_module.recordInUse();
    // The login the module holds now authenticates the write; the record carries the new one.
    m_module.SetModuleCredentials(RecordCredentials(record.module));
    // Swapping this with the line above would authenticate the write with the new login, which the
    // device does not hold yet.
    SetRecordCredentials(record.module, m_module.ReadModuleCredentials());
    ReadBasicConfig(basicFields(), record.module);
    return true;
}

void NetworkSettingsPage::ShowSocketProfile() {
    const FoundDeviceRecord &record = m_module.recordInUse();
    int k = GetCheckedNetworkRadio();
    // GetCheckedNetworkRadio also returns 0 when no port is checked, so the button itself is
    // tested. With profileCount 1, a checked third port (k = 2) falls back to the first.
    if (!m_ports[k]->isChecked() || k >= record.profileCount) {
        k = 0;
        m_ports[0]->setChecked(true);
    }
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    const SocketProfileFields f = ::ShowSocketProfile(record.profiles[std::size_t(k)]);
    if (f.baudRate < 0)
        Forms::MsgBox(text("Info_BaudRateNotSupported", "BaudRate value not supported"),
                      Forms::MsgButtons::Ok,
                      Forms::MsgIcon::None,
                      text("String_AppNameMatrix", "Matrix Switcher"),
                      1,
                      this);
    showProfileFields(f);
}

void NetworkSettingsPage::showProfileFields(const SocketProfileFields &f) {
    if (f.baudRate >= 0)
        Combo(this, IDC_BAUD_RATE)->setCurrentIndex(f.baudRate);
    // For the combos from parity to TCP style, -1 clears the selection. profileFields then returns
    // -1 and ReadSocketProfile keeps the record's value, so a value the combo does not list
    // survives a save.
    Combo(this, IDC_PARITY)->setCurrentIndex(f.parity);
    Combo(this, IDC_DATA_BITS)->setCurrentIndex(f.dataBits);
    Combo(this, IDC_STOP_BITS)->setCurrentIndex(f.stopBits);
    Combo(this, IDC_FLOW_CONTROL)->setCurrentIndex(f.flowControl);
    Combo(this, IDC_WORK_MODE)->setCurrentIndex(f.workMode);
    Combo(this, IDC_TCP_COUNT)->setCurrentIndex(f.tcpConnectCount);
    Combo(this, IDC_TCP_STYLE)->setCurrentIndex(f.tcpStyle);
    Combo(this, IDC_MODBUS_TCP)->setCurrentIndex(f.modbusTcp);
    qobject_cast<QCheckBox *>(control(IDC_SYNC_BAUD_RATE))->setChecked(f.syncBaudRate);
    Edit(this, IDC_DEVICE_PORT)->setText(f.devicePort);
    Edit(this, IDC_PC_PORT)->setText(f.pcPort);
    Edit(this, IDC_PC_ADDRESS)->setText(f.pcAddress);
    Edit(this, IDC_PACKAGE_TIME)->setText(f.packageTime);
    Edit(this, IDC_PACKAGE_LENGTH)->setText(f.packageLength);
}

SocketProfileFields NetworkSettingsPage::profileFields() const {
    SocketProfileFields f;
    f.baudRate = Combo(this, IDC_BAUD_RATE)->currentIndex();
    f.parity = Combo(this, IDC_PARITY)->currentIndex();
    f.dataBits = Combo(this, IDC_DATA_BITS)->currentIndex();
    f.stopBits = Combo(this, IDC_STOP_BITS)->currentIndex();
    f.flowControl = Combo(this, IDC_FLOW_CONTROL)->currentIndex();
    f.workMode = Combo(this, IDC_WORK_MODE)->currentIndex();
    f.tcpConnectCount = Combo(this, IDC_TCP_COUNT)->currentIndex();
    f.tcpStyle = Combo(this, IDC_TCP_STYLE)->currentIndex();
    f.modbusTcp = Combo(this, IDC_MODBUS_TCP)->currentIndex();
    f.syncBaudRate = qobject_cast<QCheckBox *>(control(IDC_SYNC_BAUD_RATE))->isChecked();
    f.devicePort = Edit(this, IDC_DEVICE_PORT)->text();
    f.pcPort = Edit(this, IDC_PC_PORT)->text();
    f.pcAddress = Edit(this, IDC_PC_ADDRESS)->text();
    f.packageTime = Edit(this, IDC_PACKAGE_TIME)->text();
    f.packageLength = Edit(this, IDC_PACKAGE_LENGTH)->text();
    return f;
}

bool NetworkSettingsPage::ReadSocketProfileFields() {
    if (!requireFoundDevice())
        return false;
    ReadSocketProfile(profileFields(),
                      m_module.recordInUse().profiles[std::size_t(GetCheckedNetworkRadio())]);
    return true;
}

int NetworkSettingsPage::GetCheckedNetworkRadio() const {
    for (int k = 0; k < 3; ++k)
        if (m_ports[k]->isChecked())
            return k;
    return 0;
}

void NetworkSettingsPage::EnableSocketProfiles(int count) {
    // A count of 2 enables the first two ports and disables the third. If the third was checked,
    // the check moves to the first, so a save does not address a disabled port.
    for (int k = 0; k < 3; ++k)
        m_ports[k]->setEnabled(k < count);
    if (!m_ports[GetCheckedNetworkRadio()]->isEnabled())
        m_ports[0]->setChecked(true);
}

// The login edits are left out because reading a device's settings authenticates with them.
void NetworkSettingsPage::ClearNetworkFields() {
    for (const int id : {IDC_UPNP_PORT,
                         IDC_HTTP_PORT,
                         IDC_DEVICE_ID,
                         IDC_DEVICE_ID_TYPE,
                         IDC_DEVICE_NAME,
                         IDC_MAC,
                         IDC_DEVICE_PORT,
                         IDC_PC_PORT,
                         IDC_PC_ADDRESS,
                         IDC_PACKAGE_TIME,
                         IDC_PACKAGE_LENGTH})
        Edit(this, id)->clear();
}

// Writes endpoint on success alone. Besides the two cases that warn, it returns false without a
// message when the profile's work mode has no endpoint, such as Web to Serial.
bool NetworkSettingsPage::GetSelectedDeviceEndpoint(NetworkEndpoint &endpoint) {
    if (!requireFoundDevice() || !requireLoadedRecord())
        return false;
    const std::optional<NetworkEndpoint> found =
        m_module.SelectedDeviceEndpoint(m_module.slotInUse(), GetCheckedNetworkRadio());
    if (!found)
        return false;
    endpoint = *found;
    return true;
}

// ---- buttons ------------------------------------------------------------------------------------

bool NetworkSettingsPage::requireFoundDevice() {
    if (m_module.recordInUse().found)
        return true;
    warn(text("Info_Hint_SearchDevice", "Please find a device first"));
    return false;
}

bool NetworkSettingsPage::requireLoadedRecord() {
    if (m_module.recordInUse().recordValid)
        return true;
    warn(text("Info_Hint_ClickDevice2LoadConfig", "Please click device to load config first"));
    return false;
}

// Clearing comes first so the previous device's values do not stay on view while the request is
// under way.
void NetworkSettingsPage::onDeviceClicked(int row) {
    ClearNetworkFields();
    m_module.SelectDevice(row);
}

void NetworkSettingsPage::FindViaLan() {
    m_foundViaRs232 = false;
    control(IDC_SAVE_PROFILE)->setEnabled(true);
    ClearNetworkFields();
    // The number of profiles is unknown until a device's settings arrive, so the three ports stay
    // open until socketProfilesAvailable gives the count.
    EnableSocketProfiles(3);
    m_module.ClearDeviceList();
}

void NetworkSettingsPage::FindViaRs232() {
    m_foundViaRs232 = true;
    // Profiles are not written on this route, so their save button stays off until the next LAN
    // search.
    control(IDC_SAVE_PROFILE)->setEnabled(false);
    ClearNetworkFields();
    EnableSocketProfiles(3);
    // The list is emptied before the link is tested, so the results of an earlier search disappear
    // even when the warning follows. A missing deviceLinkConnected function counts as not
    // connected.
    m_module.ResetDeviceList();
    if (!m_seams.deviceLinkConnected || !m_seams.deviceLinkConnected()) {
        warn(text("Hint_DeviceNotConnected", "Please connect to the device"));
        return;
    }
    if (m_seams.requestModuleSettings)
        m_seams.requestModuleSettings();
}

void NetworkSettingsPage::OpenWebsite() {
    if (!m_module.recordInUse().found)
        return;
    // Only a valid IPv4 address of the device reaches the address: nothing else it sent.
    const std::optional<QString> address = m_module.BuildDeviceWebAddress();
    if (!address)
        return;
    const QUrl url(*address);
    if (m_seams.openWebAddress)
        m_seams.openWebAddress(url);
    else
        QDesktopServices::openUrl(url);
}

// Without loaded settings the click has no effect and shows no message, unlike the save buttons.
void NetworkSettingsPage::LoadDefaults() {
    if (m_module.recordInUse().recordValid)
        m_module.SendModuleLoadDefaults();
}

// ReadBasicConfigFields comes last in the chain because it changes the record: the edits must not
// overwrite one whose settings were not loaded. Either route then sends from the changed record.
void NetworkSettingsPage::SaveBasicConfig() {
    if (!requireFoundDevice() || !requireLoadedRecord() || !ReadBasicConfigFields())
        return;
    if (m_foundViaRs232) {
        if (m_seams.sendModuleAtCommand)
            m_seams.sendModuleAtCommand(BuildWannAtCommand(m_module.recordInUse().module));
    } else {
        // Armed before the request goes out, since a status that arrives without the guard is not
        // shown.
        m_module.StartWriteGuard();
        StartSearchTimer();
        m_module.SendModuleWrite();
    }
    // Follows both routes at once, without waiting for the device's answer.
    if (m_seams.ctrlMode && m_seams.ctrlMode() == 1)
        warn(text("Info_Hint_NetworkConfigChanged",
                  "Network configuration changed, so please re-search and connect to device again"));
}

void NetworkSettingsPage::SaveSocketProfile() {
    if (!requireFoundDevice() || !requireLoadedRecord() || !ReadSocketProfileFields())
        return;
    if (m_foundViaRs232)
        return; // the module's profiles are written over the network only
    m_module.StartWriteGuard();
    StartSearchTimer();
    // Sends the profile just read, with the login in the edits; SaveBasicConfig differs by
    // authenticating with the stored login.
    m_module.SendModuleCommand(GetCheckedNetworkRadio());
}
