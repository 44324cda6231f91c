/*
 * Sends set-up requests to the network module over a UDP link and turns the answers into device
 * lists, settings records and signals for two pages. Requests pass through queue(); answers come
 * back through the link's datagram event to HandleModuleReply. Each page has its own list and
 * record, and slotInUse picks the pair when a call or an answer arrives, not when the request was
 * sent. Auto-connect is a chain: a search reply selects a device, which sends Read Config, whose
 * answer raises connectRequested. Settings can also arrive as a report through
 * ModuleSettingsReceived, which needs no search.
 */
#include "switcher/network/network_module.h"

#include "platform/ansi_codepage.h"
#include "switcher/network/ipv4_text.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_settings_fields.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNetworkModule, "veltaro.switcher.networkmodule")

using namespace ModuleProtocol;

namespace {

// The datagram handler captures the bare module pointer, so the link must not deliver anything
// once the module is gone. During construction the pointer is merely stored, not used.
ModuleLinkEvents LinkEventsFor(NetworkModule *module, const NetworkModule::Seams &seams) {
    ModuleLinkEvents events;
    events.datagramReceived = [module](const QByteArray &datagram) { module->HandleModuleReply(datagram); };
    events.trafficLogged = seams.trafficLogged;
    events.messageBox = seams.messageBox;
    return events;
}

} // namespace

// LinkEventsFor reads the member m_seams because the parameter has been moved from by then.
// Members are initialised in declaration order, so m_seams has to stay declared before m_link.
NetworkModule::NetworkModule(UserData &user, Seams seams, const LinkClock &clock)
    : m_user(user), m_seams(std::move(seams)), m_link(LinkEventsFor(this, m_seams), clock) {
    m_writeGuard.setSingleShot(true);
    m_writeGuard.setInterval(kWriteGuardMs);
    connect(&m_writeGuard, &QTimer::timeout, this, &NetworkModule::stopWriteGuard);
}

// The link's events point back to this object, so the link is closed while the members its reply
// handler uses still exist.
NetworkModule::~NetworkModule() {
    m_link.CloseModuleLink();
}

// The English text serves both as the default handed to languageText and as the result when no
// such function is set.
QString NetworkModule::text(const char *key, const char *english) const {
    const QString fallback = QString::fromUtf8(english);
    return m_seams.languageText ? m_seams.languageText(QString::fromLatin1(key), fallback) : fallback;
}

// ---- requests -----------------------------------------------------------------------------------

bool NetworkModule::queue(const QList<Request> &requests) {
    // One empty frame refuses the whole list before the link is touched, so a write and its Save
    // Config are queued together or not at all.
    for (const Request &request : requests)
        if (request.frame.isEmpty())
            return false;
    // Texts and port are taken while the link is closed. A change of language or LocalNetworkPort
    // made while it is open waits until a request finds it closed again.
    if (!m_link.isOpen()) {
        // What the opening may report, in the current language.
        ModuleLinkTexts texts;
        texts.String_AppNameMatrix = text("String_AppNameMatrix", "Matrix Switcher");
        texts.String_Error_Code = text("String_Error_Code", "Error Code");
        texts.Info_CreateSocketFailed = text("Info_CreateSocketFailed", "creating of socket failed");
        texts.Info_BindFailed = text("Info_BindFailed", "binding failed");
        texts.Info_MaybeInUse = text("Info_MaybeInUse", "May be in using");
        m_link.setTexts(texts);
        m_link.setLocalPort(localPort());
    }
    return m_link.QueueUdpFrames(requests);
}

// LocalNetworkPort, or the module's port when config.ini holds no port number.
quint16 NetworkModule::localPort() const {
    // Without the range check the cast would wrap: 65537 would become port 1.
    if (m_user.LocalNetworkPort >= 1 && m_user.LocalNetworkPort <= 0xFFFF)
        return quint16(m_user.LocalNetworkPort);
    qCWarning(lcNetworkModule) << "LocalNetworkPort" << m_user.LocalNetworkPort << "is no port; using"
                               << kModulePort;
    return kModulePort;
}

