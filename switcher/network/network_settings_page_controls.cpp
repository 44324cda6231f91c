// The controls of the Network Settings page: where they stand, their texts and their lists.
#include "switcher/network/network_settings_page.h"

#include "platform/ip_address_edit.h"
#include "switcher/network/device_list_binding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Sizes of the layout: labels 95 wide (the serial labels 196, room for the line settings in
// Russian, "Чётность/Биты данных/Стоп-биты", with a gap before its lists), edits and combos 130
// wide; the transmission style's list as wide as its longest entry ("Transparent transmission")
// needs, and the frame around it.  The line settings' three lists stand in a row: the parity's,
// then the data bits' and the stop bits', each as wide as a digit needs beside its arrow.
constexpr int kLabelWidth = 95;
constexpr int kSerialLabelWidth = 196;
constexpr int kFieldWidth = 130;
constexpr int kWideField = 150;
constexpr int kStyleField = 176;
constexpr int kParityField = 75;
constexpr int kDigitField = 38;
constexpr int kLineFieldGap = 2;
constexpr int kRowPitch = 22;
constexpr int kLeft = 50;
constexpr int kBasicTop = 262;
// Comes to 50 + 95 + 130 + 25 = 300. The first column's fields start 5 pixels past their labels,
// at 150, and end at 280, so 20 pixels stay free between the columns.
constexpr int kSecondColumn = kLeft + kLabelWidth + kFieldWidth + 25;
constexpr int kGroupLeft = 590;
constexpr int kGroupTop = 20;
constexpr int kSerialLeft = kGroupLeft + 10;
// Comes to 590 + 10 + 196 + 5 = 801, so a wider label moves the fields and, through
// createProfileControls, widens the frame as well.
constexpr int kSerialField = kSerialLeft + kSerialLabelWidth + 5;
constexpr int kSerialTop = kGroupTop + 58;

// Ties a label's control id to its language key and English text. Each id in the table must have
// been made by addLabel before RefreshNetworkTexts runs, since that method uses the looked-up
// label directly. Label 6016 is kept out because its text is joined from three keys.
struct LabelText {
    int id;
    const char *key;
    const char *english;
};

// The labels' language keys with their English texts.
constexpr LabelText kLabelTexts[] = {
    {NetworkSettingsPage::IDC_SEARCH_LIST_TITLE,
     "String_Search_List",
     "Search List (Click device to load configuration)"},
    {NetworkSettingsPage::IDC_BASIC_CONFIG_TITLE, "String_Basic_Config", "Basic config"},
    {6003, "String_UPNP_Port", "UPNP Port"},
    {6004, "String_HTTP_Port", "HTTP Port"},
    {6005, "String_Device_ID", "Device ID"},
    {6006, "String_Device_Type", "Device ID Type"},
    {6007, "String_User_Name", "User Name"},
    {6008, "String_Password", "Password"},
    {6009, "String_DeviceName", "Device Name"},
    {6010, "String_MACAddress", "MAC Address"},
    {6011, "String_IP_Type", "IP Type"},
    {6012, "String_Static_IP", "Static IP"},
    {6013, "String_Sub_Mask", "Subnet Mask"},
    {6014, "String_Gateway", "Gateway"},
    {6015, "String_BaudRate", "Baud Rate"},
    {6017, "String_StreamControl", "Stream Control"},
    {6018, "String_Device_Port", "Device Port"},
    {6019, "String_PC_Port", "PC Port"},
    {6020, "String_PC_IP_or_Domain", "PC IP/Domain"},
    {6021, "String_Work_Mode", "Work Mode"},
    {6022, "String_TCP_NUM", "TCP Server connect count"},
    {6023, "String_TCP_Mode", "TCP Server style"},
    {6024, "String_Modbus_TCP", "ModbusTCP"},
    {6025, "String_Package_Time", "Package time (ms)"},
    {6026, "String_Package_Length", "Package Length (Bytes)"},
};

