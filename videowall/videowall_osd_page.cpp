/*
 * Adapts the shared OSD page model to the video-wall device. The constructor hands the model a set
 * of callbacks and pointers into the app's state, then puts this program's reply handling around
 * the model's. Commands the model passes to programCommand become device frames here, and they
 * leave through send, as do the frames the model queues itself.
 */
#include "videowall/videowall_osd_page.h"

#include "videowall/videowall_app.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_osd_replies.h"
#include "videowall/videowall_pages.h"

#include "switcher/device/reply_hooks.h"

#include "platform/dialogs.h"

#include <algorithm>

namespace {

using M = OsdPageModel;

} // namespace

bool VideoWallOsdBoard(int boardType) {
    return boardType >= VideoWallOsdPage::kFirstOsdBoard && boardType <= VideoWallOsdPage::kLastOsdBoard;
}

VideoWallOsdPage::VideoWallOsdPage(VideoWallApp &app, QWidget *parent)
    : OsdPageHost(app.dispatcher.hooks.osdPage, *app.program.clock, parent), m_app(app) {
    // plugIn comes first because PlugReplies needs the model. seams() reads m_app, which the
    // initializer list has already set.
    plugIn(app.store.osd, seams());
    // The replies go through this program's handling, which wraps the page's.
    VideoWallOsd::PlugReplies(app.dispatcher.hooks.osdPage, model());
}

QString VideoWallOsdPage::text(const char *key, const char *english) const {
    return m_app.languageText(QString::fromLatin1(key), QString::fromLatin1(english));
}

OsdPageSeams VideoWallOsdPage::seams() {
    // The callbacks read app when they are called, so port counts and board types found later are
    // seen without plugging in again. The pointers set further down share the app's own counters
    // and language setting, so app must outlive the model.
    VideoWallApp &app = m_app;
    OsdPageSeams s;
    s.OutputCount = [&app] { return app.state.gi_OutputNum; };
    s.InputCount = [&app] { return app.state.gi_InputNum; };
    s.Text = [&app](const QString &key, const QString &english) { return app.languageText(key, english); };
    s.PortName = [&app](bool output, int number) {
        const QString side = output
                                 ? app.languageText(QStringLiteral("String_Output"), QStringLiteral("Output"))
                                 : app.languageText(QStringLiteral("String_Input"), QStringLiteral("Input"));
        return side + QString::number(number);
    };
    // The device keeps eight numbered modes; they carry no names of the user's.
    s.ModeNames = [] {
        QStringList names;
        for (int i = 1; i <= kModeCount; ++i)
            names << QStringLiteral("Mode %1").arg(i);
        return names;
    };
    s.OutputCapable = [&app](int output) {
        const auto *record = app.state.ports.output(output);
        // A port without a record counts as unable to draw an OSD.
        return record && VideoWallOsdBoard(record->boardType);
    };
    s.InputCapable = [&app](int input) {
        const auto *record = app.state.ports.input(input);
        return record && VideoWallOsdBoard(record->boardType);
    };
    s.DeviceIdentified = [&app] { return app.state.gb_DeviceAnswered; };
    s.LoopRunning = [] { return false; };
    s.AdvancedMode = [&app] { return app.mainWindow && app.mainWindow->advancedMode(); };
    // Goes through the member at call time, so replacing clock takes effect at once.
    s.Now = [this] { return clock(); };
    s.ClearSerialTxQueue = [&app] { app.links.ClearSerialTxQueue(); };
    fillDialogSeams(s, app.store.language, [&app] { return app.mainWindow.get(); });
    // Without a main window the gate answers true.
    s.BusyGate = [&app] { return !app.mainWindow || app.mainWindow->BusyGate(); };
    s.LogReceived = [&app](const QString &line) {
        if (app.pageHooks.AppendDebugLog)
            app.pageHooks.AppendDebugLog(TrafficSide::Received, line);
    };
    s.currentLanguage = &app.store.settings.CurrentLanguage;
    s.busyTicks = &app.state.gi_OsdReplyTicks;
    s.timeSyncCount = &app.state.gi_OsdTimeSyncCount;
    // OSD frames carry no unit byte: the port byte is the page's port number.
    s.Queue = [this](const DeviceCommand &command) { return send(command); };
    s.DisplayFrame = [](std::uint8_t port, bool inputSide, std::uint8_t on) {
        return VideoWallCommands::Cmd87(port, inputSide, on);
    };
    s.ProgramCommand = [this](int id, int /*parameter*/) { return programCommand(id); };
    s.titleEnglish = QStringLiteral("OSD Setup");
    s.transparentAfterLineSet = true;
    s.readOnPortSelect = false;
    s.incapableKeepsRead = true;
    s.modeListsShown = true;
    return s;
}