// All zeros when no row is selected or the MAC text of the row cannot be parsed.
MacAddress NetworkModule::selectedMac() const {
    return ReadDeviceListRow(slotInUse()).value_or(MacAddress{});
}

bool NetworkModule::SendSearchRequest() {
    return queue({SearchRequest(m_policy)});
}

bool NetworkModule::SendModuleReadConfig() {
    return queue({ReadConfigRequest(selectedMac(), ReadModuleCredentials(), m_policy)});
}

// The flag lets Save Config carry the same login as the write it follows: SendModuleWrite uses the
// stored one and passes false, SendModuleCommand uses the edits and passes true.
Request NetworkModule::saveConfigRequest(bool useEdits) {
    const ModuleCredentials login = useEdits ? ReadModuleCredentials() : storedCredentials();
    return SaveConfigRequest(selectedMac(), login, m_policy);
}

bool NetworkModule::SendModuleSaveConfig(bool useEdits) {
    return queue({saveConfigRequest(useEdits)});
}

// A write and its Save Config go to the queue together: a refused write drops the Save Config.
bool NetworkModule::SendModuleWrite() {
    const Request write =
        TransmissionRequest(selectedMac(), storedCredentials(), recordInUse().module, m_policy);
    return queue({write, saveConfigRequest(false)});
}

// k is the zero-based serial port, 0 to 2. It is checked against the array size and not against
// profileCount, so the caller has to choose a port whose profile has been loaded.
bool NetworkModule::SendModuleCommand(int k) {
    if (k < 0 || k >= FoundDeviceRecord::kMaxProfiles)
        return false;
    const Request port = ConfigPortRequest(
        k, selectedMac(), ReadModuleCredentials(), recordInUse().profiles[std::size_t(k)], m_policy);
    return queue({port, saveConfigRequest(true)});
}

bool NetworkModule::SendModuleLoadDefaults() {
    return queue({LoadDefaultsRequest(selectedMac(), ReadModuleCredentials(), m_policy)});
}

// CredentialField keeps the first 5 characters, so longer configured names are cut here.
ModuleCredentials NetworkModule::defaultCredentials() const {
    ModuleCredentials login;
    login.login = CredentialField(m_user.ModuleLoginName);
    login.password = CredentialField(m_user.ModulePassword);
    return login;
}

// Falls back to the configured login until m_stored holds a value.
ModuleCredentials NetworkModule::storedCredentials() const {
    return m_stored.value_or(defaultCredentials());
}

// Each empty edit is replaced on its own: a typed name with an empty password goes out with the
// configured password. Edits that are not connected count as empty.
ModuleCredentials NetworkModule::ReadModuleCredentials() {
    const QString userName = m_loginEdits.userName ? m_loginEdits.userName() : QString();
    const QString password = m_loginEdits.password ? m_loginEdits.password() : QString();
    ModuleCredentials login = defaultCredentials();
    if (!userName.isEmpty())
        login.login = CredentialField(userName);
    if (!password.isEmpty())
        login.password = CredentialField(password);
    // Away from the switch page, one empty edit is enough for fillEmpty to be called with both
    // configured values. The returned login was put together before that, so it does not depend on
    // what fillEmpty does.
    if (slotInUse() != kSwitchPageSlot && (userName.isEmpty() || password.isEmpty()) &&
        m_loginEdits.fillEmpty)
        m_loginEdits.fillEmpty(m_user.ModuleLoginName, m_user.ModulePassword);
    return login;
}

// ---- replies ------------------------------------------------------------------------------------

bool NetworkModule::HandleModuleReply(const QByteArray &datagram) {
    // True means the datagram was a known reply and has been handled; signals have then already
    // been emitted from inside this call.
    const Reply reply = ParseReply(datagram);
    switch (reply.kind) {
    case Reply::Kind::Status:
        onStatus(reply.status);
        return true;
    case Reply::Kind::Search:
        onSearchReply(reply.search);
        return true;
    case Reply::Kind::Settings:
        onSettings(reply.settings);
        return true;
    case Reply::Kind::Dropped:
        break;
    }
    return false;
}