// Replaces the entries but keeps the selected position, so a language change leaves the choice
// alone. Filling an empty combo makes Qt select entry 0, so the old index is set again: a new
// combo stays at -1, with nothing chosen, and an index past the end of a shorter list becomes -1
// too.
void Refill(QComboBox *combo, const QStringList &items) {
    const int index = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

} // namespace

// Falls back to the English text when the languageText seam is empty.
QString NetworkSettingsPage::text(const char *key, const char *english) const {
    const QString fallback = QString::fromUtf8(english);
    return m_seams.languageText ? m_seams.languageText(QString::fromLatin1(key), fallback) : fallback;
}

// Registers the label twice: m_labels gives RefreshNetworkTexts a QLabel to set the text on, and
// m_controls lets setEnabled grey it by id along with its field. It stays blank until the texts
// are refreshed.
void NetworkSettingsPage::addLabel(int id, int x, int y, int width) {
    auto *label = new QLabel(this);
    label->setGeometry(x, y, width, kRowPitch - 2);
    m_labels.insert(id, label);
    m_controls.insert(id, label);
}

QLineEdit *NetworkSettingsPage::addEdit(int id, int x, int y, int width) {
    auto *edit = new QLineEdit(this);
    edit->setGeometry(x, y, width, kRowPitch - 2);
    m_controls.insert(id, edit);
    return edit;
}

QComboBox *NetworkSettingsPage::addCombo(int id, int x, int y, int width) {
    auto *combo = new QComboBox(this);
    combo->setGeometry(x, y, width, kRowPitch - 2);
    m_controls.insert(id, combo);
    return combo;
}

IpAddressEdit *NetworkSettingsPage::addIpEdit(int id, int x, int y) {
    auto *edit = new IpAddressEdit(this);
    edit->setGeometry(x, y, kFieldWidth, kRowPitch - 2);
    m_controls.insert(id, edit);
    return edit;
}

// The handler takes no argument, so Qt drops the checked flag of the signal. The height is 1.2 x
// 22 = 26.4, cut to 26.
QPushButton *NetworkSettingsPage::addButton(int id, int x, int y, void (NetworkSettingsPage::*clicked)()) {
    auto *button = new QPushButton(this);
    button->setGeometry(x, y, 120, int(1.2 * kRowPitch));
    connect(button, &QPushButton::clicked, this, clicked);
    m_controls.insert(id, button);
    return button;
}

// Meant to run once: a second call would lay a new set of widgets over the old one and point
// m_controls at it. fillCombos comes last because it needs its combos registered. Labels, buttons
// and the frame title get their text only in RefreshNetworkTexts.
void NetworkSettingsPage::createControls() {
    addLabel(IDC_SEARCH_LIST_TITLE, kLeft, 50, kListWidth);
    auto *list = new QTreeWidget(this);
    list->setGeometry(kLeft, 72, kListWidth, 115);
    m_list = DeviceListBinding::Bind(list, m_module, NetworkModule::kNetworkPageSlot, kListWidth);
    m_list->rowActivated = [this](int row) { onDeviceClicked(row); };
    m_controls.insert(IDC_DEVICE_LIST, list);
    // A page laid out by the mode starts in the basic layout, 40 pixels further right.
    const int shift = m_seams.layoutFollowsMode ? 40 : 0;
    // The buttons are 120 wide and stand 122 apart, at 54, 176, 298 and 420. With the shift they
    // stand at 94, 216, 338 and 466, the last one moved by 6 more pixels.
    addButton(IDC_FIND_VIA_LAN, 54 + shift, 200, &NetworkSettingsPage::FindViaLan);
    addButton(IDC_FIND_VIA_RS232, 176 + shift, 200, &NetworkSettingsPage::FindViaRs232);
    addButton(IDC_OPEN_WEBSITE, 298 + shift, 200, &NetworkSettingsPage::OpenWebsite);
    addButton(IDC_LOAD_DEFAULTS, 420 + shift + (shift ? 6 : 0), 200, &NetworkSettingsPage::LoadDefaults);
    // Must match the left edge given to the button above, since LayoutNetworkPageForMode places it
    // from this value and not from its current position.
    m_rs232Left = 176 + shift;
    addLabel(IDC_BASIC_CONFIG_TITLE, kLeft, 238, kListWidth);
    createBasicControls();
    createProfileControls();
    fillCombos();
}

