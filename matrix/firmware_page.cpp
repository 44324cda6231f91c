/*
 * Builds a page with serial settings on the left and firmware upgrade and board version controls
 * on the right. Choices are kept outside the page, in the stored user settings and the session's
 * transfer: filling the lists reads them, and readSerialChoice writes the lists back. acceptFile
 * and blockSender then work from the target list, the first to judge a file, the second to make
 * the function that frames and sends one block per call. Picks in the version lists arrive through
 * onListChosen and end in the requestBoardVersion callback.
 */
#include "matrix/firmware_page.h"

#include "switcher/files/user_data.h"
#include "switcher/link/com_port_list.h"
#include "switcher/link/send_command.h"
#include "switcher/link/serial_link.h"
#include "switcher/link/switcher_links.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProgressBar>

namespace {

using namespace ControlStyle;
using R = ControlRect;

// Horizontal places and widths are fixed pixels; vertical ones are worked out from the font in
// LayoutFirmwarePage.
constexpr int kLeft = 20;
constexpr int kTop = 50;
constexpr int kLabelWidth = 110;
constexpr int kLabelToList = 8; ///< between the labels' column and their lists
constexpr int kListWidth = 150;
constexpr int kButtonWidth = 110;
// The flow-control boxes end at 20 + 3 * 100 = 320 and the frame around the upgrade area starts at
// 340 - 10 = 330, so widening the left column means moving this too.
constexpr int kUpgradeLeft = 340;
constexpr int kPercentWidth = 40;
constexpr int kBarWidth = 300;
const QColor kFrameColour(186, 186, 186);
const QString kFirmwareCaption = QStringLiteral("Firmware upgrade");

// The parity and stop bit choices are stored as positions in these arrays, so reordering an array
// changes what a stored setting selects.
const char *const kParityKeys[] = {"Parity_None", "Parity_Odd", "Parity_Even", "Parity_Mark", "Parity_Space"};
const char *const kStopBits[] = {"1", "1.5", "2"};
// The position is used directly as the Firmware board number, in acceptFile, ShowCardSelector and
// the block header, so the order must match that numbering. These names are shown untranslated.
const char *const kTargets[] = {"MainBoard", "KeyBoard", "OutPutBoard", "InPutBoard-ExceptV56"};
// The position is the kind passed to requestBoardVersion. Kinds 0 and 1 are asked for without a
// board number, 2 and 3 are numbered by the outputs and 4 by the inputs.
const char *const kVersionKinds[] = {
    "String_MainBoard", "String_KeyBoard", "String_OutputBoard", "String_Output_KDMCU", "String_InputBoard"};
// Position of String_InputBoard in kVersionKinds; it must follow any change to that array.
constexpr int kInputBoardKind = 4;

} // namespace

FirmwarePage *FirmwareSession::page() const {
    // The cast is unchecked, so nothing but a FirmwarePage may be registered as the page of this
    // session's transfer.
    return static_cast<FirmwarePage *>(transfer.page.data());
}

// ---- the matrix's page ---------------------------------------------------------------------------

FirmwarePage::FirmwarePage(FirmwareSession &session, QWidget *parent)
    : FirmwarePageBase(session.setup(), kFirmwareCaption, session.transfer, parent), m_session(session) {
    // The controls must exist before the lists are filled: filling looks them up by id and
    // silently passes over one it does not find.
    LayoutFirmwarePage();
    FillFirmwareCombos();
}

FirmwarePage::~FirmwarePage() = default;

