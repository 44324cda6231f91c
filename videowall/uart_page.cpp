/*
 * Lays out the serial settings and upload controls, and moves the user's choices between them, the
 * stored settings and the transfer object. choice() gathers the stored values into one
 * UartPageChoice, ResetUartCombos() shows it in the lists and boxes, and readSerialChoice() reads
 * them back, stores the result and hands the line settings to the link. The overrides at the end
 * give the base class the port, the file check and the block sender. Controls have to be created
 * before they are filled. Except for the port, list positions are stored, not the values shown.
 */
#include "videowall/uart_page.h"

#include "videowall/videowall_commands.h"
#include "videowall/videowall_store.h"

#include "switcher/link/com_port_list.h"
#include "switcher/link/send_command.h"
#include "switcher/link/switcher_links.h"
#include "switcher/toolkit/control_groups.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using namespace ControlStyle;
using R = ControlRect;

const QString kUartCaption = QStringLiteral("UART Settings");
const QString kMainMarker = QStringLiteral("-MAIN");

// Row n of the lists starts at 50 + 30 * n, so the fifth one, stop bits, is at 170.
constexpr int kLabelLeft = 30;
constexpr int kListLeft = 100;
constexpr int kRowTop = 50;
constexpr int kRowPitch = 30;
constexpr int kButtonWidth = 120;

} // namespace

// ---- the page -------------------------------------------------------------------------------------

UartPage::UartPage(UartPageSetup setup, FirmwareTransfer &upload, QWidget *parent)
    : FirmwarePageBase(setup, kUartCaption, upload, parent), m_setup(std::move(setup)), m_upload(upload) {
    setObjectName(QStringLiteral("UART Settings"));
    // The controls come first, because filling the lists looks them up. The progress is taken from
    // m_upload, so a page rebuilt during an upload shows how far it has come.
    CreateUartControls();
    ResetUartCombos();
    SetFirmwareProgress(m_upload.progress.percent());
    ShowLinkState(m_setup.links && m_setup.links->isSerialOpen());
}

UartPage::~UartPage() = default;