// Lays out two columns of six rows. The labels take consecutive ids, from 6003 on the left and
// from 6009 on the right, so the fields must stay in the order of those ids.
void NetworkSettingsPage::createBasicControls() {
    const int edits[] = {
        IDC_UPNP_PORT, IDC_HTTP_PORT, IDC_DEVICE_ID, IDC_DEVICE_ID_TYPE, IDC_USER_NAME, IDC_PASSWORD};
    for (int row = 0; row < 6; ++row) {
        const int y = kBasicTop + row * kRowPitch;
        addLabel(6003 + row, kLeft, y, kLabelWidth);
        QLineEdit *edit = addEdit(edits[row], kLeft + kLabelWidth + 5, y, kFieldWidth);
        // The first four fields are numbers. The validator limits typing, not setText, and treats
        // an empty box as unfinished input, so code that reads these fields can still meet empty
        // text.
        if (row < 4)
            edit->setValidator(new QIntValidator(0, 65535, edit));
    }
    // Replaces the 0 to 65535 validator that the loop has just set, so it must come after the
    // loop.
    qobject_cast<QLineEdit *>(control(IDC_DEVICE_ID_TYPE))->setValidator(new QIntValidator(0, 1, this));
    // The module's login is a secret: never shown in clear.
    qobject_cast<QLineEdit *>(control(IDC_PASSWORD))->setEchoMode(QLineEdit::Password);
    // The limit counts UTF-16 units, not encoded bytes, and also cuts longer text that is set from
    // code.
    qobject_cast<QLineEdit *>(control(IDC_USER_NAME))->setMaxLength(ModuleCredentials::kMaxCharacters);
    qobject_cast<QLineEdit *>(control(IDC_PASSWORD))->setMaxLength(ModuleCredentials::kMaxCharacters);

    const int x = kSecondColumn + kLabelWidth + 5;
    for (int row = 0; row < 6; ++row)
        addLabel(6009 + row, kSecondColumn, kBasicTop + row * kRowPitch, kLabelWidth);
    addEdit(IDC_DEVICE_NAME, x, kBasicTop, kFieldWidth)->setMaxLength(ModuleRecord::kNameSize);
    // Room for six two-digit pairs and five separators: 12 + 5 = 17.
    addEdit(IDC_MAC, x, kBasicTop + kRowPitch, kFieldWidth)->setMaxLength(17);
    QComboBox *ipType = addCombo(IDC_IP_TYPE, x, kBasicTop + 2 * kRowPitch, kFieldWidth);
    // Index 1 is "Static IP" in fillCombos, so the two must change together. The activated signal
    // comes only from a choice by the user; code that sets the index has to call
    // EnableStaticIpFields itself.
    connect(ipType, &QComboBox::activated, this, [this](int index) { EnableStaticIpFields(index == 1); });
    addIpEdit(IDC_STATIC_IP, x, kBasicTop + 3 * kRowPitch);
    addIpEdit(IDC_SUBNET_MASK, x, kBasicTop + 4 * kRowPitch);
    addIpEdit(IDC_GATEWAY, x, kBasicTop + 5 * kRowPitch);
    addButton(IDC_SAVE_BASIC, 420, 440, &NetworkSettingsPage::SaveBasicConfig);
}