// Places the controls on rows whose height follows the font. With a character height of 16, a
// control is 24 high and rows are 30 apart, so row 3 starts at 50 + 3 * 30 = 140 and 6 pixels stay
// free between rows.
void FirmwarePage::LayoutFirmwarePage() {
    const CharMetrics metrics = MeasureFont(m_session.setup().font);
    // At least 1, so that a failed font measurement of zero or less still gives rows of positive
    // height.
    const int cy = std::max(1, metrics.cyChar);
    const int row = cy + 14;
    const int field = cy + 8;
    // The text is looked up when the source is called, not here, so a control can be given its
    // text again after a language change. The lambda keeps just the pointer, so the key must be a
    // string literal or live as long.
    const auto key = [this](const char *k) { return ControlTextSource([this, k] { return text(k); }); };
    const auto fixed = [](const char *t) {
        return ControlTextSource([t] { return QString::fromLatin1(t); });
    };
    const uint32_t shown = kChild | kVisible;
    const int abs = Relation::kAbsolute;
    const int listLeft = kLeft + kLabelWidth + kLabelToList;
    const auto y = [&](int r) { return kTop + r * row; };

    // The labels sit 4 pixels below the top of their row to line up with the text in the lists
    // beside them. PathLabel is made without the visible flag and without a text source.
    std::vector<ControlTemplate> statics = {
        MakeControl(PortLabel, 0, abs, R{kLeft, y(0) + 4, kLabelWidth, field}, shown, key("String_Port")),
        MakeControl(BaudLabel, 0, abs, R{kLeft, y(1) + 4, kLabelWidth, field}, shown, key("String_BaudRate")),
        MakeControl(
            DataBitLabel, 0, abs, R{kLeft, y(2) + 4, kLabelWidth, field}, shown, key("String_DataBit")),
        MakeControl(ParityLabel, 0, abs, R{kLeft, y(3) + 4, kLabelWidth, field}, shown, key("String_Parity")),
        MakeControl(
            StopBitLabel, 0, abs, R{kLeft, y(4) + 4, kLabelWidth, field}, shown, key("String_StopBit")),
        MakeControl(FlowLabel,
                    0,
                    abs,
                    R{kLeft, y(5) + 4, kLabelWidth + kListWidth, field},
                    shown,
                    key("String_StreamControl")),
        MakeControl(UpgradeTitle,
                    0,
                    abs,
                    R{kUpgradeLeft, y(0) + 4, 2 * kListWidth, field},
                    shown,
                    key("String_FWUpgrade")),
        MakeControl(ZeroLabel,
                    0,
                    abs,
                    R{kUpgradeLeft, y(4) + 4, kPercentWidth, field},
                    shown | kStaticCenter,
                    fixed("0%")),
        MakeControl(HundredLabel,
                    0,
                    abs,
                    R{kUpgradeLeft + kPercentWidth + kBarWidth, y(4) + 4, kPercentWidth, field},
                    shown | kStaticCenter,
                    fixed("100%")),
        MakeControl(
            PathLabel, 0, abs, R{kUpgradeLeft, y(3) + 4, kBarWidth + 2 * kPercentWidth, field}, kChild),
        MakeControl(VersionLabel,
                    0,
                    abs,
                    R{kUpgradeLeft + 2 * kListWidth + 10, y(6) + 4, 2 * kListWidth, field},
                    shown,
                    key("String_ReadVersionInfo")),
    };
    const int flowWidth = 100;
    // ConnectButton and ConnectedButton share one rectangle, and the second starts hidden; showing
    // both would put one on top of the other.
    std::vector<ControlTemplate> buttons = {
        MakeControl(ConnectButton,
                    0,
                    abs,
                    R{kLeft, y(7), kButtonWidth, field},
                    shown | kTabStop,
                    key("Button_Connect")),
        MakeControl(
            ConnectedButton, 0, abs, R{kLeft, y(7), kButtonWidth, field}, kChild, key("String_Connected")),
        MakeControl(DisconnectButton,
                    0,
                    abs,
                    R{kLeft + kButtonWidth + 20, y(7), kButtonWidth, field},
                    shown | kTabStop,
                    key("Button_Disonnect")),
        MakeControl(
            DtrDsr, 0, abs, R{kLeft, y(6), flowWidth, field}, shown | kAutoCheckBox, key("String_DTR_DSR")),
        MakeControl(RtsCts,
                    0,
                    abs,
                    R{kLeft + flowWidth, y(6), flowWidth, field},
                    shown | kAutoCheckBox,
                    key("String_RTS_CTS")),
        MakeControl(XonXoff,
                    0,
                    abs,
                    R{kLeft + 2 * flowWidth, y(6), flowWidth, field},
                    shown | kAutoCheckBox,
                    key("String_XON_XOFF")),
        MakeControl(LoadFileButton,
                    0,
                    abs,
                    R{kUpgradeLeft, y(2), kButtonWidth, field},
                    shown | kTabStop,
                    key("String_FILE_SELECT")),
        MakeControl(ProgramButton,
                    0,
                    abs,
                    R{kUpgradeLeft + kButtonWidth + 20, y(2), kButtonWidth, field},
                    shown | kTabStop,
                    key("String_Upgrade")),
    };
    const uint32_t dropList = shown | kVScroll | kComboDropDownList | kTabStop;
    std::vector<ControlTemplate> lists = {
        MakeControl(PortList, 0, abs, R{listLeft, y(0), kListWidth, field}, dropList),
        MakeControl(BaudList, 0, abs, R{listLeft, y(1), kListWidth, field}, dropList),
        MakeControl(DataBitList, 0, abs, R{listLeft, y(2), kListWidth, field}, dropList),
        MakeControl(ParityList, 0, abs, R{listLeft, y(3), kListWidth, field}, dropList),
        MakeControl(StopBitList, 0, abs, R{listLeft, y(4), kListWidth, field}, dropList),
        MakeControl(TargetList, 0, abs, R{kUpgradeLeft, y(1), kListWidth + 30, field}, dropList),
        MakeControl(
            CardList, 0, abs, R{kUpgradeLeft + kListWidth + 40, y(1), kListWidth - 30, field}, dropList),
        MakeControl(VersionKindList, 0, abs, R{kUpgradeLeft, y(6), kListWidth, field}, dropList),
        MakeControl(VersionBoardList,
                    0,
                    abs,
                    R{kUpgradeLeft + kListWidth + 10, y(6), kListWidth - 20, field},
                    dropList),
    };
    std::vector<ControlTemplate> bars = {
        MakeControl(ProgressBar, 0, abs, R{kUpgradeLeft + kPercentWidth, y(4) + 4, kBarWidth, field}, shown)};
    CreateFirmwareControls(statics, buttons, lists, bars);
}