bool VideoWallOsdPage::send(const DeviceCommand &command) {
    // An invalid command is dropped here and reported as false.
    return command.isValid() && m_app.links.SendCommand(command);
}

// True means the id was handled here, not that a frame went out: the results of send are ignored.
bool VideoWallOsdPage::programCommand(int id) {
    if (!hasModel())
        return false; // the model applies its stored settings while it is made
    OsdPageModel &page = model();
    const auto target = std::uint8_t(page.gi_OsdPort);
    switch (id) {
    case M::SizeSet:
        sendSize();
        return true;
    case M::AllInputOn:
        // Switching on takes one frame per input, so 4 inputs give ports 0 to 3. Switching off
        // below needs a single frame for the whole device, whose second argument picks the input
        // side.
        for (int input = 0; input < m_app.state.gi_InputNum; ++input)
            send(VideoWallCommands::Cmd87(std::uint8_t(input), true, 1));
        return true;
    case M::AllOutputOff:
    case M::AllInputOff:
        send(VideoWallCommands::Cmd87(M::kAllPortsOfDevice, id == M::AllInputOff, 0));
        return true;
    case M::OsdSave:
        // The mode number is the list position from 0, so "Mode 3" goes out as 2. A negative
        // selection becomes 0. Saving reads the first list, loading the second.
        send(Commands::OsdModeStore(
            target, false, std::uint8_t(std::max(0, page.control(M::ModeList1).selection))));
        return true;
    case M::OsdLoad:
        // Loading, unlike saving, sets the busy counter, and does so before the frame is sent.
        m_app.state.gi_OsdReplyTicks = M::kBusyTicksModeLoad;
        send(Commands::OsdModeStore(
            target, true, std::uint8_t(std::max(0, page.control(M::ModeList2).selection))));
        return true;
    case M::FactoryReset:
        factoryReset();
        return true;
    default:
        return false;
    }
}

void VideoWallOsdPage::sendSize() {
    OsdPageModel &page = model();
    int width = std::min(page.control(M::WidthEdit).text.trimmed().toInt(), kMaxWidth);
    int height = std::min(page.control(M::HeightEdit).text.trimmed().toInt(), kMaxHeight);
    // Too many cells cost height, not width: 100 by 20 is 2000 cells, so the height becomes 1024 /
    // 100 = 10. The test on width also prevents a division by zero.
    if (width > 0 && width * height > kMaxCells)
        height = kMaxCells / width;
    // Empty or non-numeric text reads as 0 and ends up as 1, as do negative numbers. Both values
    // now fit the frame's single bytes.
    width = std::max(width, 1);
    height = std::max(height, 1);
    send(Commands::OsdSize(std::uint8_t(page.gi_OsdPort), std::uint8_t(width), std::uint8_t(height)));
    // The fields are rewritten to show the size that was sent, not the one typed.
    page.SetEditText(M::WidthEdit, QString::number(width));
    page.SetEditText(M::HeightEdit, QString::number(height));
}

void VideoWallOsdPage::factoryReset() {
    const Forms::MsgAnswer answer = Forms::MsgBox(text("Hint_OSD_Reset", "Are you sure?"),
                                                  Forms::MsgButtons::YesNo,
                                                  Forms::MsgIcon::Exclamation,
                                                  model().title(),
                                                  1,
                                                  m_app.mainWindow.get());
    // Uses the same load frame as OsdLoad, with mode 8, one past the numbers 0 to 7 of the listed
    // modes. An answer other than Yes sends nothing.
    if (answer == Forms::MsgAnswer::Yes)
        send(Commands::OsdModeStore(std::uint8_t(model().gi_OsdPort), true, kFactoryMode));
}

void InstallVideoWallOsdPage(VideoWallApp &app) {
    app.setPageFactory(VideoWallWindow::Osd,
                       [&app](QWidget *parent) -> QWidget * { return new VideoWallOsdPage(app, parent); });
}
