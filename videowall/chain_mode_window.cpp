/*
 * Builds a fixed layout of labels, lists and buttons from control templates, and turns clicks on
 * the buttons into actions. The constructor creates the controls before it fills the lists, since
 * the filling looks the widgets up by id. Clicks come back through the groups' command sink to
 * OnCommand, and from there to apply, which reads the list indexes, so the order in which the
 * lists are filled is part of the apply logic. Texts, the command frame and the follow-up steps
 * come from callbacks in the setup, and the code checks each for being set before it calls it.
 */
#include "videowall/chain_mode_window.h"

#include "switcher/link/com_port_list.h"
#include "switcher/link/switcher_links.h"
#include "switcher/toolkit/control_groups.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {

using namespace ControlStyle;
using R = ControlRect;

// The pixmap is scaled to fill this rectangle, which ends at x = 130, left of the steps that start
// at x = 170.
const QRect kPicture(30, 152, 100, 120);

} // namespace

ChainModeWindow::ChainModeWindow(ChainModeSetup setup, QWidget *parent)
    : QWidget(parent, Qt::Window), m_setup(std::move(setup)) {
    // Closing the window deletes it, so it must be created with new, and nothing may rely on it
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(m_setup.font);
    setMinimumSize(kSize);
    resize(kSize);
    CreateChainModeControls();
    FillChainModeLists();
    QRect frame(QPoint(0, 0), kSize);
    // Without a primary screen the window goes to the origin.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void ChainModeWindow::CreateChainModeControls() {
    // The key is looked up each time the source is called, not once here; without a text callback
    // the key itself is shown.
    const auto text = [this](const char *key) {
        return ControlTextSource(
            [this, k = QString::fromLatin1(key)] { return m_setup.text ? m_setup.text(k) : k; });
    };
    const int abs = Relation::kAbsolute;
    const uint32_t shown = kChild | kVisible;
    const uint32_t push = shown | kTabStop | kDefPushButton;
    const uint32_t dropDown = shown | kTabStop | kVScroll | kBorder | kComboDropDownList | kComboAutoHScroll;
    // "Output Number:" takes what its text needs, its list follows it.
    const int outputLabelWidth =
        std::max(60, QFontMetrics(m_setup.font).horizontalAdvance(text("String_T7")()) + 6);

    const ControlTemplate statics[] = {
        MakeControl(Text1, 0, abs, R{20, 20, 480, 50}, shown, text("String_T1")),
        MakeControl(Text2, 0, abs, R{20, 70, 480, 50}, shown, text("String_T2")),
        MakeControl(Step1, 0, abs, R{170, 150, 330, 70}, shown, text("String_T3")),
        MakeControl(Step2, 0, abs, R{170, 220, 330, 40}, shown, text("String_T4")),
        MakeControl(Step3, 0, abs, R{170, 292, 330, 50}, shown, text("String_T5")),
        MakeControl(IdLabel, 0, abs, R{170, 354, 40, 30}, shown, text("String_T6")),
        MakeControl(OutputLabel, 0, abs, R{290, 354, outputLabelWidth, 30}, shown, text("String_T7")),
    };
    // The output list starts 4 pixels after its label: a text 80 wide gives a label of 86 and a
    // list at 290 + 86 + 4 = 380.
    const ControlTemplate lists[] = {
        MakeControl(PortList, 0, abs, R{170, 260, 120, 26}, dropDown),
        MakeControl(UnitList, 0, abs, R{210, 350, 60, 26}, dropDown),
        MakeControl(OutputList, 0, abs, R{290 + outputLabelWidth + 4, 350, 60, 26}, dropDown),
    };
    const ControlTemplate buttons[] = {
        MakeControl(DefaultButton, 0, abs, R{20, 348, 120, 30}, push, text("String_Default")),
        MakeControl(ApplyButton, 0, abs, R{170, 414, 120, 30}, push, text("String_OK")),
        MakeControl(CancelButton, 0, abs, R{310, 414, 120, 30}, push, text("String_Cancel")),
    };
    AllocControlGroup(m_groups[0], statics);
    AllocControlGroup(m_groups[1], lists);
    AllocControlGroup(m_groups[2], buttons);
    GroupSetting setting;
    setting.parent = this;
    setting.font = m_setup.font;
    setting.commandSink = [this](int32_t id, int32_t code) { OnCommand(id, code); };
    // The class names match the groups by position: labels, lists, buttons. Change both orders
    // together.
    SetUpControlGroups(m_groups, {"Static", "ComboBox", "Button"}, setting);
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    // Word wrap and the bold font are set on the widgets themselves, so this has to follow
    // CreateControlGroups.
    for (int id : {Text1, Text2, Step1, Step2, Step3})
        if (auto *label = qobject_cast<QLabel *>(control(id)))
            label->setWordWrap(true);
    for (int id : {Text1, Text2})
        if (QWidget *w = control(id))
            w->setFont(m_setup.boldFont);
}

