#include "matrix/osd_page.h"

#include "matrix/matrix_app.h"
#include "matrix/matrix_pages.h"
#include "switcher/colour_dialog.h"
#include "switcher/file_dialogs.h"
#include "switcher/osd_page_boxes.h"

#include <QGuiApplication>
#include <QTimer>

OsdPage::OsdPage(MatrixApp &app, QWidget *parent) : QWidget(parent), m_app(app) {
    setVisible(false);
    m_model = std::make_unique<OsdPageModel>(app.store.osd, seams());
    OsdPageHooks &hooks = app.dispatcher.hooks.osdPage;
    hooks.HandleOsdReply = [this](int command, const QByteArray &data) {
        return m_model->HandleOsdReply(command, data);
    };
    hooks.OpenOsdForPort = [this] { return m_model->OpenOsdForPort(); };
    m_clock = new QTimer(this);
    m_clock->setInterval(kClockMs);
    connect(m_clock, &QTimer::timeout, this, [this] { m_model->OnTimer(); });
    m_clock->start();
}

OsdPage::~OsdPage() {
    Unplug();
}

void OsdPage::Unplug() {
    if (m_unplugged)
        return;
    m_unplugged = true;
    m_clock->stop();
    OsdPageHooks &hooks = m_app.dispatcher.hooks.osdPage;
    hooks.HandleOsdReply = nullptr;
    hooks.OpenOsdForPort = nullptr;
}

OsdPageSeams OsdPage::seams() {
    MatrixApp &app = m_app;
    OsdPageSeams s;
    s.OutputCount = [&app] { return app.tables.gi_OutputNum; };
    s.InputCount = [&app] { return app.tables.gi_InputNum; };
    s.Text = [&app](const QString &key, const QString &english) {
        const auto &text = app.dispatcher.hooks.mainWindow.LanguageText;
        return text ? text(key, english) : english;
    };
    s.PortName = [text = s.Text](bool output, int number) { return MatrixOsdPortName(text, output, number); };
    s.ModeNames = [&app] {
        QStringList names;
        for (int i = 0; i < NamesTable::kOsdModeCount; ++i)
            names << app.store.names.GetOsdModeName(i);
        return names;
    };
    s.OutputCapable = [&app](int output) {
        const OutputPortRecord *record = app.tables.output(output);
        return record && MatrixOsdBoardCapable(record->boardType, record->boardModel);
    };
    s.DeviceIdentified = [&app] { return app.state.gb_DeviceIdentified; };
    s.LoopRunning = [&app] { return app.gb_LoopRunning; };
    s.AdvancedMode = [&app] { return app.mainWindow && app.mainWindow->advancedMode(); };
    s.Now = [] { return QDateTime::currentDateTime(); };
    s.ClearSerialTxQueue = [&app] { app.links.ClearSerialTxQueue(); };
    // The page's boxes never hold up the replies that follow.
    s.InformationBox = [&app](const QString &text, const QString &caption) {
        ShowOsdPageBox(QMessageBox::Information, text, caption, app.mainWindow.get());
    };
    s.WarningBox = [&app](const QString &text, const QString &caption) {
        ShowOsdPageBox(QMessageBox::Warning, text, caption, app.mainWindow.get());
    };
    s.ShowWaitingBox = [&app](const QString &text) { ShowOsdWaitingBox(text, app.mainWindow.get()); };
    s.CloseWaitingBox = CloseOsdWaitingBoxes;
    s.BusyGate = [&app] { return !app.mainWindow || app.mainWindow->BusyGate(); };
    s.ShowOsdModeDialog = [&app](bool save, int port) { app.ShowSaveLoadDialog(save, SaveLoadKind::OsdMode, port); };
    s.ChooseOsdConfigFile = [&app](bool open) { return ChooseOsdConfigFile(app.store.language, open); };
    s.ChooseFlashDataFile = [&app](bool open) { return ChooseFlashDataFile(app.store.language, open); };
    s.ChooseColour = [&app](std::uint32_t &colour) { return ChooseColourDialog(colour, app.mainWindow.get()); };
    s.LogReceived = [&app](const QString &text) {
        if (app.pageHooks.AppendDebugLog)
            app.pageHooks.AppendDebugLog(TrafficSide::Received, text);
    };
    s.RestartClock = [this] {
        if (m_clock && !m_unplugged)
            m_clock->start();
    };
    s.ControlKeyHeld = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
    s.currentLanguage = &app.store.userData.CurrentLanguage;
    s.busyTicks = &app.state.gi_OsdBusyTicks;
    s.timeSyncCount = &app.state.gi_OsdTimeSyncCount;
    s.commands = &app.commands;
    return s;
}

void OsdPage::ApplyAdvancedMode(bool advanced) {
    m_model->ShowOsdPageForMode(advanced);
}

void OsdPage::RefreshTexts() {
    m_model->RefreshOsdTexts();
}

void OsdPage::Command(int id, int parameter) {
    // Commands reaching the page from other windows carry no control of its own.
    m_model->Command(id, parameter, OsdCommandSource::Forwarded);
}

void InstallOsdPage(MatrixApp &app) {
    app.setPageFactory(MatrixWindow::Osd, [&app](QWidget *parent) -> QWidget * { return new OsdPage(app, parent); });
}