// The frame and the fields are siblings, all children of the page. The frame is created first so
// that it lies beneath them; created later, it would cover them and take their mouse clicks.
void NetworkSettingsPage::createProfileControls() {
    auto *group = new QGroupBox(this);
    // The width is 801 + 176 + 10 - 590 = 397, which ends the frame 10 pixels right of the style
    // list, the widest field.
    group->setGeometry(kGroupLeft, kGroupTop, kSerialField + kStyleField + 10 - kGroupLeft, 470);
    m_controls.insert(IDC_PORT_GROUP, group);
    auto *ports = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        m_ports[k] = new QRadioButton(this);
        m_ports[k]->setGeometry(kSerialLeft + k * 100, kGroupTop + 24, 95, kRowPitch - 2);
        // The id in the button group is the port number, 0 to 2, the same offset that is added to
        // IDC_PORT0 below. No button is checked here.
        ports->addButton(m_ports[k], k);
        m_controls.insert(IDC_PORT0 + k, m_ports[k]);
    }
    const int y0 = kSerialTop;
    for (int row = 0; row < 12; ++row)
        addLabel(6015 + row, kSerialLeft, y0 + row * kRowPitch, kSerialLabelWidth);
    addCombo(IDC_BAUD_RATE, kSerialField, y0, kWideField);
    // Puts the data bits at 801 + 75 + 2 = 878 and the stop bits at 878 + 38 + 2 = 918, on the one
    // row that label 6016 names as a whole.
    const int dataBits = kSerialField + kParityField + kLineFieldGap;
    addCombo(IDC_PARITY, kSerialField, y0 + kRowPitch, kParityField);
    addCombo(IDC_DATA_BITS, dataBits, y0 + kRowPitch, kDigitField);
    addCombo(IDC_STOP_BITS, dataBits + kDigitField + kLineFieldGap, y0 + kRowPitch, kDigitField);
    addCombo(IDC_FLOW_CONTROL, kSerialField, y0 + 2 * kRowPitch, kFieldWidth);
    addEdit(IDC_DEVICE_PORT, kSerialField, y0 + 3 * kRowPitch, kWideField)
        ->setValidator(new QIntValidator(0, 65535, this));
    addEdit(IDC_PC_PORT, kSerialField, y0 + 4 * kRowPitch, kFieldWidth)
        ->setValidator(new QIntValidator(0, 65535, this));
    addEdit(IDC_PC_ADDRESS, kSerialField, y0 + 5 * kRowPitch, kFieldWidth)
        ->setMaxLength(SocketProfile::kPcAddressSize);
    addCombo(IDC_WORK_MODE, kSerialField, y0 + 6 * kRowPitch, kFieldWidth);
    addCombo(IDC_TCP_COUNT, kSerialField, y0 + 7 * kRowPitch, kFieldWidth);
    addCombo(IDC_TCP_STYLE, kSerialField, y0 + 8 * kRowPitch, kStyleField);
    addCombo(IDC_MODBUS_TCP, kSerialField, y0 + 9 * kRowPitch, kFieldWidth);
    addEdit(IDC_PACKAGE_TIME, kSerialField, y0 + 10 * kRowPitch, kFieldWidth)
        ->setValidator(new QIntValidator(0, 255, this));
    // The upper bound is the largest 32-bit int, the type QIntValidator takes its bounds in, so in
    // effect only negative numbers are kept out.
    addEdit(IDC_PACKAGE_LENGTH, kSerialField, y0 + 11 * kRowPitch, kFieldWidth)
        ->setValidator(new QIntValidator(0, 0x7FFFFFFF, this));
    auto *sync = new QCheckBox(this);
    sync->setGeometry(kSerialLeft, y0 + 12 * kRowPitch, kSerialLabelWidth + kWideField, kRowPitch - 2);
    m_controls.insert(IDC_SYNC_BAUD_RATE, sync);
    addButton(IDC_SAVE_PROFILE, 670, 440, &NetworkSettingsPage::SaveSocketProfile);
}