void UartPage::CreateUartControls() {
    // Gives a control a source that looks its text up when called, not once at creation. Only the
    // pointer is captured, so key has to outlive the control; the string literals passed below do.
    const auto text = [this](const char *key) {
        return ControlTextSource([this, key] { return this->text(key); });
    };
    const int abs = Relation::kAbsolute;
    const uint32_t shown = kChild | kVisible;
    const uint32_t push = shown | kTabStop | kDefPushButton;
    const uint32_t check = shown | kTabStop | kAutoCheckBox;
    const uint32_t dropDown = shown | kTabStop | kVScroll | kComboDropDownList;
    // With the constants above, the buttons sit at 50 + 150 + 10 = 210, the flow-control label at
    // 255 and the first check box at 279. Each is derived from the one before, so moving the
    // buttons moves the rest with them.
    const int buttonTop = kRowTop + 5 * kRowPitch + 10;
    const int flowTop = buttonTop + kRowPitch + 15;
    const int checkTop = flowTop + 24;
    const int fileLeft = kLabelLeft + 150;
    const int upgradeLeft = 480;

    const ControlTemplate statics[] = {
        MakeControl(PortLabel, 0, abs, R{kLabelLeft, kRowTop + 4, 65, 20}, shown, text("String_Port")),
        MakeControl(BaudLabel,
                    0,
                    abs,
                    R{kLabelLeft, kRowTop + kRowPitch + 4, 65, 20},
                    shown,
                    text("String_BaudRate")),
        MakeControl(DataBitLabel,
                    0,
                    abs,
                    R{kLabelLeft, kRowTop + 2 * kRowPitch + 4, 65, 20},
                    shown,
                    text("String_DataBit")),
        MakeControl(ParityLabel,
                    0,
                    abs,
                    R{kLabelLeft, kRowTop + 3 * kRowPitch + 4, 65, 20},
                    shown,
                    text("String_Parity")),
        MakeControl(StopBitLabel,
                    0,
                    abs,
                    R{kLabelLeft, kRowTop + 4 * kRowPitch + 4, 65, 20},
                    shown,
                    text("String_StopBit")),
        MakeControl(FlowLabel, 0, abs, R{kLabelLeft, flowTop, 150, 20}, shown, text("String_StreamControl")),
        MakeControl(UpgradeTitle, 0, abs, R{upgradeLeft, kRowTop, 250, 20}, shown, text("String_FWUpgrade")),
        MakeControl(ZeroLabel, 0, abs, R{upgradeLeft, kRowTop + 35, 40, 20}, shown | kStaticCenter),
        MakeControl(
            HundredLabel, 0, abs, R{upgradeLeft + 44 + 170 + 4, kRowTop + 35, 40, 20}, shown | kStaticCenter),
        MakeControl(FileLine, 0, abs, R{350, 125, 380, 20}, shown),
    };
    const ControlTemplate buttons[] = {
        MakeControl(
            ConnectButton, 0, abs, R{kLabelLeft, buttonTop, kButtonWidth, 26}, push, text("Button_Connect")),
        MakeControl(DisconnectButton,
                    0,
                    abs,
                    R{kLabelLeft + kButtonWidth + 10, buttonTop, kButtonWidth, 26},
                    push,
                    text("Button_Disonnect")),
        MakeControl(ConnectedButton,
                    0,
                    abs,
                    R{kLabelLeft + 2 * (kButtonWidth + 10), buttonTop, kButtonWidth, 26},
                    shown | kDisabled,
                    text("String_Connected")),
        MakeControl(DtrDsr, 0, abs, R{kLabelLeft, checkTop, 110, 22}, check, text("String_DTR_DSR")),
        MakeControl(RtsCts, 0, abs, R{kLabelLeft, checkTop + 24, 110, 22}, check, text("String_RTS_CTS")),
        MakeControl(XonXoff, 0, abs, R{kLabelLeft, checkTop + 48, 110, 22}, check, text("String_XON_XOFF")),
        MakeControl(LoadFileButton,
                    0,
                    abs,
                    R{fileLeft, checkTop - 2, kButtonWidth, 26},
                    push,
                    text("String_FILE_SELECT")),
        MakeControl(ProgramButton,
                    0,
                    abs,
                    R{fileLeft + 2 * (kButtonWidth + 10), checkTop - 2, kButtonWidth, 26},
                    push,
                    text("String_Upgrade")),
    };
    const ControlTemplate lists[] = {
        MakeControl(PortList, 0, abs, R{kListLeft, kRowTop, 120, 26}, dropDown),
        MakeControl(BaudList, 0, abs, R{kListLeft, kRowTop + kRowPitch, 120, 26}, dropDown),
        MakeControl(DataBitList, 0, abs, R{kListLeft, kRowTop + 2 * kRowPitch, 120, 26}, dropDown),
        MakeControl(ParityList, 0, abs, R{kListLeft, kRowTop + 3 * kRowPitch, 120, 26}, dropDown),
        MakeControl(StopBitList, 0, abs, R{kListLeft, kRowTop + 4 * kRowPitch, 120, 26}, dropDown),
        MakeControl(
            UnitList, 0, abs, R{fileLeft + kButtonWidth + 10, checkTop - 2, kButtonWidth, 26}, dropDown),
        MakeControl(
            CardList, 0, abs, R{fileLeft + kButtonWidth + 10, checkTop + 28, kButtonWidth, 26}, dropDown),
    };
    const ControlTemplate bars[] = {
        MakeControl(ProgressBar, 0, abs, R{upgradeLeft + 44, kRowTop + 35, 170, 20}, shown)};
    CreateFirmwareControls(statics, buttons, lists, bars);
    // No language text is involved: "%1%" with 0 becomes "0%", since the last percent sign has no
    // digit after it and is kept.
    SetControlText(control(ZeroLabel), QStringLiteral("%1%").arg(0));
    SetControlText(control(HundredLabel), QStringLiteral("%1%").arg(100));
    if (QWidget *line = control(FileLine))
        line->hide();
    // The hidden card list still takes part in filling and reading, so its position is stored like
    // the others.
    if (QWidget *cards = control(CardList))
        cards->hide();
}