// The upgrade area is framed, as the serial settings are by their column.
void FirmwarePage::paintEvent(QPaintEvent *) {
    const QWidget *title = control(UpgradeTitle);
    const QWidget *version = control(VersionLabel);
    if (!title || !version)
        return;
    QPainter painter(this);
    painter.setPen(kFrameColour);
    // The top edge runs through the middle of the title's height, as in a group box. Right and
    // bottom follow the version label, so the frame grows with it when the layout changes.
    const int top = title->geometry().center().y();
    painter.drawRect(QRect(QPoint(kUpgradeLeft - 10, top),
                           QPoint(version->geometry().right() + 10, version->geometry().bottom() + 10)));
}

// Fills every list afresh and selects the stored choices, so it serves both the first build and a
// change of language. The version lists have no stored choice and start again without one.
void FirmwarePage::FillFirmwareCombos() {
    const UserData *user = m_session.setup().userData;
    // An index outside the new items, such as a stored 7 in a list of 5, becomes -1, which leaves
    // the list without a choice; readSerialChoice stops at such a list.
    const auto fill = [this](int id, const QStringList &items, int selected) {
        if (QComboBox *combo = list(id)) {
            combo->clear();
            combo->addItems(items);
            combo->setCurrentIndex(selected >= 0 && selected < combo->count() ? selected : -1);
        }
    };
    QStringList kinds, bauds, dataBits, parities, stopBits, targets, cards;
    for (const char *k : kVersionKinds)
        kinds << text(k);
    // Baud rates and data bits keep the order of their arrays because the settings store the
    // index, not the number shown.
    for (int b : kSerialBaudRates)
        bauds << QString::number(b);
    for (int d : kSerialDataBits)
        dataBits << QString::number(d);
    for (const char *p : kParityKeys)
        parities << text(p);
    for (const char *s : kStopBits)
        stopBits << QString::fromLatin1(s);
    for (const char *t : kTargets)
        targets << QString::fromLatin1(t);
    for (int c = 1; c <= kCards; ++c)
        cards << QStringLiteral("card-%1").arg(c);
    // Follows the numbered cards: card-1 is index 0, card-80 is index 79 and card-ALL is index 80,
    // which equals kCards.
    cards << QStringLiteral("card-ALL");
    fill(VersionKindList, kinds, -1);
    fill(VersionBoardList, {}, -1);
    // No version kind is selected at this point, so there are no board numbers to offer until
    // chooseVersionKind fills the list.
    if (QWidget *boards = control(VersionBoardList))
        boards->hide();
    RefreshFirmwareComPorts();
    fill(BaudList, bauds, user ? user->g_iIndex_BaudRate : 2);
    fill(DataBitList, dataBits, user ? user->g_iIndex_DataBit : 4);
    fill(ParityList, parities, user ? user->g_iIndex_Parity : 0);
    fill(StopBitList, stopBits, user ? user->g_iIndex_StopBit : 0);
    fill(TargetList, targets, transfer().target);
    fill(CardList, cards, transfer().card);
    // Must come after the target list is filled, since the target selected there decides whether
    // the card list shows.
    ShowCardSelector();
    // The order is that of transfer().flowControl, here and in readSerialChoice; both arrays must
    // change together, and must not be shorter than flowControl.
    const int flowIds[] = {DtrDsr, RtsCts, XonXoff};
    for (std::size_t k = 0; k < transfer().flowControl.size(); ++k)
        if (auto *check = qobject_cast<QAbstractButton *>(control(flowIds[k])))
            check->setChecked(transfer().flowControl[k]);
    if (QWidget *connected = control(ConnectedButton))
        connected->hide();
}