QComboBox *ChainModeWindow::list(int id) const {
    return qobject_cast<QComboBox *>(control(id));
}

bool ChainModeWindow::FillChainModeLists() {
    QComboBox *ports = list(PortList);
    QComboBox *units = list(UnitList);
    QComboBox *outputs = list(OutputList);
    // Checked before the first change, so a missing list leaves the others as they were.
    if (!ports || !units || !outputs)
        return false;
    ports->clear();
    // The placeholder takes index 0, which makes the index of each later entry its port number;
    // apply relies on that.
    ports->addItem(m_setup.text ? m_setup.text(QStringLiteral("String_NotSelected")) : QString());
    for (int n = 1; n <= kMostPort; ++n)
        ports->addItem(QStringLiteral("com %1").arg(n));
    for (QComboBox *numbers : {units, outputs}) {
        numbers->clear();
        // No placeholder here: index 0 is number 1 and index 254 is number 255, the 0-based form
        // chainSetting takes.
        for (int n = 1; n <= kMostNumber; ++n)
            numbers->addItem(QString::number(n));
    }
    // Refilling drops the user's choices, also when only the texts are refreshed.
    for (QComboBox *each : {ports, units, outputs})
        each->setCurrentIndex(0);
    return true;
}

bool ChainModeWindow::RefreshChainModeTexts() {
    setWindowTitle(m_setup.text ? m_setup.text(QStringLiteral("String_VW_CHAIN_TOP")) : QString());
    const bool texts = SetControlGroupTexts(m_groups);
    // The filling stands first in the condition so that it runs even when setting the texts
    // failed.
    return FillChainModeLists() && texts;
}

void ChainModeWindow::info(const char *key) {
    Forms::MsgBox(m_setup.text ? m_setup.text(QString::fromLatin1(key)) : QString::fromLatin1(key),
                  Forms::MsgButtons::Ok,
                  Forms::MsgIcon::Information,
                  windowTitle(),
                  1,
                  this);
}

void ChainModeWindow::OnCommand(int id, int code) {
    if (code != ControlNotify::kClicked)
        return;
    switch (id) {
    // Unit and output go back to number 1; the chosen port stays.
    case DefaultButton:
        list(UnitList)->setCurrentIndex(0);
        list(OutputList)->setCurrentIndex(0);
        break;
    case ApplyButton:
        apply();
        break;
    case CancelButton:
        close();
        break;
    default:
        break;
    }
}

void ChainModeWindow::apply() {
    SwitcherLinks *links = m_setup.links;
    if (!links)
        return;
    // The link is closed and the last port emptied before the choice is checked, so pressing Apply
    // with no port chosen still ends an open serial connection.
    links->CloseSerialLink();
    if (m_setup.lastPortChanged)
        m_setup.lastPortChanged(QString());
    const int n = list(PortList)->currentIndex();
    // Covers the placeholder at 0 and the -1 of a list without a selection. The window stays open
    // for another try.
    if (n <= 0) {
        info("String_SelectPort");
        return;
    }
    const QString portName = QStringLiteral("COM%1").arg(n);
    // Starts from the current settings so that only the port changes. They are stored before the
    // opening and stay so if it fails.
    SerialLinkSettings settings = links->serialSettings();
    settings.port = ComPortPath(portName);
    links->setSerialSettings(settings);
    // An empty path counts as no connection, and no opening is tried with it.
    if (settings.port.isEmpty() || !links->OpenSerialLink()) {
        info("String_NoConnection");
        return;
    }
    if (m_setup.chainSetting) {
        const DeviceCommand c =
            m_setup.chainSetting(list(UnitList)->currentIndex(), list(OutputList)->currentIndex());
        if (c.isValid())
            links->serialLink().push(c.frame, c.reply ? &*c.reply : nullptr, c.timeoutMs);
    }
    if (m_setup.applied)
        m_setup.applied();
    // Comes last because closing also disposes of this object and the callbacks it holds.
    close();
}

void ChainModeWindow::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (m_setup.picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(kPicture, m_setup.picture);
}