// Runs at creation and again on each text refresh. Entries may change their wording but must keep
// their order, since Refill carries the selection over by position.
void NetworkSettingsPage::fillCombos() {
    // Yields null for an id that is not a combo, and Refill uses the pointer directly, so each id
    // below must come from addCombo.
    const auto combo = [this](int id) { return qobject_cast<QComboBox *>(control(id)); };
    Refill(combo(IDC_IP_TYPE),
           {text("String_Auto_IP_DHCP", "Auto IP (DHCP)"), text("String_Static_IP", "Static IP")});
    QStringList bauds;
    for (const std::uint32_t baud : kModuleBaudRates)
        bauds << QString::number(baud);
    // The entries follow kModuleBaudRates one for one, so an index in this combo is also an index
    // into that table.
    Refill(combo(IDC_BAUD_RATE), bauds);
    Refill(combo(IDC_PARITY),
           {text("Parity_None", "None"),
            text("Parity_Odd", "Odd"),
            text("Parity_Even", "Even"),
            text("Parity_Mark", "Mark"),
            text("Parity_Space", "Space")});
    Refill(combo(IDC_DATA_BITS), {"5", "6", "7", "8"});
    Refill(combo(IDC_STOP_BITS), {"1", "2"});
    Refill(combo(IDC_FLOW_CONTROL),
           {text("String_None", "None"), text("String_Hardware", "Hardware"), text("String_RS485", "RS485")});
    Refill(combo(IDC_WORK_MODE),
           {text("String_UDP", "UDP"),
            text("String_TCP_Client", "TCP Client"),
            text("String_UDP_Server", "UDP Server"),
            text("String_TCP_Server", "TCP Server"),
            text("String_HTTPD_Client", "HTTPD Client"),
            text("String_Web_To_Serial", "Web to Serial"),
            text("String_TCP_Auto", "TCP Auto")});
    Refill(combo(IDC_TCP_COUNT), {"1", "2", "3", "4", "5", "6", "7", "8"});
    Refill(combo(IDC_TCP_STYLE),
           {text("String_TCP_Style_Transparent", "Transparent transmission"),
            text("String_TCP_Style_No_Discard", "As ID (No ID Discard)"),
            text("String_TCP_Style_No_Broadcast", "As ID (No ID Broadcast)")});
    Refill(combo(IDC_MODBUS_TCP), {text("String_None", "None"), QStringLiteral("ModbusTCP")});
}

// Sets the texts in place, so it can run again after a language change without touching what the
// user has typed. It needs createControls to have run, and the static casts rely on each id having
// been registered with that widget type.
void NetworkSettingsPage::RefreshNetworkTexts() {
    for (const LabelText &label : kLabelTexts)
        m_labels.value(label.id)->setText(text(label.key, label.english));
    // Label 6016 covers three lists, so its text is joined from three keys, in English
    // "Parity/Data Bit/Stop Bit", in the order of the lists from left to right.
    m_labels.value(6016)->setText(QStringLiteral("%1/%2/%3")
                                      .arg(text("String_Parity", "Parity"),
                                           text("String_DataBit", "Data Bit"),
                                           text("String_StopBit", "Stop Bit")));
    static_cast<QGroupBox *>(control(IDC_PORT_GROUP))
        ->setTitle(text("String_Select_Config_Port", "Select config port"));
    for (int k = 0; k < 3; ++k)
        m_ports[k]->setText(QStringLiteral("%1 %2").arg(text("String_Port", "Port")).arg(k));
    static_cast<QPushButton *>(control(IDC_FIND_VIA_LAN))
        ->setText(text("Button_SearchDevice", "Find via LAN"));
    static_cast<QPushButton *>(control(IDC_FIND_VIA_RS232))
        ->setText(text("Button_FindViaUART", "Find via RS-232"));
    static_cast<QPushButton *>(control(IDC_OPEN_WEBSITE))->setText(text("Button_OpenWeb", "Open Website"));
    static_cast<QPushButton *>(control(IDC_LOAD_DEFAULTS))
        ->setText(text("Button_LoadDefault", "Load Defaults"));
    static_cast<QPushButton *>(control(IDC_SAVE_BASIC))->setText(text("String_Save_Config", "Save Config"));
    static_cast<QPushButton *>(control(IDC_SAVE_PROFILE))->setText(text("String_Save_Config", "Save Config"));
    static_cast<QCheckBox *>(control(IDC_SYNC_BAUD_RATE))
        ->setText(text("String_Sync_BaudRate", "Sync BaudRate(RFC2217 similar)"));
    // The combos hold translated entries too, so they are refilled; Refill keeps the selections.
    fillCombos();
    m_list->SetupListView(m_seams.languageText);
}