void FirmwarePage::RefreshFirmwareComPorts() {
    const UserData *user = m_session.setup().userData;
    FillComPortList(list(PortList), user ? user->g_wcsCOMPort_Last : QString(), text("Hint_NoCommPort"));
}

bool FirmwarePage::RefreshFirmwareTexts() {
    // The result is held back so that the lists are refilled even when a control text failed. The
    // refill is needed because the parity and version kind names are translated list items, not
    // control texts.
    const bool texts = RefreshControlTexts();
    FillFirmwareCombos();
    return texts && progressBar() && list(PortList);
}

void FirmwarePage::SetVersionText(const QString &version) {
    SetControlText(control(VersionLabel), version);
}

// Only output and input boards are addressed by card. For another target, or none, the card list
// is hidden but keeps its selection, which readSerialChoice still reads.
void FirmwarePage::ShowCardSelector() {
    const QComboBox *targets = list(TargetList);
    const int target = targets ? targets->currentIndex() : -1;
    if (QWidget *cards = control(CardList))
        cards->setVisible(target == Firmware::OutputBoard || target == Firmware::InputBoard);
}

// ---- commands ------------------------------------------------------------------------------------

void FirmwarePage::onListChosen(int id) {
    if (id == TargetList)
        ShowCardSelector();
    else if (id == VersionKindList)
        chooseVersionKind();
    else if (id == VersionBoardList && m_session.setup().requestBoardVersion) {
        // Both values are list positions: picking board "3" of the third kind requests kind 2,
        // index 2.
        const QComboBox *kinds = list(VersionKindList);
        const QComboBox *boards = list(VersionBoardList);
        if (kinds && boards && boards->currentIndex() >= 0)
            m_session.setup().requestBoardVersion(kinds->currentIndex(), boards->currentIndex());
    }
}

void FirmwarePage::chooseVersionKind() {
    const FirmwarePageSetup &setup = m_session.setup();
    QComboBox *boards = list(VersionBoardList);
    const QComboBox *kinds = list(VersionKindList);
    if (!boards || !kinds)
        return;
    const int kind = kinds->currentIndex();
    // These kinds have no board number, so the request goes out at once with index 0 and the board
    // list is put away.
    if (kind < 2) {
        boards->hide();
        if (setup.requestBoardVersion)
            setup.requestBoardVersion(kind, 0);
        return;
    }
    // A missing count callback counts as zero boards and gives an empty list. With 16 outputs,
    // kinds 2 and 3 both offer 1 to 16.
    const int count = kind == kInputBoardKind ? (setup.inputCount ? setup.inputCount() : 0)
                                              : (setup.outputCount ? setup.outputCount() : 0);
    boards->clear();
    for (int n = 1; n <= count; ++n)
        boards->addItem(QString::number(n));
    // A combo box selects its first item when it is filled from empty. Clearing that keeps board 1
    // from looking chosen when no version has been requested for it.
    boards->setCurrentIndex(-1);
    boards->show();
}

