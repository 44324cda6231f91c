#include "videowall/uart_page.h"

#include "videowall/videowall_commands.h"
#include "videowall/videowall_store.h"

#include "switcher/com_port_list.h"
#include "switcher/control_groups.h"
#include "switcher/send_command.h"
#include "switcher/switcher_links.h"

#include "platform/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace {

using namespace ControlStyle;
using R = ControlRect;

const QString kUartCaption = QStringLiteral("UART Settings");
const QString kProgramCaption = QStringLiteral("Program");
const QString kMainMarker = QStringLiteral("-MAIN");
enum BoxIcon { Information, Exclamation, Error };

constexpr int kLabelLeft = 30;
constexpr int kListLeft = 100;
constexpr int kRowTop = 50;
constexpr int kRowPitch = 30;
constexpr int kButtonWidth = 120;

} // namespace

// ---- the upload -----------------------------------------------------------------------------------

void UartUpload::StepFirmwareProgress() {
    const int percent = progress.step();
    if (page)
        page->SetFirmwareProgress(percent);
    if (gbFirmwareBusy && ++blocksEchoed >= blocksQueued)
        gbFirmwareBusy = false;
}

// ---- the page -------------------------------------------------------------------------------------

UartPage::UartPage(UartPageSetup setup, UartUpload &upload, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_upload(upload) {
    setObjectName(QStringLiteral("UART Settings"));
    setFont(m_setup.font);
    m_upload.page = this;
    CreateUartControls();
    ResetUartCombos();
    SetFirmwareProgress(m_upload.progress.percent());
    ShowLinkState(m_setup.links && m_setup.links->isSerialOpen());
}

UartPage::~UartPage() = default;

QString UartPage::text(const char *key) const {
    const QString k = QString::fromLatin1(key);
    return m_setup.text ? m_setup.text(k) : k;
}

void UartPage::CreateUartControls() {
    const auto text = [this](const char *key) { return ControlTextSource([this, key] { return this->text(key); }); };
    const int abs = Relation::kAbsolute;
    const uint32_t shown = kChild | kVisible;
    const uint32_t push = shown | kTabStop | kDefPushButton;
    const uint32_t check = shown | kTabStop | kAutoCheckBox;
    const uint32_t dropDown = shown | kTabStop | kVScroll | kComboDropDownList;
    const int buttonTop = kRowTop + 5 * kRowPitch + 10;
    const int flowTop = buttonTop + kRowPitch + 15;
    const int checkTop = flowTop + 24;
    const int fileLeft = kLabelLeft + 150;
    const int upgradeLeft = 480;

    const ControlTemplate statics[] = {
        MakeControl(PortLabel, 0, abs, R{kLabelLeft, kRowTop + 4, 65, 20}, shown, text("String_Port")),
        MakeControl(BaudLabel, 0, abs, R{kLabelLeft, kRowTop + kRowPitch + 4, 65, 20}, shown, text("String_BaudRate")),
        MakeControl(DataBitLabel, 0, abs, R{kLabelLeft, kRowTop + 2 * kRowPitch + 4, 65, 20}, shown, text("String_DataBit")),
        MakeControl(ParityLabel, 0, abs, R{kLabelLeft, kRowTop + 3 * kRowPitch + 4, 65, 20}, shown, text("String_Parity")),
        MakeControl(StopBitLabel, 0, abs, R{kLabelLeft, kRowTop + 4 * kRowPitch + 4, 65, 20}, shown, text("String_StopBit")),
        MakeControl(FlowLabel, 0, abs, R{kLabelLeft, flowTop, 150, 20}, shown, text("String_StreamControl")),
        MakeControl(UpgradeTitle, 0, abs, R{upgradeLeft, kRowTop, 250, 20}, shown, text("String_FWUpgrade")),
        MakeControl(ZeroLabel, 0, abs, R{upgradeLeft, kRowTop + 35, 40, 20}, shown | kStaticCenter),
        MakeControl(HundredLabel, 0, abs, R{upgradeLeft + 44 + 170 + 4, kRowTop + 35, 40, 20}, shown | kStaticCenter),
        MakeControl(FileLine, 0, abs, R{350, 125, 380, 20}, shown),
    };
    const ControlTemplate buttons[] = {
        MakeControl(ConnectButton, 0, abs, R{kLabelLeft, buttonTop, kButtonWidth, 26}, push, text("Button_Connect")),
        MakeControl(DisconnectButton, 0, abs, R{kLabelLeft + kButtonWidth + 10, buttonTop, kButtonWidth, 26}, push,
                    text("Button_Disonnect")),
        MakeControl(ConnectedButton, 0, abs, R{kLabelLeft + 2 * (kButtonWidth + 10), buttonTop, kButtonWidth, 26},
                    shown | kDisabled, text("String_Connected")),
        MakeControl(DtrDsr, 0, abs, R{kLabelLeft, checkTop, 110, 22}, check, text("String_DTR_DSR")),
        MakeControl(RtsCts, 0, abs, R{kLabelLeft, checkTop + 24, 110, 22}, check, text("String_RTS_CTS")),
        MakeControl(XonXoff, 0, abs, R{kLabelLeft, checkTop + 48, 110, 22}, check, text("String_XON_XOFF")),
        MakeControl(LoadFileButton, 0, abs, R{fileLeft, checkTop - 2, kButtonWidth, 26}, push, text("String_FILE_SELECT")),
        MakeControl(ProgramButton, 0, abs, R{fileLeft + 2 * (kButtonWidth + 10), checkTop - 2, kButtonWidth, 26}, push,
                    text("String_Upgrade")),
    };
    const ControlTemplate lists[] = {
        MakeControl(PortList, 0, abs, R{kListLeft, kRowTop, 120, 26}, dropDown),
        MakeControl(BaudList, 0, abs, R{kListLeft, kRowTop + kRowPitch, 120, 26}, dropDown),
        MakeControl(DataBitList, 0, abs, R{kListLeft, kRowTop + 2 * kRowPitch, 120, 26}, dropDown),
        MakeControl(ParityList, 0, abs, R{kListLeft, kRowTop + 3 * kRowPitch, 120, 26}, dropDown),
        MakeControl(StopBitList, 0, abs, R{kListLeft, kRowTop + 4 * kRowPitch, 120, 26}, dropDown),
        MakeControl(UnitList, 0, abs, R{fileLeft + kButtonWidth + 10, checkTop - 2, kButtonWidth, 26}, dropDown),
        MakeControl(CardList, 0, abs, R{fileLeft + kButtonWidth + 10, checkTop + 28, kButtonWidth, 26}, dropDown),
    };
    const ControlTemplate bars[] = {MakeControl(ProgressBar, 0, abs, R{upgradeLeft + 44, kRowTop + 35, 170, 20}, shown)};
    AllocControlGroup(m_groups[0], statics);
    AllocControlGroup(m_groups[1], buttons);
    AllocControlGroup(m_groups[2], lists);
    AllocControlGroup(m_groups[3], bars);
    GroupSetting setting;
    setting.parent = this;
    setting.font = m_setup.font;
    setting.commandSink = [this](int32_t id, int32_t code) { OnCommand(id, code); };
    SetUpControlGroups(m_groups, {"Static", "Button", "ComboBox", "msctls_progress32"}, setting);
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    SetControlText(control(ZeroLabel), QStringLiteral("%1%").arg(0));
    SetControlText(control(HundredLabel), QStringLiteral("%1%").arg(100));
    if (auto *bar = qobject_cast<QProgressBar *>(control(ProgressBar))) {
        bar->setRange(0, 100);
        bar->setTextVisible(false);
    }
    if (QWidget *line = control(FileLine))
        line->hide();
    if (QWidget *cards = control(CardList))
        cards->hide();
}

QComboBox *UartPage::list(int id) const {
    return qobject_cast<QComboBox *>(control(id));
}

UartPageChoice UartPage::choice() const {
    UartPageChoice c;
    if (const VideoWallSettings *s = m_setup.settings) {
        c.port = s->g_wcsCOMPort_Last;
        c.baudRate = s->g_iIndex_BaudRate;
        c.dataBits = s->g_iIndex_DataBit;
        c.parity = s->g_iIndex_Parity;
        c.stopBits = s->g_iIndex_StopBit;
    }
    c.device = m_upload.device;
    c.card = m_upload.card;
    c.flags = m_upload.flowControl;
    return c;
}

void UartPage::storeChoice(const UartPageChoice &c) {
    if (VideoWallSettings *s = m_setup.settings) {
        s->g_iIndex_BaudRate = c.baudRate;
        s->g_iIndex_DataBit = c.dataBits;
        s->g_iIndex_Parity = c.parity;
        s->g_iIndex_StopBit = c.stopBits;
    }
    m_upload.device = c.device;
    m_upload.card = c.card;
    m_upload.flowControl = c.flags;
}

static UartPageControls ControlsOf(const UartPage &page) {
    UartPageControls c;
    c.port = page.list(UartPage::PortList);
    c.baudRate = page.list(UartPage::BaudList);
    c.dataBits = page.list(UartPage::DataBitList);
    c.parity = page.list(UartPage::ParityList);
    c.stopBits = page.list(UartPage::StopBitList);
    c.device = page.list(UartPage::UnitList);
    c.card = page.list(UartPage::CardList);
    c.checks = {qobject_cast<QCheckBox *>(page.control(UartPage::DtrDsr)),
                qobject_cast<QCheckBox *>(page.control(UartPage::RtsCts)),
                qobject_cast<QCheckBox *>(page.control(UartPage::XonXoff))};
    return c;
}

bool UartPage::ResetUartCombos() {
    if (!m_setup.language)
        return false;
    const QString lastOpened = m_setup.settings ? m_setup.settings->g_wcsCOMPort_Last : QString();
    FillFirmwarePageCombos(ControlsOf(*this), choice(), m_setup.units ? m_setup.units() : 0, *m_setup.language,
                           lastOpened, text("Hint_NoCommPort"));
    return true;
}

bool UartPage::RefreshFirmwareTexts() {
    const bool texts = SetControlGroupTexts(m_groups);
    return ResetUartCombos() && texts;
}

void UartPage::SetFirmwareProgress(int percent) {
    if (auto *bar = qobject_cast<QProgressBar *>(control(ProgressBar)))
        bar->setValue(std::clamp(percent, 0, 100));
}

void UartPage::ShowLinkState(bool connected) {
    if (QWidget *w = control(ConnectedButton))
        w->setVisible(connected);
}

void UartPage::box(const QString &message, const QString &caption, int icon) {
    const Forms::MsgIcon icons[] = {Forms::MsgIcon::Information, Forms::MsgIcon::Exclamation, Forms::MsgIcon::Critical};
    Forms::MsgBox(message, Forms::MsgButtons::Ok, icons[icon], caption, 1, m_setup.owner ? m_setup.owner() : this);
}

// ---- commands -------------------------------------------------------------------------------------

void UartPage::OnCommand(int id, int code) {
    if (code != ControlNotify::kClicked)
        return;
    switch (id) {
    case ConnectButton:
        connectPort();
        break;
    case DisconnectButton:
        disconnectPort();
        break;
    case LoadFileButton:
        loadFile();
        break;
    case ProgramButton:
        program();
        break;
    default:
        break;
    }
}

void UartPage::connectPort() {
    SwitcherLinks *links = m_setup.links;
    if (!links)
        return;
    if (m_setup.forgetChain)
        m_setup.forgetChain();
    links->CloseSerialLink();
    UartPageChoice c = choice();
    ReadSerialSettingsFromUi(ControlsOf(*this), c);
    storeChoice(c);
    if (list(PortList)->currentText().isEmpty()) {
        box(text("Hint_PleaseSelectPort"), text("String_AppName"), Exclamation);
        return;
    }
    links->setSerialSettings({ComPortPath(c.port), c.baudRate, c.dataBits, c.parity, c.stopBits});
    if (!links->OpenSerialLink())
        return; // the link has told the user why
    if (m_setup.settings)
        m_setup.settings->g_wcsCOMPort_Last = c.port;
    if (m_setup.refreshSwitchPortList)
        m_setup.refreshSwitchPortList();
    if (links->ctrlMode() == 0)
        links->SendRequest(REQ_READ_ALL, 0);
    box(text("Hint_OpenCOM_OK"), kUartCaption, Information);
}

void UartPage::disconnectPort() {
    if (m_setup.forgetChain)
        m_setup.forgetChain();
    const bool wasOpen = m_setup.links && m_setup.links->CloseSerialLink();
    box(text(wasOpen ? "Hint_COM_Closed" : "Hint_COM_NotOpen"), kUartCaption, Information);
}

void UartPage::loadFile() {
    const QString path = m_setup.chooseFile ? m_setup.chooseFile() : QString();
    if (path.isEmpty())
        return;
    const bool main = path.contains(kMainMarker);
    m_upload.g_wcsFirmwarePath = main ? path : QString();
    SetControlText(control(FileLine), main ? path : QStringLiteral("Invalid Firmware!"));
    if (QWidget *line = control(FileLine))
        line->show();
}

void UartPage::program() {
    const auto unit = std::uint8_t(std::max(0, list(UnitList)->currentIndex()));
    Firmware::ProgramSteps steps{
        [this] { return m_setup.links && m_setup.links->isSerialOpen(); },
        [this](const QString &message, bool error) { box(message, kProgramCaption, error ? Error : Information); },
        [this](const char *key) { return text(key); },
        [this](int percent) { SetFirmwareProgress(percent); },
        [this, unit](int number, int total, const QByteArray &bytes) {
            return m_setup.links->SendCommand(VideoWallCommands::FirmwareBlock(unit, total, number, bytes));
        }};
    Firmware::ProgramFirmware(
        m_upload.g_wcsFirmwarePath,
        {m_upload.gbFirmwareBusy, m_upload.blocksQueued, m_upload.blocksEchoed, m_upload.progress},
        steps);
}
