/*
 * Connects the OSD page model to the rest of the program through a widget that stays hidden.
 * plugIn builds the model, publishes the hooks that lead to it and starts the clock; it has to run
 * before the other calls, which use the model unchecked. Unplug cuts these links again.
 */
#include "switcher/osd/osd_page_host.h"

#include "switcher/device/reply_hooks.h"
#include "switcher/osd/osd_page_boxes.h"
#include "switcher/toolkit/colour_dialog.h"
#include "switcher/toolkit/file_dialogs.h"

#include "platform/ui_clock.h"

#include <QGuiApplication>

OsdPageHost::OsdPageHost(OsdPageHooks &hooks, UiClock &clock, QWidget *parent)
    : QWidget(parent), m_hooks(hooks), m_clock(clock.makeTimer(kClockMs, [this] { OnClockTick(); })) {
    setVisible(false);
}

OsdPageHost::~OsdPageHost() {
    // The hooks capture this object, so they must be emptied before it goes; the hooks object
    // therefore has to outlive the host.
    Unplug();
}

void OsdPageHost::plugIn(OsdSettings &osd, OsdPageSeams seams) {
    m_model = std::make_unique<OsdPageModel>(osd, std::move(seams));
    m_hooks.HandleOsdReply = [this](int command, const QByteArray &data) {
        return m_model->HandleOsdReply(command, data);
    };
    m_hooks.OpenOsdForPort = [this] { return m_model->OpenOsdForPort(); };
    // Started last, since each tick uses the model.
    m_clock->start();
}

void OsdPageHost::Unplug() {
    // Makes a second call harmless, such as the destructor's after an explicit Unplug.
    if (m_unplugged)
        return;
    m_unplugged = true;
    m_clock->stop();
    m_hooks.HandleOsdReply = nullptr;
    m_hooks.OpenOsdForPort = nullptr;
}

// The owner is asked for each time a box opens, not once here. The language table is captured by
// reference and must live as long as the seams.
void OsdPageHost::fillDialogSeams(OsdPageSeams &s,
                                  const LanguageTable &language,
                                  std::function<QWidget *()> owner) {
    s.InformationBox = [owner](const QString &text, const QString &caption) {
        ShowOsdPageBox(QMessageBox::Information, text, caption, owner());
    };
    s.WarningBox = [owner](const QString &text, const QString &caption) {
        ShowOsdPageBox(QMessageBox::Warning, text, caption, owner());
    };
    s.ShowWaitingBox = [owner](const QString &text) { ShowOsdWaitingBox(text, owner()); };
    s.CloseWaitingBox = CloseOsdWaitingBoxes;
    s.ChooseOsdConfigFile = [&language](bool open) { return ChooseOsdConfigFile(language, open); };
    s.ChooseFlashDataFile = [&language](bool open) { return ChooseFlashDataFile(language, open); };
    s.ChooseColour = [owner](std::uint32_t &colour) { return ChooseColourDialog(colour, owner()); };
    s.RestartClock = [this] {
        // An edit changed after Unplug must not start the stopped clock again.
        if (!m_unplugged)
            m_clock->start();
    };
    s.ControlKeyHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
}

void OsdPageHost::ApplyAdvancedMode(bool advanced) {
    m_model->ShowOsdPageForMode(advanced);
}

void OsdPageHost::RefreshTexts() {
    m_model->RefreshOsdTexts();
}

void OsdPageHost::Command(int id, int parameter) {
    // Marked as forwarded, so a refusal by the busy gate drops the command.
    m_model->Command(id, parameter, OsdCommandSource::Forwarded);
}

void OsdPageHost::OnClockTick() {
    m_model->OnTimer();
}