QString NetworkModule::operationName(std::uint8_t operation) const {
    switch (operation) {
    case ResetDevice:
        return text("String_Reset_Device", "Reset Device");
    case ReadConfig:
        return text("String_Read_Config", "Read Config");
    case SaveConfig:
        return text("String_Save_Config", "Save Config");
    case Transmission:
        return text("String_Transmission", "Transmission");
    case LoadDefaults:
        return text("Button_LoadDefault", "Load Defaults");
    default:
        return text("String_ConfigPort", "Config Port");
    }
}

// Statuses of one write (Save Config, Transmission, Config Port) are shown only while its guard is
// set, and each kind once.
bool NetworkModule::mayReportStatus(std::uint8_t operation) {
    // Operations outside this range are reported without a guard and as often as they arrive.
    if (operation < SaveConfig || operation > ConfigPort0 + 2)
        return true;
    if (!writeGuardSet())
        return false;
    // Save Config gives bit 1, the operation after it bit 2, and all later ones bit 4, because the
    // difference is capped at 2. The three serial ports therefore share one message.
    // kWriteGuardArmed is kept in the same variable and must stay clear of these bits, or a first
    // status would count as shown.
    const std::uint8_t kind = std::uint8_t(1u << std::min(operation - SaveConfig, 2));
    const bool shown = m_writeReports & kind;
    m_writeReports |= kind;
    return !shown;
}

void NetworkModule::onStatus(const StatusReply &status) {
    const QString name = operationName(status.operation);
    QString message;
    // Any status other than 'K' is a failure; 'P' is the one that blames the login.
    if (status.status == 'K') {
        const QString ok =
            m_rules.okWord == Rules::OkWord::Ok ? QStringLiteral("OK") : text("String_Success", "Succeeded");
        message = QStringLiteral("%1: %2!").arg(name, ok);
    } else {
        // The module link has already cancelled the request in flight and emptied its queue.
        const QString reason =
            status.status == 'P' ? QStringLiteral("User/Password Error") : QStringLiteral("Other");
        message = QStringLiteral("%1: %2!\n%3 %4")
                      .arg(name, QStringLiteral("failed"), QStringLiteral("Reason:"), reason);
        // Emitted ahead of the guard check, so a refused login is signalled even when its message
        // box is held back.
        if (status.status == 'P')
            emit loginRefused();
    }
    // Asking marks this kind of status as shown, so mayReportStatus is called once per status,
    // right where the message would go out.
    if (mayReportStatus(status.operation))
        emit informationBox(message);
}

void NetworkModule::onSearchReply(const SearchReply &reply) {
    const Slot slot = slotInUse();
    m_records[slot].found = true;
    const FoundDeviceRow row = SearchReplyRow(reply);
    // The list returns a zero-based index, while selectedRow counts from 1 and keeps 0 for no
    // selection.
    const int index = m_lists[slot].AddDeviceListRows(row);
    emit deviceListChanged(slot);
    // SelectListRow announces the new selection to the views, and SelectDevice then reads the
    // configuration. m_autoConnect stays set until onSettings has the answer, so a device that
    // stays silent does not use it up.
    if (m_autoConnect && autoConnectsTo(row, index)) {
        SelectListRow(index);
        SelectDevice(index);
    }
}

// A device heard on two interfaces answers twice; it is read once.
bool NetworkModule::autoConnectsTo(const FoundDeviceRow &row, int index) const {
    // With row 0 selected, selectedRow is 1; a repeated answer that lands on index 0 again
    // compares 1 with 0 + 1 and is passed over. Under FirstFound any selection ends the search for
    // a candidate.
    const int selectedRow = m_records[slotInUse()].selectedRow;
    switch (m_rules.autoConnect) {
    case Rules::AutoConnect::LastConnected:
        return !IpDiffersFromLastConnect(row.ip) && selectedRow != index + 1;
    case Rules::AutoConnect::FirstFound:
        return selectedRow == 0;
    }
    return false;
}