// Joins two sources: port and line settings come from the stored settings, unit, card and flags
// from the transfer. Without settings the defaults of UartPageChoice stand, for example position 7
// for the baud rate.
UartPageChoice UartPage::choice() const {
    UartPageChoice c;
    if (const VideoWallSettings *s = m_setup.settings) {
        c.port = s->g_wcsCOMPort_Last;
        c.baudRate = s->g_iIndex_BaudRate;
        c.dataBits = s->g_iIndex_DataBit;
        c.parity = s->g_iIndex_Parity;
        c.stopBits = s->g_iIndex_StopBit;
    }
    c.device = m_upload.target;
    c.card = m_upload.card;
    c.flags = m_upload.flowControl;
    return c;
}

// The counterpart of choice(), except that c.port is not written back: g_wcsCOMPort_Last holds the
// last port opened, and VideoWallApp records it when the serial link reports an opening.
void UartPage::storeChoice(const UartPageChoice &c) {
    if (VideoWallSettings *s = m_setup.settings) {
        s->g_iIndex_BaudRate = c.baudRate;
        s->g_iIndex_DataBit = c.dataBits;
        s->g_iIndex_Parity = c.parity;
        s->g_iIndex_StopBit = c.stopBits;
    }
    m_upload.target = c.device;
    m_upload.card = c.card;
    m_upload.flowControl = c.flags;
}

// qobject_cast gives null for a missing control, and the fill and read functions skip null
// entries. The order of the boxes is the order of UartPageChoice::flags, so the default {false,
// true, false} ticks RTS/CTS.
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

// Returns false and leaves the lists alone without a language table. Without a units function the
// count is 0, for which the device list still gets one entry.
bool UartPage::ResetUartCombos() {
    if (!m_setup.language)
        return false;
    const QString lastOpened = m_setup.settings ? m_setup.settings->g_wcsCOMPort_Last : QString();
    FillFirmwarePageCombos(ControlsOf(*this),
                           choice(),
                           m_setup.units ? m_setup.units() : 0,
                           *m_setup.language,
                           lastOpened,
                           text("Hint_NoCommPort"));
    return true;
}

bool UartPage::RefreshFirmwareTexts() {
    // Kept in a variable so that the lists are refilled even when refreshing the texts fails;
    // joined directly by && in this order, the second call would be skipped.
    const bool texts = RefreshControlTexts();
    return ResetUartCombos() && texts;
}

void UartPage::ShowLinkState(bool connected) {
    if (QWidget *w = control(ConnectedButton))
        w->setVisible(connected);
}

// ---- commands -------------------------------------------------------------------------------------

std::optional<QString> UartPage::readSerialChoice() {
    // Starting from the stored choice means that a list without a selection keeps its stored
    // value. The result is stored before the port is checked, so the other settings are kept even
    // when there is no port text and nullopt is returned.
    UartPageChoice c = choice();
    ReadSerialSettingsFromUi(ControlsOf(*this), c);
    storeChoice(c);
    if (list(PortList)->currentText().isEmpty())
        return std::nullopt;
    // The link takes the port as ComPortPath() gives it and the rest as list positions; the caller
    // gets the plain port name.
    plugs().links->setSerialSettings({ComPortPath(c.port), c.baudRate, c.dataBits, c.parity, c.stopBits});
    return c.port;
}

// Only a file whose name marks it for the main board; cancelling leaves the page as it is.
std::optional<bool> UartPage::acceptFile(const QString &path) const {
    // There are three answers: nullopt for an empty path, true with the marker and false without
    // it. The comparison is case-sensitive, so "-main" gives false.
    if (path.isEmpty())
        return std::nullopt;
    return path.contains(kMainMarker);
}

std::function<bool(int, int, const QByteArray &)> UartPage::blockSender() {
    // The unit is fixed here and captured by value, so changing the list during an upload cannot
    // send later blocks to another unit. No selection (-1) becomes unit 0. The function keeps the
    // links pointer and nothing of the page, so the links have to outlive it, but the page need
    // not. Number and total swap places in the call to FirmwareBlock.
    const auto unit = std::uint8_t(std::max(0, list(UnitList)->currentIndex()));
    SwitcherLinks *links = plugs().links;
    return [links, unit](int number, int total, const QByteArray &bytes) {
        return links->SendCommand(VideoWallCommands::FirmwareBlock(unit, total, number, bytes));
    };
}