// Skips ids that have no control. This overload hides QWidget::setEnabled(bool) within the class,
// so enabling the page itself needs the qualified name.
void NetworkSettingsPage::setEnabled(std::initializer_list<int> ids, bool on) {
    for (const int id : ids)
        if (QWidget *widget = control(id))
            widget->setEnabled(on);
}

// Covers the login fields too, so a later call here overrides EnableLoginFields. It leaves alone
// the device name, MAC, IP type and static address, the device and PC ports, and the serial
// parameters.
void NetworkSettingsPage::EnableNetworkControls(bool on) {
    setEnabled({6003, 6004, 6005, 6006, 6007, 6008, 6020, 6021, 6022, 6023, 6024, 6025, 6026}, on);
    setEnabled({IDC_UPNP_PORT,
                IDC_HTTP_PORT,
                IDC_DEVICE_ID,
                IDC_DEVICE_ID_TYPE,
                IDC_USER_NAME,
                IDC_PASSWORD,
                IDC_PC_ADDRESS,
                IDC_PACKAGE_TIME,
                IDC_PACKAGE_LENGTH},
               on);
    setEnabled({IDC_WORK_MODE, IDC_TCP_COUNT, IDC_TCP_STYLE, IDC_MODBUS_TCP, IDC_SYNC_BAUD_RATE}, on);
}

// Shares no id with EnableNetworkControls, so the two can be called in either order.
void NetworkSettingsPage::EnableNetworkModeControls(bool on) {
    setEnabled({6015, 6016, 6017, IDC_BAUD_RATE, IDC_PARITY, IDC_DATA_BITS, IDC_STOP_BITS, IDC_FLOW_CONTROL},
               on);
}

void NetworkSettingsPage::ApplyAdvancedMode(bool advanced) {
    if (m_seams.layoutFollowsMode)
        LayoutNetworkPageForMode(advanced);
    else
        EnableNetworkModeControls(advanced);
}

// Safe to repeat with the same mode: the shift is applied only when the mode changes, while the
// enabling, the visibility and the RS-232 position are set on each call.
void NetworkSettingsPage::LayoutNetworkPageForMode(bool advanced) {
    EnableNetworkModeControls(advanced);
    // m_advancedLayout starts false, matching the positions from createControls. Going advanced
    // from the shifted start moves "Find via LAN" from 94 to 49 and "Open Website" from 338 to
    // 293; going back adds the same 45 pixels.
    if (advanced != m_advancedLayout) {
        const int dx = advanced ? -kModeShift : kModeShift;
        for (const int id : {IDC_FIND_VIA_LAN, IDC_OPEN_WEBSITE, IDC_LOAD_DEFAULTS})
            control(id)->move(control(id)->pos() + QPoint(dx, 0));
        // Moves the stored position along with the other buttons, here from 216 to 171, which is 2
        // pixels past the end of "Find via LAN" at 169.
        m_rs232Left += dx;
        m_advancedLayout = advanced;
    }
    control(IDC_LOAD_DEFAULTS)->setVisible(advanced);
    QWidget *rs232 = control(IDC_FIND_VIA_RS232);
    // Computed from the stored position, not from where the button stands; otherwise each repeated
    // basic call would push it further left.
    const int left = advanced ? m_rs232Left : m_rs232Left - (fontMetrics().averageCharWidth() + 120);
    rs232->move(left, rs232->y());
}

// The labels 6007 and 6008 change with their edits.
void NetworkSettingsPage::EnableLoginFields(bool on) {
    setEnabled({6007, 6008, IDC_USER_NAME, IDC_PASSWORD}, on);
}

// Switches address, mask and gateway together with their labels; the IP type list calls it with
// false for DHCP.
void NetworkSettingsPage::EnableStaticIpFields(bool on) {
    setEnabled({6012, 6013, 6014, IDC_STATIC_IP, IDC_SUBNET_MASK, IDC_GATEWAY}, on);
}