// Leaves found and selectedRow alone; they belong to the list, and callers set them where needed.
void NetworkModule::storeSettings(FoundDeviceRecord &record, const ModuleSettings &settings) {
    record.recordValid = true;
    record.module = settings.module;
    record.profiles = settings.profiles;
    record.profileCount = settings.profileCount;
}

void NetworkModule::onSettings(const ModuleSettings &settings) {
    // The record is filled before any signal goes out, so receivers already read the new settings.
    FoundDeviceRecord &record = recordInUse();
    storeSettings(record, settings);
    emit settingsReceived(slotInUse());
    if (slotInUse() != kSwitchPageSlot) {
        emit recordReady();
        emit socketProfilesAvailable(record.profileCount);
    }
    // found is false after ResetDeviceList, so a late answer still fills the record but does not
    // connect. The flag is cleared before the signal so that a reply handled during it cannot
    // connect a second time.
    if (record.found && m_autoConnect) {
        m_autoConnect = false;
        emit connectRequested();
    }
}

// Does in one step what search, selection and Read Config do together: adds the row, selects it
// and stores the settings. It neither raises connectRequested nor clears m_autoConnect.
void NetworkModule::ModuleSettingsReceived(const ModuleSettingsReport &report) {
    const Slot slot = slotInUse();
    FoundDeviceRecord &record = m_records[slot];
    ModuleSettings settings = SettingsFromReport(report);
    if (slot != kSwitchPageSlot)
        CompleteReportedSettings(settings);
    record.found = true;
    storeSettings(record, settings);
    const FoundDeviceRow row{Ansi::decode(report.deviceName), report.ipText, report.macText, report.version};
    record.selectedRow = m_lists[slot].AddDeviceListRows(row) + 1;
    emit deviceListChanged(slot);
    emit settingsReceived(slot);
    if (slot != kSwitchPageSlot) {
        emit recordReady();
        emit socketProfilesAvailable(record.profileCount);
    }
}

// ---- write guard --------------------------------------------------------------------------------

void NetworkModule::StartWriteGuard() {
    // Plain assignment drops the bits of the previous write, so each kind of status can be shown
    // once more. Under WhileGuardRuns the timer starts afresh; under UntilPageCloses the guard
    // lasts until SettingsPageClosed.
    m_writeReports = kWriteGuardArmed;
    if (m_rules.reports == Rules::Reports::WhileGuardRuns)
        m_writeGuard.start();
}

void NetworkModule::SettingsPageClosed() {
    if (m_rules.reports == Rules::Reports::UntilPageCloses)
        stopWriteGuard();
}

// Reached from the timeout and from closing the page; stopping an idle timer does nothing.
void NetworkModule::stopWriteGuard() {
    m_writeReports = 0;
    m_writeGuard.stop();
}

// ---- auto-connect and the last connected address ------------------------------------------------

bool NetworkModule::IpDiffersFromLastConnect(QStringView text) const {
    const std::optional<std::uint32_t> address = ParseIpv4Text(text);
    const std::uint32_t stored = std::uint32_t(m_user.LastNetConnectIP1 & 0xFF) << 24 |
                                 std::uint32_t(m_user.LastNetConnectIP2 & 0xFF) << 16 |
                                 std::uint32_t(m_user.LastNetConnectIP3 & 0xFF) << 8 |
                                 std::uint32_t(m_user.LastNetConnectIP4 & 0xFF);
    return !address || *address != stored;
}

bool NetworkModule::StoreLastConnectIp(QStringView text) {
    const std::optional<std::uint32_t> address = ParseIpv4Text(text);
    // A bad text leaves all four stored octets as they were.
    if (!address) {
        qCWarning(lcNetworkModule) << "not an IPv4 address, not stored:" << text;
        return false;
    }
    m_user.LastNetConnectIP1 = int32_t(*address >> 24);
    m_user.LastNetConnectIP2 = int32_t((*address >> 16) & 0xFF);
    m_user.LastNetConnectIP3 = int32_t((*address >> 8) & 0xFF);
    m_user.LastNetConnectIP4 = int32_t(*address & 0xFF);
    return true;
}