// The port list, the four line settings, the target and the card, in this order, up to the first
// list without a choice; then the three flow-control boxes.
std::optional<QString> FirmwarePage::readSerialChoice() {
    // The positions in chosen[] below depend on this order. With no target selected, for example,
    // count ends at 5: the line settings are stored, while the transfer's target and card stay as
    // they were.
    const int ids[] = {PortList, BaudList, DataBitList, ParityList, StopBitList, TargetList, CardList};
    int chosen[7] = {};
    int count = 0;
    for (int id : ids) {
        const QComboBox *combo = list(id);
        if (!combo || combo->currentIndex() < 0)
            break;
        chosen[count++] = combo->currentIndex();
    }
    const FirmwarePageSetup &setup = m_session.setup();
    UserData *user = setup.userData;
    // The four line settings are stored together or not at all; a missing stop bit choice gives
    // count 4 and leaves all of them unchanged.
    if (user && count >= 5) {
        user->g_iIndex_BaudRate = chosen[1];
        user->g_iIndex_DataBit = chosen[2];
        user->g_iIndex_Parity = chosen[3];
        user->g_iIndex_StopBit = chosen[4];
    }
    if (count >= 6)
        transfer().target = chosen[5];
    if (count >= 7)
        transfer().card = chosen[6];
    const int flowIds[] = {DtrDsr, RtsCts, XonXoff};
    for (std::size_t k = 0; k < transfer().flowControl.size(); ++k)
        if (const auto *check = qobject_cast<QAbstractButton *>(control(flowIds[k])))
            transfer().flowControl[k] = check->isChecked();
    // Tested after the flow-control boxes are read, so those are kept even when no port is chosen.
    // Past this point the port list is known to exist, which the next lookup relies on.
    if (count < 1)
        return std::nullopt;
    const QString name = list(PortList)->currentText();
    // The link gets the stored indexes, not chosen[], so when a line setting has no choice the
    // previously stored four are used with the new port.
    if (setup.links && user)
        setup.links->setSerialSettings({ComPortPath(name),
                                        user->g_iIndex_BaudRate,
                                        user->g_iIndex_DataBit,
                                        user->g_iIndex_Parity,
                                        user->g_iIndex_StopBit});
    // The caller gets the name as listed, while the link was given the path made from it.
    return name;
}

QString FirmwarePage::noPortCaption() const {
    const FirmwarePageSetup &setup = m_session.setup();
    return setup.mainTitle ? setup.mainTitle() : QString();
}

// A file of more blocks than the 16-bit count can describe is refused here already.
std::optional<bool> FirmwarePage::acceptFile(const QString &path) const {
    const QComboBox *targets = list(TargetList);
    const int target = targets ? targets->currentIndex() : -1;
    // An empty path is refused before the file is looked at. Only the size is checked here; the
    // contents are not read.
    return !path.isEmpty() && target >= Firmware::MainBoard && target <= Firmware::InputBoard &&
           Firmware::FitsBlockCount(QFileInfo(path).size());
}

// The blocks go over the link that carries commands, each awaiting the echo of its header.
std::function<bool(int, int, const QByteArray &)> FirmwarePage::blockSender() {
    const FirmwarePageSetup &setup = m_session.setup();
    const QComboBox *targets = list(TargetList);
    const QComboBox *cards = list(CardList);
    Firmware::BlockHeader header;
    // A list without a choice reports -1, which would become 255 in the byte; the lower limit
    // makes it 0.
    header.target = std::uint8_t(std::max(0, targets ? targets->currentIndex() : 0));
    header.card = Firmware::CardByte(header.target,
                                     cards ? cards->currentIndex() : 0,
                                     setup.outputCount ? setup.outputCount() : 0,
                                     setup.inputCount ? setup.inputCount() : 0);
    // Target and card are copied into the function, so changing the lists during a transfer does
    // not redirect later blocks. The setup is held by reference and belongs to the session, so the
    // function must not be used after the session is gone.
    return [&setup, header](int number, int total, const QByteArray &bytes) {
        Firmware::BlockHeader block = header;
        block.number = number;
        block.total = total;
        const QByteArray frame = Firmware::BlockFrame(block, bytes);
        // The expected echo is derived from the finished frame, so number and total must be set
        // before the frame is built. The reply is a local, and its address is valid only during
        // the SendCommand call.
        const ExpectedReply echo = Firmware::BlockReply(frame);
        return setup.links->SendCommand(frame, &echo);
    };
}
