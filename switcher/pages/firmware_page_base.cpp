/*
 * Serves as the shared body of a firmware page: it builds four control groups, opens and closes
 * the serial link, takes in a firmware file and starts programming. Clicks and list choices enter
 * through OnCommand, which hands them to the step concerned. The chosen path and the run live in
 * the FirmwareTransfer, not in the page, so loadFile leaves the path there for program to use.
 * Progress returns the other way, from the transfer to the page it points to.
 */
#include "switcher/pages/firmware_page_base.h"

#include "switcher/link/com_port_list.h"
#include "switcher/link/send_command.h"
#include "switcher/link/serial_link.h"
#include "switcher/link/switcher_links.h"
#include "switcher/toolkit/control_groups.h"
#include "switcher/toolkit/gui_resources.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QProgressBar>

namespace {

const QString kProgramCaption = QStringLiteral("Program");

} // namespace

void FirmwareTransfer::StepFirmwareProgress() {
    // The echo is counted in the run before the page is looked at, so the transfer advances even
    // when no page is there to show it.
    const int percent = Firmware::EchoBlock(run());
    if (page)
        page->SetFirmwareProgress(percent);
}

FirmwarePageBase::FirmwarePageBase(const FirmwarePagePlugs &plugs,
                                   QString caption,
                                   FirmwareTransfer &transfer,
                                   QWidget *parent)
    : QWidget(parent), m_plugs(plugs), m_caption(std::move(caption)), m_transfer(transfer) {
    // The transfer reports to the page constructed last, because each new page overwrites this
    // pointer.
    m_transfer.page = this;
    setFont(m_plugs.font);
}

QString FirmwarePageBase::text(const char *key) const {
    const QString k = QString::fromLatin1(key);
    // Without a text plug the key itself is shown.
    return m_plugs.text ? m_plugs.text(k) : k;
}

void FirmwarePageBase::CreateFirmwareControls(std::span<const ControlTemplate> statics,
                                              std::span<const ControlTemplate> buttons,
                                              std::span<const ControlTemplate> lists,
                                              std::span<const ControlTemplate> bars) {
    AllocControlGroup(m_groups[0], statics);
    AllocControlGroup(m_groups[1], buttons);
    AllocControlGroup(m_groups[2], lists);
    AllocControlGroup(m_groups[3], bars);
    GroupSetting setting;
    setting.parent = this;
    setting.font = m_plugs.font;
    setting.commandSink = [this](int32_t id, int32_t code) { OnCommand(id, code); };
    // Class names pair with the groups by position, so this list must keep the order of the
    // allocations above; progressBar() likewise relies on the bar being in group 3.
    SetUpControlGroups(m_groups, {"Static", "Button", "ComboBox", "msctls_progress32"}, setting);
    SolveControlLayout(m_groups);
    CreateControlGroups(m_groups);
    if (QProgressBar *bar = progressBar()) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
}

bool FirmwarePageBase::RefreshControlTexts() {
    return SetControlGroupTexts(m_groups);
}

QComboBox *FirmwarePageBase::list(int id) const {
    return qobject_cast<QComboBox *>(control(id));
}

QProgressBar *FirmwarePageBase::progressBar() const {
    const auto &bars = m_groups[3].windows;
    return bars.empty() ? nullptr : qobject_cast<QProgressBar *>(bars.front().data());
}

void FirmwarePageBase::SetFirmwareProgress(int percent) {
    // Values outside the range are clamped, so 120 shows as 100 and -5 as 0.
    if (QProgressBar *bar = progressBar())
        bar->setValue(std::clamp(percent, 0, 100));
}

void FirmwarePageBase::box(const QString &message, const QString &caption, int icon) {
    // The icon argument indexes this table directly, so it must be 0, 1 or 2.
    static const Forms::MsgIcon icons[] = {
        Forms::MsgIcon::Information, Forms::MsgIcon::Exclamation, Forms::MsgIcon::Critical};
    Forms::MsgBox(
        message, Forms::MsgButtons::Ok, icons[icon], caption, 1, m_plugs.owner ? m_plugs.owner() : this);
}

void FirmwarePageBase::OnCommand(int id, int code) {
    if (code == ControlNotify::kSelEndOk) {
        onListChosen(id);
        return;
    }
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

void FirmwarePageBase::connectPort() {
    SwitcherLinks *links = m_plugs.links;
    if (!links)
        return;
    if (m_plugs.forgetDevice)
        m_plugs.forgetDevice();
    // The old link is closed before the choice is read, so a connect attempt without a valid port
    // still ends disconnected.
    links->CloseSerialLink();
    if (!readSerialChoice()) {
        box(text("Hint_PleaseSelectPort"), noPortCaption(), Exclamation);
        return;
    }
    if (!links->OpenSerialLink())
        return; // the link has told the user why
    if (links->ctrlMode() == 0)
        links->SendRequest(REQ_READ_ALL, 0);
    box(text("Hint_OpenCOM_OK"), m_caption, Information);
}

void FirmwarePageBase::disconnectPort() {
    if (m_plugs.forgetDevice)
        m_plugs.forgetDevice();
    if (m_plugs.resetPortTables)
        m_plugs.resetPortTables();
    // With no links object the result is false, and the user is told the port was not open.
    const bool wasOpen = m_plugs.links && m_plugs.links->CloseSerialLink();
    box(text(wasOpen ? "Hint_COM_Closed" : "Hint_COM_NotOpen"), m_caption, Information);
}

void FirmwarePageBase::loadFile() {
    const QString path = m_plugs.chooseFile ? m_plugs.chooseFile() : QString();
    // There are three outcomes: no value keeps the previous path and label, false clears the path
    // and shows the invalid text, and true stores the path and shows it.
    const std::optional<bool> valid = acceptFile(path);
    if (!valid)
        return;
    m_transfer.g_FirmwarePath = *valid ? path : QString();
    QWidget *label = control(FileLabel);
    SetControlText(label, *valid ? path : QStringLiteral("Invalid Firmware!"));
    if (label)
        label->show();
}

void FirmwarePageBase::program() {
    Firmware::ProgramSteps steps{[this] { return m_plugs.links && m_plugs.links->isSerialOpen(); },
                                 [this](const QString &message, bool error) {
                                     box(message, kProgramCaption, error ? Error : Information);
                                 },
                                 [this](const char *key) { return text(key); },
                                 [this](int percent) { SetFirmwareProgress(percent); },
                                 blockSender()};
    // The path goes in as loadFile left it, which is empty after a rejected file.
    Firmware::ProgramFirmware(m_transfer.g_FirmwarePath, m_transfer.run(), steps);
}