// ---- found-device lists -------------------------------------------------------------------------

NetworkModule::Slot NetworkModule::slotInUse() const {
    // Without the callback the network page is assumed.
    return m_seams.isSwitchPageCurrent && m_seams.isSwitchPageCurrent() ? kSwitchPageSlot : kNetworkPageSlot;
}

// Module and profiles keep their old bytes; recordValid is what tells readers not to use them.
void NetworkModule::ResetDeviceList() {
    const Slot slot = slotInUse();
    FoundDeviceRecord &record = m_records[slot];
    record.found = record.recordValid = false;
    record.selectedRow = 0;
    m_lists[slot].clear();
    emit deviceListChanged(slot);
}

// The list is emptied first, so the answers to this search build it anew.
bool NetworkModule::ClearDeviceList() {
    ResetDeviceList();
    return SendSearchRequest();
}

// Marks the row without contacting the device; row is zero-based and ignored when the list has no
// such row.
void NetworkModule::SelectListRow(int row) {
    const Slot slot = slotInUse();
    if (!m_lists[slot].row(row))
        return;
    m_records[slot].selectedRow = row + 1;
    emit deviceListChanged(slot);
}

void NetworkModule::SelectDevice(int row) {
    const Slot slot = slotInUse();
    const FoundDeviceRow *selected = m_lists[slot].row(row);
    if (!selected)
        return;
    // Must come before SendModuleReadConfig, which takes the target's MAC from the selected row.
    // The address is remembered even if the device never answers.
    m_records[slot].selectedRow = row + 1;
    if (const std::optional<std::uint32_t> address = RowIpAddress(*selected))
        StoreLastConnectIp(Ipv4Text(*address));
    SendModuleReadConfig();
}

std::optional<std::uint32_t> NetworkModule::GetSelectedDeviceIp(Slot slot) const {
    // With nothing selected the index is -1, and the code relies on row() giving null for it; the
    // other lookups by selectedRow do the same.
    const FoundDeviceRow *row = m_lists[slot].row(m_records[slot].selectedRow - 1);
    return row ? RowIpAddress(*row) : std::nullopt;
}

std::optional<MacAddress> NetworkModule::ReadDeviceListRow(Slot slot) const {
    const FoundDeviceRow *row = m_lists[slot].row(m_records[slot].selectedRow - 1);
    if (!row)
        return std::nullopt;
    return ParseMacText(row->mac);
}

std::optional<NetworkEndpoint> NetworkModule::SelectedDeviceEndpoint(Slot slot, int k) const {
    const FoundDeviceRecord &record = m_records[slot];
    const std::optional<std::uint32_t> address = GetSelectedDeviceIp(slot);
    if (!address || !record.recordValid)
        return std::nullopt;
    // A port without a loaded profile falls back to the first: with profileCount 1, k = 2 uses
    // profile 0.
    const int profile = k >= 0 && k < record.profileCount ? k : 0;
    return EndpointForProfile(*address, record.profiles[std::size_t(profile)]);
}

std::optional<QString> NetworkModule::BuildDeviceWebAddress() const {
    const Slot slot = slotInUse();
    const FoundDeviceRow *row = m_lists[slot].row(m_records[slot].selectedRow - 1);
    // The leading :: reaches the free function; the member of the same name would hide it.
    return row ? ::BuildDeviceWebAddress(*row) : std::nullopt;
}

void NetworkModule::SortDeviceList(Slot slot, int column) {
    FoundDeviceRecord &record = m_records[slot];
    // The list is given the selected index and returns where that row ended up, so the selection
    // follows its device. Both pages' lists share the one sort state m_sort.
    record.selectedRow = m_lists[slot].SortByColumn(column, m_sort, record.selectedRow - 1) + 1;
    emit deviceListChanged(slot);
}
