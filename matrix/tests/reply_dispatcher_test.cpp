/*
 * Feeds framed device answers to a ReplyDispatcher and checks what it stores, shows and asks for
 * next. The harness puts loggers in place of the pages' hooks and a stored callback in place of
 * the wait, so a test needs no windows, link or running clock. A reply goes in, then the tables,
 * the logged events, the status lines and the queued frames are compared with what is expected.
 * The take helpers empty what they return, so a check covers what came since the last one, and the
 * order of replies and checks matters. The last test covers the model table lookup on its own.
 */
#include "matrix/model_table.h"
#include "matrix/reply_dispatcher.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/frame_codec.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/tests/command_recorder.h"
#include "switcher/wall/osd_wall_commands.h"
#include "switcher/wall/wall_state.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Also serves bool arguments, which promote to int, so a logged flag reads 0 or 1.
QString ToText(int v) {
    return QString::number(v);
}

QString ToText(const QString &v) {
    return v;
}

// Bytes become upper-case hex without spaces, and an empty array becomes nothing at all, which is
// why an expected event can hold two commas in a row.
QString ToText(const QByteArray &v) {
    return QString::fromLatin1(v.toHex().toUpper());
}

/// A hook that logs "Name(arg,arg)".
template <typename... Args> std::function<void(Args...)> Log(QStringList &events, const char *name) {
    // The function keeps a reference to the list and the bare name pointer, so both must outlive
    // the hook. The harness passes its own member and string literals.
    return [&events, name](Args... args) {
        const QStringList parts{ToText(args)...};
        // Both values go into one arg() call, so a percent sign followed by a digit inside the
        // arguments is not taken for another placeholder.
        events << QStringLiteral("%1(%2)").arg(QLatin1String(name), parts.join(','));
    };
}

/// The program state, a recording command queue and a dispatcher whose hooks log every call.
struct Harness : CommandRecorder {
    // The base class is built before this member, so the state, tables and commands it is given
    // already exist. Tests change those same objects to set the scene.
    ReplyDispatcher dispatcher{state, tables, commands};
    QStringList events;
    QStringList status; ///< "[clear]" marks a line that clears the box first
    // With 1 a rebuild reports the network connection, which the scripted exchange expects as
    // SetNetworkConnectedState(1).
    int ctrlMode = 1;
    bool powerOnLog = false;
    bool osdOpens = true;
    // The answer to CommandLinkIdle. Setting it to false keeps a read-all open although
    // SendQueueDrained is called.
    bool linkIdle = true;
    // The length of the last wait asked for, in milliseconds. Nothing elapses by itself: a test
    // ends the wait by calling finishWait.
    int waitMs = 0;
    // Holds one continuation; a further wait replaces it. It is empty until the dispatcher has
    // asked for a wait, so tests check it before the call.
    std::function<void()> finishWait;

    // The hooks capture this, so a harness has to stay where it was built: a copy's hooks would
    // still write into the first one.
    Harness() {
        installMainWindowAndSwitchPage();
        installPages();
        dispatcher.setWait([this](int ms, std::function<void()> done) {
            waitMs = ms;
            finishWait = std::move(done);
        });
    }

    void installMainWindowAndSwitchPage() {
        MainWindowHooks &m = dispatcher.hooks.mainWindow;
        m.InformationBox = Log<const QString &, const QString &>(events, "InformationBox");
        // Read at the moment of the call, so a test may change ctrlMode after the hooks are
        // installed.
        m.CtrlMode = [this] { return ctrlMode; };
        m.ResetPictureTabCaption = Log<>(events, "ResetPictureTabCaption");
        m.BuildNamesTable = Log<int, int>(events, "BuildNamesTable");
        m.LoadLanguageAndConfig = Log<int, int>(events, "LoadLanguageAndConfig");
        // Logs the sizes of the record tables as they are during the call. This shows that the
        // tables already have the new size when the pages are rebuilt from them.
        m.RebuildPages = [this] {
            events << QStringLiteral("RebuildPages(%1x%2)")
                          .arg(tables.inputRecords.size())
                          .arg(tables.outputRecords.size());
        };
        m.FillMainTabItems = Log<>(events, "FillMainTabItems");
        m.MoveToStoredRect = Log<>(events, "MoveToStoredRect");
        m.RepaintAll = Log<>(events, "RepaintAll");
        m.RestartChipTestTimer = Log<>(events, "RestartChipTestTimer");
        SwitchPageHooks &s = dispatcher.hooks.switchPage;
        // Status lines go into a list of their own, so their order among themselves is checked,
        // but not their order against the events.
        s.AppendStatusText = [this](const QString &text, bool clear) {
            status << (clear ? "[clear]" : "") + text;
        };
        s.RefreshPortState = Log<int, int>(events, "RefreshPortState");
        s.RefreshPresetNames = Log<>(events, "RefreshPresetNames");
        s.SetSerialConnectedState = Log<int>(events, "SetSerialConnectedState");
        s.SetNetworkConnectedState = Log<int>(events, "SetNetworkConnectedState");
        s.SizeSwitchPageToWorkArea = Log<>(events, "SizeSwitchPageToWorkArea");
        // This hook belongs to the tables, not to the dispatcher, yet it logs into the same list,
        // so its place among the page calls is checked too.
        tables.hooks.UpdatePortFormat = Log<int, bool>(events, "UpdatePortFormat");
    }

    void installPages() {
        SignalPageHooks &g = dispatcher.hooks.signalPage;
        g.ShowSignalPageControls = Log<>(events, "ShowSignalPageControls");
        g.Command = Log<int>(events, "SignalCommand");
        g.ShowInputInterfaceRow = Log<int>(events, "ShowInputInterfaceRow");
        g.ShowOutputInterfaceRow = Log<int>(events, "ShowOutputInterfaceRow");
        g.ShowInputSignalText = Log<int>(events, "ShowInputSignalText");
        g.ShowOutputSignalText = Log<int>(events, "ShowOutputSignalText");
        g.ShowInputFormatRow = Log<int>(events, "ShowInputFormatRow");
        g.ShowOutputFormatRow = Log<int, bool>(events, "ShowOutputFormatRow");
        g.ShowOutputHdcpRow = Log<int>(events, "ShowOutputHdcpRow");
        g.ShowInputEdidMode = Log<int, bool>(events, "ShowInputEdidMode");
        g.ShowInputSelectCheck = Log<int>(events, "ShowInputSelectCheck");
        g.MarkOutputRow = Log<int, bool>(events, "MarkOutputRow");
        g.PowerOnLogOn = [this] { return powerOnLog; };
        g.MarkPowerOnPortRead = Log<int>(events, "MarkPowerOnPortRead");
        g.HandlePowerOnAutoRead = Log<int>(events, "HandlePowerOnAutoRead");
        PicturePageHooks &p = dispatcher.hooks.picturePage;
        p.ShowPictureControls = Log<bool>(events, "ShowPictureControls");
        p.ShowPictureBoardControls = Log<int, int>(events, "ShowPictureBoardControls");
        p.SetInputPictureValue = Log<int, int, int>(events, "SetInputPictureValue");
        p.SetOutputPictureValue = Log<int, int, int>(events, "SetOutputPictureValue");
        p.ResetOutputPictureSliders = Log<>(events, "ResetOutputPictureSliders");
        // The command is logged in decimal, so 0x82 appears as 130 and 0xBB as 187.
        dispatcher.hooks.osdPage.HandleOsdReply = [this](int command, const QByteArray &data) {
            events << QStringLiteral("HandleOsdReply(%1,%2)").arg(command).arg(ToText(data));
            return true;
        };
        // The call is logged before the result is given, so an attempt shows whatever osdOpens
        // says.
        dispatcher.hooks.osdPage.OpenOsdForPort = [this] {
            events << "OpenOsdForPort()";
            return osdOpens;
        };
        WallPageHooks &w = dispatcher.hooks.wallPage;
        w.ParseWallGroupReply = Log<const QByteArray &>(events, "ParseWallGroupReply");
        w.FillScenarioCombos = Log<int>(events, "FillScenarioCombos");
        w.RebuildWallMenus = Log<>(events, "RebuildWallMenus");
        w.Command = Log<int>(events, "WallCommand");
        EdidPageHooks &e = dispatcher.hooks.edidPage;
        e.ShowEdidModeControls = Log<bool>(events, "ShowEdidModeControls");
        e.ReportEdidReadResult = Log<int, int, const QByteArray &, bool>(events, "ReportEdidReadResult");
        e.ReportEdidWriteResult = Log<int, int, const QByteArray &, bool>(events, "ReportEdidWriteResult");
        e.SyncEdidPortSelection = Log<int, int>(events, "SyncEdidPortSelection");
        e.ClearBusyFlags = Log<>(events, "ClearEdidBusyFlags");
        dispatcher.hooks.firmwarePage.SetVersionText = Log<const QString &>(events, "SetVersionText");
        dispatcher.hooks.firmwarePage.StepFirmwareProgress = Log<>(events, "StepFirmwareProgress");
        dispatcher.hooks.cecPage.ShowAutoPowerOnState = Log<>(events, "ShowAutoPowerOnState");
        dispatcher.hooks.advancedSwitching.ShowLcmText = Log<const QByteArray &>(events, "ShowLcmText");
        dispatcher.hooks.link.ClearCommandQueue = Log<>(events, "ClearCommandQueue");
        dispatcher.hooks.link.CommandLinkIdle = [this] { return linkIdle; };
        dispatcher.hooks.link.ModuleSettingsReceived = [this](const ModuleSettingsReport &r) {
            events << "ModuleSettingsReceived(" + QString::fromLatin1(r.deviceName) + ")";
        };
    }

    // Takes the data bytes as hex text and wraps them into a whole frame. The dispatcher works
    // within the call, so the results can be checked on return, unless a wait or a running hook
    // holds the frame back.
    void reply(std::uint8_t command, const char *data) {
        dispatcher.DispatchReply(BuildFrame(command, Hex(data)));
    }

    /// Everything logged and queued so far, then forgotten.
    QStringList takeEvents() { return std::exchange(events, {}); }
    QStringList takeStatus() { return std::exchange(status, {}); }

    /// The read-all sequence of a 16 x 16 matrix, logs cleared.
    void readAll16() {
        // ReadAllStarted is not called here, so no closing line has been written and port answers
        // that follow may still ask for more. The late-answer tests show the opposite case.
        reply(0x95, "00101010");
        // This first route report marks the device as identified and leaves the OSD read pending,
        // which the test of the last output's status depends on.
        reply(0x11, "00000000000000000000000000000000");
        takeEvents();
        takeStatus();
        takeFrames();
    }
};

// The leading space lets this be appended straight to the start of a frame's text: "45 00 F0"
// followed by ten zero bytes.
const QString kZeros10 = QStringLiteral(" 00").repeated(10);

TEST(ReplyDispatcher, TheReadAllFollowUpsAreQueuedBeforeTheWindowAdaptsToTheDevice) {
    // They go out at the link's pace while the pages are rebuilt; their answers come after.
    Harness h;
    // Starts at -1 so that a hook that never ran is told apart from one that ran with nothing
    // queued.
    qsizetype queuedAtRebuild = -1;
    // Replaces the logging hook to count the queue from inside the rebuild; a count taken after
    // the reply could not tell which came first.
    h.dispatcher.hooks.mainWindow.RebuildPages = [&] { queuedAtRebuild = h.queued.size(); };
    h.reply(0x95, "00101010");
    EXPECT_EQ(queuedAtRebuild, 3);
    // The order matters as well: the option bits, then the input-select mask, and the route query
    // last, so a route report that answers the query comes after the other two answers.
    EXPECT_EQ(h.takeFrames(), QStringList({"46 00 F0 00 00 00 00", "45 00 F0" + kZeros10, "12 00"}));
}

TEST(ReplyDispatcher, ScriptedReadAllExchange) {
    Harness h;
    h.dispatcher.ReadAllStarted();
    EXPECT_EQ(h.takeStatus(), QStringList({"[clear]Reading..."}));
    // The matrix size 16 x 16 (board id 0x10) on a program set up for 8 x 8: the pages are rebuilt.
    h.reply(0x95, "00101010");
    // The names and the configuration are loaded for the new size before the pages are rebuilt,
    // and window placement and repainting come after.
    EXPECT_EQ(h.takeEvents(),
              QStringList({"ResetPictureTabCaption()",
                           "ShowPictureControls(0)",
                           "ShowEdidModeControls(0)",
                           "RebuildWallMenus()",
                           "BuildNamesTable(16,16)",
                           "LoadLanguageAndConfig(16,16)",
                           "RefreshPresetNames()",
                           "RebuildPages(16x16)",
                           "SetNetworkConnectedState(1)",
                           "FillMainTabItems()",
                           "SizeSwitchPageToWorkArea()",
                           "MoveToStoredRect()",
                           "RepaintAll()"}));
    EXPECT_EQ(
        h.takeStatus(),
        QStringList({"[clear]Adjust UI for matrix Succeeded", "\r\nReading: Matrix Size 16x16 Succeeded"}));
    EXPECT_EQ(h.takeFrames(), QStringList({"46 00 F0 00 00 00 00", "45 00 F0" + kZeros10, "12 00"}));
    EXPECT_EQ(h.tables.gi_InputNum, 16);
    EXPECT_EQ(h.tables.gi_OutputNum, 16);
    EXPECT_TRUE(h.state.largeMatrix);
    EXPECT_FALSE(h.state.smallMatrix);
    EXPECT_EQ(h.state.gi_PresetCount, 30);
    EXPECT_EQ(h.state.portSpan, 16);
    ASSERT_GE(h.state.gi_ModelIndex, 0);
    // Looks the stored index up in the built-in table, so the check still holds if rows are added
    // or moved.
    EXPECT_EQ(BuiltInModels()[std::size_t(h.state.gi_ModelIndex)].inputs, 16);

    // The same answer again: same size and model, no rebuild.
    h.reply(0x95, "00101010");
    // ShowSignalPageControls takes the place of the rebuild steps, and the status line that clears
    // the box is missing, so earlier lines stay visible.
    EXPECT_EQ(h.takeEvents(),
              QStringList({"ResetPictureTabCaption()",
                           "ShowPictureControls(0)",
                           "ShowEdidModeControls(0)",
                           "RebuildWallMenus()",
                           "ShowSignalPageControls()",
                           "SizeSwitchPageToWorkArea()",
                           "MoveToStoredRect()",
                           "RepaintAll()"}));
    EXPECT_EQ(h.takeStatus(), QStringList({"\r\nReading: Matrix Size 16x16 Succeeded"}));
    // The three reads are asked for again even though the size did not change.
    EXPECT_EQ(h.takeFrames().size(), 3);
    // Both follow-up reads are answered before the routes. In a running read-all, a route report
    // that comes ahead of these answers is not taken as the answer to the route query.
    h.reply(0x46, "00F000FF00FF");
    h.reply(0x45, "00F0" + QByteArray("00").repeated(10));
    h.takeEvents();

    // The first route report identifies the device and starts the pages' reads.
    h.reply(0x11, "0001020304050607080900010203040506"); // one byte more than there are outputs
    // The pages' own reads are started before the crosspoints are refreshed. They show up here as
    // commands to the pages, not as frames, because the page hooks only log.
    QStringList expected = {
        "FillScenarioCombos(0)", "SignalCommand(5530)", "SignalCommand(5531)", "WallCommand(5001)"};
    // Byte k of the report is the input of output k. The data counts 00 to 09 and starts again, so
    // output 12 shows input 2, and the 17th byte gives no event.
    for (int k = 0; k < 16; ++k)
        expected << QStringLiteral("RefreshPortState(%1,%2)").arg(k).arg(k % 10);
    EXPECT_EQ(h.takeEvents(), expected);
    EXPECT_EQ(h.takeStatus(), QStringList({"\r\nReading: Matrix Route Succeeded"}));
    EXPECT_EQ(h.takeFrames(), QStringList({"99 00"}));
    EXPECT_TRUE(h.state.gb_DeviceIdentified);
    // The OSD settings are not read yet: the flag stays up until the status of the last output has
    // come.
    EXPECT_TRUE(h.state.gb_OsdReadPending);

    // Later route reports only refresh the crosspoints.
    h.reply(0x11, "0302");
    // A report shorter than the number of outputs refreshes just the outputs it covers: byte 0
    // gives output 0 input 3, byte 1 gives output 1 input 2.
    EXPECT_EQ(h.takeEvents(), QStringList({"RefreshPortState(0,3)", "RefreshPortState(1,2)"}));
    EXPECT_TRUE(h.takeStatus().isEmpty());
    EXPECT_TRUE(h.takeFrames().isEmpty());

    // The wall groups come; once the link has sent all that was asked for, the read-all ends, once.
    h.reply(0x93, "0001");
    EXPECT_EQ(h.takeEvents(), QStringList({"ParseWallGroupReply(0001)"}));
    EXPECT_EQ(h.takeStatus(), QStringList({"\r\nReading: Screen Combine Succeeded"}));
    // The closing line is written here and not at the wall answer, because the link may still have
    // reads to send at that point.
    h.dispatcher.SendQueueDrained();
    EXPECT_EQ(h.takeStatus(), QStringList({"\r\nReading: All Information Succeeded!"}));
    // Repeats the wall answer and the drained queue after the end: the wall's own line comes
    // again, but not the closing line.
    h.reply(0x93, "0001");
    h.dispatcher.SendQueueDrained();
    EXPECT_EQ(h.takeStatus(), QStringList({"\r\nReading: Screen Combine Succeeded"}));

    // A new read-all makes the next route report the first again.
    h.reply(0x99, "03");
    h.dispatcher.ReadAllStarted();
    EXPECT_EQ(h.takeStatus(), QStringList({"[clear]Reading..."}));
    EXPECT_FALSE(h.state.gb_DeviceIdentified);
    EXPECT_EQ(h.state.giDeviceScenarioCount, 0);
    // Drops the FillScenarioCombos event caused by the scenario reply above.
    h.takeEvents();
    h.reply(0x11, "00");
    EXPECT_EQ(h.takeFrames(), QStringList({"99 00"}));
}

// A read the link gave up unanswered is named in the status box as the status lines name what it
// reads; any other command passes unnoticed.  The frames are those the program sends.
TEST(ReplyDispatcher, AnUnansweredReadIsNamedFailed) {
    // The frames are built from zero-based ports while the lines count from one, so port 2 is
    // named Board3. An empty line means that no status is expected. Several writes use the same
    // builder as a read above them with the read flag off, so the command byte alone cannot decide
    // whether a failure is named.
    struct Case {
        const char *name;
        QByteArray frame;
        const char *line;
    } cases[] = {
        {"output status",
         Commands::QueryOutputStatus(2, false, false, false).frame,
         "Reading: Output Board3 failed"},
        {"small model's output status",
         Commands::QueryOutputStatus(15, false, false, true).frame,
         "Reading: Output Board16 failed"},
        {"input type", Commands::PortType(0, true, true, true, 0).frame, "Reading: Input Board1 failed"},
        {"wall groups", Commands::WallConfig(WallStateRequest()).frame, "Reading: Screen Combine failed"},
        {"port option", Commands::QueryPortOption(2).frame, "Reading: Output Board3 failed"},
        {"input EDID mode", Commands::CmdC4(2, true, 0).frame, "Reading: Input Board3 failed"},
        {"route report", BuildStatusQueryFrame(), "Reading: Matrix Route failed"},
        {"matrix size", Commands::ChainSetting(true, 0, 0).frame, "Reading: Matrix Size failed"},
        {"option bits", Commands::BuildPortOptionBitsRequest().frame, "Reading: Board Type failed"},
        {"input-select mask", Commands::BuildInputSelectMaskRequest().frame, "Reading: Input Select failed"},
        {"scenario list", Commands::RequestScenarioList().frame, "Reading: Scenario failed"},
        {"OSD settings", Commands::OsdConfigRead(0).frame, "Reading: OSD CTRL failed"},
        {"type write", Commands::PortType(0, false, true, true, 3).frame, ""},
        {"format write", Commands::PortFormat(2, false, false, false, 1).frame, ""},
        {"option write", Commands::SetPortOption5(2, 1).frame, ""},
        {"EDID mode write", Commands::CmdC4(2, false, 1).frame, ""},
        {"size write", Commands::ChainSetting(false, 0, 0).frame, ""},
        {"OSD write", Commands::OsdAlpha(0, 3).frame, ""},
        {"route", BuildRouteFrame(Hex("0304")), ""},
        {"not a frame", Hex("7B7BB7"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each frame, so a failure named in one case cannot hide or add a line
        // in the next.
        Harness h;
        h.dispatcher.ReadUnanswered(c.frame);
        // The lines are joined into one string, so an unexpected second line fails the comparison
        // as well. Each expected line gets the line break that the status box puts in front.
        EXPECT_EQ(h.takeStatus().join(u'|'), *c.line ? "\r\n" + QString::fromLatin1(c.line) : QString());
        EXPECT_TRUE(h.takeEvents().isEmpty());
        EXPECT_TRUE(h.takeFrames().isEmpty()) << "nothing is asked again";
    }
}

// The read-all ends once the link has sent and waited for all it asked for: "All Information
// Succeeded!" only when none of its reads failed, each failure named once.  Without the size or the
// routes by then, they get the time of their request again (another frame may have ended its wait),
// and still missing then they are named failed and the read-all ends, as it does at once after an
// error answer (the queue is gone, the read it refused named) or when the link closes.  Once ended,
// answers that come late add no line and start no reads, so the closing line stays the last; a new
// read-all starts afresh.  Each case: the steps, then the status lines after "Reading...".
TEST(ReplyDispatcher, AReadAllEndsOnceWhatItAskedForIsDoneAndSucceedsOnlyWithoutAFailure) {
    // This read and the one below concern the same output, position 2 or Board3, which lets a case
    // check that two failures of one output give one line.
    const QByteArray outputRead = Commands::QueryOutputStatus(2, false, false, false).frame;
    const QByteArray optionRead = Commands::QueryPortOption(2).frame;
    const QByteArray wallRead = Commands::WallConfig(WallStateRequest()).frame;
    const QString route = "\r\nReading: Matrix Route Succeeded";
    const QString wall = "\r\nReading: Screen Combine Succeeded";
    const QString succeeded = "\r\nReading: All Information Succeeded!";
    const QString failed = "\r\nReading: All Information failed!";
    using Steps = std::function<void(Harness &)>;
    // The line that clears the box comes from the rebuild, since a fresh harness has 8 x 8 tables
    // and the size answer says 16 x 16. A second size answer in the same harness gives the size
    // line alone.
    const QStringList sized = {"[clear]Adjust UI for matrix Succeeded",
                               "\r\nReading: Matrix Size 16x16 Succeeded"};
    const auto size = [](Harness &h) { h.reply(0x95, "00101010"); };
    const auto optionsAnswered = [](Harness &h) {
        h.reply(0x46, "00F000FF00FF");
        h.reply(0x45, "00F0" + QByteArray("00").repeated(10));
    };
    const auto routes = [](Harness &h) { h.reply(0x11, "00000000000000000000000000000000"); };
    // Stands for the link reporting that its queue ran empty. What follows depends on the
    // read-all: it ends, asks for a wait because the size or the routes are missing, or stays open
    // while linkIdle is false.
    const auto drained = [](Harness &h) { h.dispatcher.SendQueueDrained(); };
    // Lets the granted time run out. It fails if the dispatcher never asked for a wait.
    const auto timeUp = [](Harness &h) {
        ASSERT_TRUE(h.finishWait);
        // The stored callback is taken out before it runs, so a new wait asked for during the call
        // is kept and the old one cannot run twice.
        std::exchange(h.finishWait, nullptr)();
    };
    const auto answeredUpToTheRoutes = [=](Harness &h) {
        size(h);
        optionsAnswered(h);
        routes(h);
    };
    // The steps run in order on one harness, and the lines are the whole status output after the
    // opening "Reading..." line.
    struct Case {
        const char *name;
        std::vector<Steps> steps;
        QStringList lines;
    } cases[] = {
        {"every read answered",
         {answeredUpToTheRoutes, [](Harness &h) { h.reply(0x93, "0001"); }, drained},
         sized + QStringList{route, wall, succeeded}},
        {"the wall's answer is not the end: the link still has reads to send",
         {answeredUpToTheRoutes,
          [](Harness &h) {
              // The link claims to be busy, so even the drained signal that follows must not end
              // the read-all: no closing line is expected.
              h.linkIdle = false;
              h.reply(0x93, "0001");
              h.dispatcher.SendQueueDrained();
          }},
         sized + QStringList{route, wall}},
        {"a read after the wall's fails: not a success",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              h.reply(0x93, "0001");
              // An input's EDID mode read fails after the wall answer was already in. Port 4 is
              // named Input Board5, and the closing line turns to failed.
              h.dispatcher.ReadUnanswered(Commands::CmdC4(4, true, 0).frame);
          },
          drained},
         sized + QStringList{route, wall, "\r\nReading: Input Board5 failed", failed}},
        {"an output whose reads all fail is named once",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              // Two different reads of one output fail, yet "Output Board3 failed" is expected
              // once.
              h.dispatcher.ReadUnanswered(outputRead);
              h.dispatcher.ReadUnanswered(optionRead);
              h.reply(0x93, "0001");
          },
          drained},
         sized + QStringList{route, "\r\nReading: Output Board3 failed", wall, failed}},
        {"the wall read unanswered",
         {answeredUpToTheRoutes, [&](Harness &h) { h.dispatcher.ReadUnanswered(wallRead); }, drained},
         sized + QStringList{route, "\r\nReading: Screen Combine failed", failed}},
        {"the scenarios unanswered",
         {answeredUpToTheRoutes,
          [](Harness &h) {
              // A missing scenario list does not stop the read-all: the wall answer is still taken
              // and gets its line, and the failure shows again in the closing line.
              h.dispatcher.ReadUnanswered(Commands::RequestScenarioList().frame);
              h.reply(0x93, "0001");
          },
          drained},
         sized + QStringList{route, "\r\nReading: Scenario failed", wall, failed}},
        {"the option bits and the input-select mask never came: named once the link ran empty after the "
         "routes",
         {size, routes, drained, [](Harness &h) { h.reply(0x93, "0001"); }, drained},
         sized +
             QStringList{
                 "\r\nReading: Board Type failed", "\r\nReading: Input Select failed", route, wall, failed}},
        {"a route report ahead of the answers sent before the route query (a preset recall's) is not "
         "its answer",
         {size, routes, optionsAnswered, routes, [](Harness &h) { h.reply(0x93, "0001"); }, drained},
         sized + QStringList{route, wall, succeeded}},
        {"the size never came (and came late)",
         {drained, timeUp, answeredUpToTheRoutes, drained},
         QStringList{"\r\nReading: Matrix Size failed", failed}},
        {"the routes never came (another frame ended their wait), and came late",
         {size, optionsAnswered, drained, timeUp, routes, drained},
         sized + QStringList{"\r\nReading: Matrix Route failed", failed}},
        {"a factory reset after a read-all that gave its routes up reads the device again",
         {size,
          optionsAnswered,
          drained,
          timeUp,
          [](Harness &h) { h.state.gb_FactoryResetPending = true; },
          routes},
         sized + QStringList{"\r\nReading: Matrix Route failed", failed, route}},
        {"the routes come late, yet within their time",
         {size, optionsAnswered, drained, routes, timeUp, [](Harness &h) { h.reply(0x93, "0001"); }, drained},
         sized + QStringList{route, wall, succeeded}},
        {"the time given to a read-all before runs out in the next",
         {drained,
          [](Harness &h) { h.dispatcher.ReadAllStarted(); },
          timeUp,
          answeredUpToTheRoutes,
          [](Harness &h) { h.reply(0x93, "0001"); },
          drained},
         QStringList{"[clear]Reading..."} + sized + QStringList{route, wall, succeeded}},
        {"the routes unanswered",
         {size,
          optionsAnswered,
          [](Harness &h) { h.dispatcher.ReadUnanswered(BuildStatusQueryFrame()); },
          drained},
         sized + QStringList{"\r\nReading: Matrix Route failed", failed}},
        {"an error answer to the output's read in flight names it",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              // Tells the dispatcher which frame the link had in flight, ahead of the error answer
              // that refuses it. In the error data 02 B7 01 the second byte is the refused
              // command, 0xB7, which matches this read, so Output Board3 can be named.
              h.dispatcher.ReadRefused(outputRead);
              h.reply(0xFF, "02B701");
          },
          drained},
         sized + QStringList{route, "\r\nReading: Output Board3 failed", failed}},
        {"an error answer that refuses another command than the one in flight",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              // The wall read is in flight but the error names 0xB7, so the two do not belong
              // together. The line then names no read, and the read-all still ends as failed.
              h.dispatcher.ReadRefused(wallRead);
              h.reply(0xFF, "02B701");
          },
          drained},
         sized + QStringList{route, "\r\nReading: failed", failed}},
        {"an error answer with nothing in flight",
         {answeredUpToTheRoutes, [](Harness &h) { h.reply(0xFF, "02B701"); }, drained},
         sized + QStringList{route, "\r\nReading: failed", failed}},
        {"the link closes before the wall came",
         {answeredUpToTheRoutes, [](Harness &h) { h.dispatcher.LinkClosed(); }, drained},
         sized + QStringList{route, failed}},
        {"an output's status answered after the read-all named it failed",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              // The status read is given up first and answered only after the closing line, in the
              // last step, where it must add no line.
              h.dispatcher.ReadUnanswered(outputRead);
              h.reply(0x93, "0001");
          },
          drained,
          [](Harness &h) { h.reply(0xB7, "02800F050709020400"); }},
         sized + QStringList{route, "\r\nReading: Output Board3 failed", wall, failed}},
        {"an output's status answered late while the read-all still runs",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              h.dispatcher.ReadUnanswered(outputRead);
              // The answer comes while the read-all still runs, but its output has already been
              // named failed. No success line follows, and the closing line stays failed.
              h.reply(0xB7, "02800F050709020400");
              h.reply(0x93, "0001");
          },
          drained},
         sized + QStringList{route, "\r\nReading: Output Board3 failed", wall, failed}},
        {"the wall read unanswered, then answered while the read-all still runs",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              // The link is held busy between the failure and the late answer, so the read-all is
              // still open when the wall answer arrives. The wall gets no success line after its
              // failure line.
              h.linkIdle = false;
              h.dispatcher.ReadUnanswered(wallRead);
              h.reply(0x93, "0001");
              // Idle again, so that the drained signal in the next step can end the read-all.
              h.linkIdle = true;
          },
          drained},
         sized + QStringList{route, "\r\nReading: Screen Combine failed", failed}},
        {"the input-select mask refused (sent without a wait: the route query is in flight)",
         {size,
          [](Harness &h) {
              // The frame in flight is the route query, while the error data 00 45 01 refuses
              // 0x45, the mask request. That request is still unanswered, so it is named although
              // it is not the one in flight.
              h.dispatcher.ReadRefused(BuildStatusQueryFrame());
              h.reply(0xFF, "004501");
          },
          routes,
          drained},
         sized + QStringList{"\r\nReading: Input Select failed", failed}},
        {"the option bits refused",
         {size,
          [](Harness &h) {
              // The mask is answered first, which leaves the option bits as the request the error
              // for 0x46 can belong to. The mask must then not be named as failed.
              h.reply(0x45, "00F0" + QByteArray("00").repeated(10));
              h.dispatcher.ReadRefused(BuildStatusQueryFrame());
              h.reply(0xFF, "004601");
          },
          routes,
          drained},
         sized + QStringList{"\r\nReading: Board Type failed", failed}},
        {"a new read-all after a failed one",
         {answeredUpToTheRoutes,
          [&](Harness &h) {
              // The first read-all ends as failed on the wall read. The second must start without
              // that failure, so its closing line can say succeeded.
              h.dispatcher.ReadUnanswered(wallRead);
              h.dispatcher.SendQueueDrained();
              h.dispatcher.ReadAllStarted();
              // Drops the lines of the failed run and the new opening line. The expected list then
              // starts with the size line alone, because the size is already 16 x 16 and no
              // rebuild takes place.
              h.takeStatus();
          },
          answeredUpToTheRoutes,
          [](Harness &h) { h.reply(0x93, "0001"); },
          drained},
         QStringList{"\r\nReading: Matrix Size 16x16 Succeeded", route, wall, succeeded}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.dispatcher.ReadAllStarted();
        // Removes the opening line, so the expected lists need not repeat it.
        h.takeStatus();
        for (const Steps &step : c.steps)
            step(h);
        // The full list is compared, so a repeated line, or one that follows the closing line,
        // fails the case.
        EXPECT_EQ(h.takeStatus(), c.lines);
    }
}

// Answers that come after the read-all's closing line are the device's all the same, but that
// read-all is over: a size answer adapts the window and asks for nothing, and the routes light the
// crosspoint and mark the device as read (the signal lights, the keep-alive and the pages' reads go
// by it) as the first report in time does, without its reads and its line.  Whatever closed the
// read-all, the closing line stays the last.
TEST(ReplyDispatcher, AnswersAfterTheClosingLineMarkTheDeviceReadButAskForNothing) {
    using Steps = std::function<void(Harness &)>;
    const Steps size = [](Harness &h) { h.reply(0x95, "00101010"); };
    // Each case ends a read-all in its own way. The same late answers are then sent to all of
    // them, and the same results are expected.
    struct Case {
        const char *name;
        Steps close;
        const char *failedLine;
    } cases[] = {
        {"the size given up",
         [](Harness &h) {
             // With no size answer the drained queue does not end the read-all but asks for a
             // wait; running that wait out ends it.
             h.dispatcher.SendQueueDrained();
             std::exchange(h.finishWait, nullptr)();
         },
         "\r\nReading: Matrix Size failed"},
        {"the routes given up",
         [&](Harness &h) {
             size(h);
             // The link gave the route query up, which ends the read-all at once, without a
             // drained queue or a wait.
             h.dispatcher.ReadUnanswered(BuildStatusQueryFrame());
         },
         "\r\nReading: Matrix Route failed"},
        {"an error answer the program cannot tie to a read",
         [&](Harness &h) {
             size(h);
             // No frame was reported as refused before this error, so it cannot be tied to a read,
             // and the failure line names none.
             h.reply(0xFF, "02B701");
         },
         "\r\nReading: failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.dispatcher.ReadAllStarted();
        c.close(h);
        ASSERT_FALSE(h.dispatcher.readAllRunning());
        const QStringList lines = h.takeStatus();
        // Guards the next check, since last(2) requires a list of at least two lines.
        ASSERT_GE(lines.size(), 2);
        ASSERT_EQ(lines.last(2), QStringList({c.failedLine, "\r\nReading: All Information failed!"}));
        // Clears what the closed read-all asked for and logged, so whatever is found below comes
        // from the late answers.
        h.takeFrames();
        h.takeEvents();

        size(h);
        h.reply(0x46, "00F000FF00FF");
        // Byte 15 of this report is 05, which gives the RefreshPortState(15,5) checked below. The
        // 17th byte has no output.
        h.reply(0x11, "0001020304050607080900010203040506");
        h.dispatcher.SendQueueDrained();
        EXPECT_TRUE(h.takeStatus().isEmpty());
        EXPECT_TRUE(h.takeFrames().isEmpty()) << "no follow-up read, no scenario list";
        const QStringList events = h.takeEvents();
        // This text is part of both SignalCommand and WallCommand, so one search rules out the
        // pages' reads of either kind.
        EXPECT_FALSE(events.join(u' ').contains("Command(")) << events.join(u' ').toStdString();
        EXPECT_TRUE(events.contains("FillScenarioCombos(0)"));
        EXPECT_TRUE(events.contains("RefreshPortState(15,5)")) << events.join(u' ').toStdString();
        EXPECT_TRUE(h.state.sizeKnown);
        EXPECT_TRUE(h.state.gb_DeviceIdentified) << "the device counts as read";
        // A first route report in time raises this flag. Here it must stay down, or the status of
        // the last output would open the OSD read after the end.
        EXPECT_FALSE(h.state.gb_OsdReadPending) << "the OSD read is the read-all's";
    }
}

// Answers to reads that the read-all named failed, coming after its closing line, are shown but ask
// for nothing: no EDID mode of the input whose type comes, no terminal of a direct output whose
// signal comes, no OSD settings after the last output's status.
TEST(ReplyDispatcher, LatePortAnswersAfterTheClosingLineAskForNothing) {
    Harness h;
    h.dispatcher.ReadAllStarted();
    h.reply(0x95, "00101010");
    h.reply(0x46, "00F000FF00FF");
    h.reply(0x45, "00F0" + QByteArray("00").repeated(10));
    h.reply(0x11, "00000000000000000000000000000000");
    // If the OSD read were not pending, the missing OpenOsdForPort event below would prove
    // nothing.
    ASSERT_TRUE(h.state.gb_OsdReadPending);
    // A direct output is one whose terminal type is asked for when its signal comes, so the empty
    // queue below is a real result for it.
    h.tables.output(15)->boardType = BoardType::kHdmiDirect;
    // These two reads are given up, so the read-all ends as failed and the answers below are late
    // ones.
    h.dispatcher.ReadUnanswered(Commands::PortType(2, true, true, true, 0).frame);
    h.dispatcher.ReadUnanswered(Commands::QueryOutputStatus(15, false, false, false).frame);
    h.dispatcher.SendQueueDrained();
    ASSERT_FALSE(h.dispatcher.readAllRunning());
    ASSERT_EQ(h.takeStatus().last(), "\r\nReading: All Information failed!");
    h.takeFrames();
    h.takeEvents();

    h.reply(0xB0, "02E00703");           // input 3: HDMI, whose EDID mode may be chosen
    h.reply(0xB7, "0FA007800438BC06");   // output 16's signal
    h.reply(0xB7, "0F800F050709020400"); // output 16's status
    EXPECT_EQ(h.tables.input(2)->boardType, 7) << "shown";
    EXPECT_EQ(h.tables.output(15)->timing.text(), "1920x1080p60") << "shown";
    EXPECT_TRUE(h.takeFrames().isEmpty());
    EXPECT_FALSE(h.takeEvents().contains("OpenOsdForPort()"));
    EXPECT_TRUE(h.takeStatus().isEmpty());
}

// The link that carries commands closes: the device's size is not known until the next read-all
// reads it (the next device may be another).
TEST(ReplyDispatcher, TheSizeIsForgottenWhenTheLinkCloses) {
    Harness h;
    h.dispatcher.ReadAllStarted();
    h.reply(0x95, "00101010");
    ASSERT_TRUE(h.state.sizeKnown);
    // Closing the link clears the known size even in the middle of a read-all, before the routes
    // have come.
    h.dispatcher.LinkClosed();
    EXPECT_FALSE(h.state.sizeKnown);
}

// While the answers wait for the device to settle after a factory reset, a read left unanswered
// waits with them: the status box tells what happened in the order it happened.
TEST(ReplyDispatcher, AnUnansweredReadWaitsItsTurnBehindTheAnswersBeforeIt) {
    Harness h;
    h.reply(0x95, "000404");
    h.takeStatus();
    // With this flag set, the next route report starts the settling wait, and what comes after it
    // is queued behind that report.
    h.state.gb_FactoryResetPending = true;
    h.reply(0x11, "00010203");
    // Port 3 of the 4 x 4 model, named Output Board4. The failure must not show at once, since the
    // route report before it is still waiting.
    h.dispatcher.ReadUnanswered(Commands::QueryOutputStatus(3, false, false, true).frame);
    EXPECT_TRUE(h.takeStatus().isEmpty());
    ASSERT_TRUE(h.finishWait);
    // Ends the wait: the held report is handled first and the failure after it, so the lines
    // appear in order of arrival.
    h.finishWait();
    EXPECT_EQ(h.takeStatus(),
              QStringList({"\r\nReading: Matrix Route Succeeded", "\r\nReading: Output Board4 failed"}));
}

TEST(ReplyDispatcher, StatusOfTheLastOutputFillsTheTablesAndOpensTheOsd) {
    Harness h;
    h.readAll16();
    // Output 16, parts 3..0 present: type 5 (alternate), type 7, signal format 9, output format 2, board 4.
    h.reply(0xB7, "0F800F050709020400");
    // The port tables are updated before the three rows are shown, and the OSD opens last because
    // output 16 is the last one and its read was pending.
    EXPECT_EQ(h.takeEvents(),
              QStringList({"UpdatePortFormat(15,0)",
                           "ShowOutputInterfaceRow(15)",
                           "ShowOutputSignalText(15)",
                           "ShowOutputFormatRow(15,0)",
                           "OpenOsdForPort()"}));
    const QString type = "\r\nReading: Output Board16 ->Signal Type Succeeded";
    const QString format = "\r\nReading: Output Board16 ->Signal Resolution Succeeded";
    // One line for each of the four parts present: two for the types and two for the formats.
    EXPECT_EQ(h.takeStatus(), QStringList({type, type, format, format}));
    const OutputPortRecord &out = *h.tables.output(15);
    EXPECT_EQ(out.auxType, 5);
    EXPECT_EQ(out.boardType, 7);
    EXPECT_EQ(out.typeKnown, 1);
    EXPECT_EQ(out.signalFormat, 9);
    EXPECT_EQ(out.outputFormat, 2);
    EXPECT_EQ(out.boardModel, 4);
    EXPECT_EQ(out.signalValid, 1);
    EXPECT_FALSE(h.state.gb_OsdReadPending);
    EXPECT_TRUE(h.takeFrames().isEmpty());
}

TEST(ReplyDispatcher, SignalFormOfTheStatusStoresTheTimingAndAsksADirectOutputsTerminal) {
    Harness h;
    h.readAll16();
    h.tables.output(3)->boardType = 8;
    // 1920 x 1080, byte 6 = progressive flag (bit 7) and 60 Hz, board model 6.
    h.reply(0xB7, "03A007800438BC06");
    // In the data 0780 is 1920 and 0438 is 1080, and BC is 80 + 3C, which is the progressive flag
    // with 60 Hz. Together they read 1920x1080p60.
    const OutputPortRecord &out = *h.tables.output(3);
    EXPECT_EQ(out.timing.text(), "1920x1080p60");
    EXPECT_EQ(out.signalValid, 1);
    EXPECT_EQ(out.boardModel, 6);
    EXPECT_EQ(h.takeEvents(), QStringList({"ShowOutputSignalText(3)"}));
    // The output's board type, set to 8 above, makes the signal answer ask for the terminal type
    // of port 3.
    EXPECT_EQ(h.takeFrames(), QStringList({"B9 03 80 00"}));

    // The same signal with E0 in place of A0: the added bit 0x40 turns the port into an input, so
    // the input record at position 2 is filled.
    h.reply(0xB7, "02E007800438BC06");
    EXPECT_EQ(h.tables.input(2)->timing.text(), "1920x1080p60");
    EXPECT_EQ(h.takeEvents(), QStringList({"ShowInputSignalText(2)"}));
    EXPECT_TRUE(h.takeFrames().isEmpty()) << "terminal types belong to outputs";
}

TEST(ReplyDispatcher, InputTypeAnswersSetTheEdidModeOrAskForIt) {
    Harness h;
    h.readAll16();
    // Input position 2, type 7, board model 3. Since this type allows a choice of EDID mode, the
    // mode is asked for next.
    h.reply(0xB0, "02E00703");
    EXPECT_EQ(h.tables.input(2)->boardType, 7);
    EXPECT_EQ(h.tables.input(2)->boardModel, 3);
    EXPECT_EQ(h.takeFrames(), QStringList({"C4 02 E0 00"}));
    EXPECT_EQ(h.takeEvents(),
              QStringList({"UpdatePortFormat(2,1)", "ShowInputInterfaceRow(2)", "ShowInputSignalText(2)"}))
        << "the answer to the read shows the signal known, before any timing comes";

    h.reply(0xB0, "024006"); // the echo of a type write of an input: VGA has a fixed EDID mode
    EXPECT_EQ(h.tables.input(2)->auxType, 6) << "alternate clear: the input's auxiliary type";
    EXPECT_EQ(h.tables.input(2)->boardType, 7);
    EXPECT_EQ(h.tables.input(2)->edidMode, 0);
    EXPECT_TRUE(h.takeFrames().isEmpty());
    // The echo of a write shows the picture controls for input 2 and type 6 instead of the
    // interface and signal rows that the answer to the read refreshed.
    EXPECT_EQ(h.takeEvents(), QStringList({"ShowPictureBoardControls(2,6)"}));

    // The answer to the EDID mode read: the mode is stored and shown, and nothing else is logged.
    h.reply(0xC4, "028001");
    EXPECT_EQ(h.tables.input(2)->edidMode, 1);
    EXPECT_EQ(h.takeEvents(), QStringList({"ShowInputEdidMode(2,0)"}));
}

TEST(ReplyDispatcher, ShortTypeAnswerOfAnHdbtOutputIsItsTerminal) {
    Harness h;
    // The board type has to be set first, as it decides what the short answer means: for this
    // output the 01 is a terminal type, and the board type stays 2.
    h.tables.output(4)->boardType = 2;
    h.reply(0xB0, "040001");
    EXPECT_EQ(h.tables.output(4)->boardType, 2);
    EXPECT_EQ(h.tables.output(4)->terminalKnown, 1);
    EXPECT_EQ(h.tables.output(4)->terminalType, 1);
    EXPECT_EQ(h.takeEvents(), QStringList({"ShowOutputInterfaceRow(4)"}));

    // The separate terminal answer stores the type for output 5, whose board type was not set, and
    // refreshes the HDCP row instead of the interface row.
    h.reply(0xB9, "058002");
    EXPECT_EQ(h.tables.output(5)->terminalType, 2);
    EXPECT_EQ(h.takeEvents(), QStringList({"ShowOutputHdcpRow(5)"}));
}

TEST(ReplyDispatcher, ShortAndOutOfRangeRepliesChangeNothing) {
    // A fresh harness has 8 inputs and 8 outputs, so port 08 is the first one past the end. Other
    // rows are too short for their command: the 0x45 row carries nine mask bytes instead of ten
    // and the 0x46 row three option bytes instead of four. The size answers 000010 and 001000 have
    // no inputs or no outputs.
    const std::pair<std::uint8_t, const char *> replies[] = {
        {0xB0, "0380"},
        {0xB0, "088007"},
        {0xB0, "08C007"},
        {0xB0, "038011"},
        {0xB1, "0380"},
        {0xB1, "09A001"},
        {0xB6, "03A00780043801"},
        {0xB6, "08A007800438013C"},
        {0xB6, "03000780043801 3C"},
        {0xB7, "03"},
        {0xB7, "0880 0F01010101 01"},
        {0xB7, "03A00780043801"},
        {0xB7, "03800F01010101"},
        {0xB9, "088001"},
        {0xB9, "0380"},
        {0xC4, "088001"},
        {0xC2, "08C001"},
        {0x49, "08000501"},
        {0xB2, "08C001"},
        {0xB3, "088001"},
        {0xB2, "014001"},
        {0xB8, "08800000"},
        {0xB8, "0180"},
        {0xB8, "094000"},
        {0x45, "00F00000000000000000FF"},
        {0x46, "00F0010203"},
        {0x96, "0000201401020304"},
        {0x44, "0080"},
        {0x01, "05"},
        {0x99, ""},
        {0xD4, "000102030000"},
        {0x95, "0010"},
        {0x95, "011010"},
        {0x95, "000010"},
        {0x95, "001000"},
        {0xFF, ""},
    };
    for (const auto &[command, data] : replies) {
        Harness h;
        // Copies of the state and the tables before the reply, compared below, so a change in a
        // field that no other check looks at is caught too.
        const MatrixState state = h.state;
        const PortTables tables = h.tables;
        h.reply(command, data);
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(command, 2, 16, QChar('0')).arg(data).toStdString());
        // takeEvents empties the list, so after this branch the common check for no events holds
        // for the error answer as well.
        if (command == 0xFF) { // an error answer of any length still reports and empties the queue
            EXPECT_EQ(h.takeEvents(), QStringList({"ClearCommandQueue()"}));
        }
        EXPECT_TRUE(h.takeEvents().isEmpty());
        EXPECT_TRUE(h.takeFrames().isEmpty());
        EXPECT_TRUE(command == 0xFF || h.takeStatus().isEmpty());
        EXPECT_EQ(h.state, state);
        EXPECT_EQ(h.tables.gi_InputNum, tables.gi_InputNum);
        EXPECT_EQ(h.tables.gi_OutputNum, tables.gi_OutputNum);
        EXPECT_EQ(h.tables.inputRecords, tables.inputRecords);
        EXPECT_EQ(h.tables.outputRecords, tables.outputRecords);
    }
}

TEST(ReplyDispatcher, AnythingButAWholeFrameIsIgnored) {
    Harness h;
    const QByteArray good = BuildFrame(0x99, Hex("03"));
    // Each damaged copy differs from the good frame in one respect: the start marker, the end
    // byte, a cut tail or one byte too many.
    QByteArray badMarker = good;
    badMarker[0] = 0x7C;
    QByteArray badEnd = good;
    badEnd[badEnd.size() - 1] = 0;
    for (const QByteArray &f :
         {QByteArray(), good.left(6), good.left(good.size() - 1), badMarker, badEnd, good + '\x7D'})
        h.dispatcher.DispatchReply(f);
    EXPECT_TRUE(h.takeEvents().isEmpty());
    // The undamaged frame goes through the same dispatcher afterwards. This shows that the damage
    // caused the rejections, and that the rejected frames left nothing behind.
    h.dispatcher.DispatchReply(good);
    EXPECT_EQ(h.takeEvents(), QStringList({"FillScenarioCombos(3)"}));
}

TEST(ReplyDispatcher, TheChosenPortIsRefreshedOncePerReportAfterItsRoutes) {
    Harness h;
    h.tables.gi_OutputNum = 16;
    h.tables.AllocPortTables();
    // Marks the device as already read, so the route report below is a later one and does not
    // start the pages' reads.
    h.state.gb_DeviceIdentified = true;
    // The harness leaves this hook unset, and so the expected event lists of the other tests do
    // not contain it.
    h.dispatcher.hooks.switchPage.RefreshPortSelection = Log<>(h.events, "RefreshPortSelection");
    struct Case {
        std::uint8_t command;
        const char *data;
        int routes; ///< RefreshPortState calls before the one RefreshPortSelection; 0: none at all
    };
    // In 0205 the mask 05 has bits 0 and 2 set, which makes two routes from input 2. The option
    // bits in the last row concern no route, so the selection is not refreshed.
    const Case cases[] = {
        {0x11, "00010203040506070809000102030405", 16},
        {0x01, "0205", 2},
        {0x01, "0200", 0}, // an empty mask routes nothing
        {0x46, "000000000000", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data);
        h.reply(c.command, c.data);
        QStringList events = h.takeEvents();
        // Keeps just the refresh calls, because some of these replies log other events too.
        events.removeIf([](const QString &e) { return !e.startsWith("Refresh"); });
        ASSERT_EQ(events.size(), c.routes == 0 ? 0 : c.routes + 1);
        if (c.routes > 0) {
            // The events count from zero, so an index equal to the number of routes means that the
            // selection comes after the last of them.
            EXPECT_EQ(events.indexOf("RefreshPortSelection()"), c.routes);
        }
    }
}

TEST(ReplyDispatcher, RouteAnswers) {
    Harness h;
    h.reply(0x01, "0205"); // input 2 to outputs 0 and 2
    EXPECT_EQ(h.takeEvents(), QStringList({"RefreshPortState(0,2)", "RefreshPortState(2,2)"}));
    // Input 3 with the mask 81, bits 0 and 7, which are outputs 0 and 7. In this form the lowest
    // bit is the lowest output.
    h.reply(0x01, "0381FF"); // the odd byte has no mask
    EXPECT_EQ(h.takeEvents(), QStringList({"RefreshPortState(0,3)", "RefreshPortState(7,3)"}));

    // On a large matrix the second byte of a route answer is an output number and no longer a
    // mask: 0502 is input 5 to output 2, where a mask of 02 would have meant output 1.
    h.state.largeMatrix = true;
    h.tables.gi_OutputNum = 16;
    h.tables.AllocPortTables();
    h.reply(0x01, "0502");
    h.reply(0x01, "0510"); // output 16 does not exist
    EXPECT_EQ(h.takeEvents(), QStringList({"RefreshPortState(2,5)"}));
    h.reply(0x01, "03FF"); // output 0xFF: input 3 to every output
    QStringList everyOutput;
    for (int output = 0; output < 16; ++output)
        everyOutput << QStringLiteral("RefreshPortState(%1,3)").arg(output);
    EXPECT_EQ(h.takeEvents(), everyOutput);

    // A multi-route comes back in the form it was sent.
    h.reply(0x94, "000402");         // one route: input 4 to output 2
    // The first byte picks the form: 00 for one route, 01 for pairs and 02 for masks. Here the
    // pairs are 3 to 5, 4 to 6 and 7 to 16, and the last is dropped.
    h.reply(0x94, "01030504060710"); // pairs; output 16 does not exist
    // These masks count from the highest bit, unlike those of the 0x01 answer: 40 is the second
    // bit from the top, which is output 1 in the first byte and output 8 + 1 = 9 in the second.
    h.reply(0x94, "02004040");       // input 0 to the outputs of bit 0x40: 1 and 9
    h.reply(0x94, "01020304");       // pairs, the last one byte short: input 2 to output 3 alone
    h.reply(0x94, "0901");           // no form
    EXPECT_EQ(h.takeEvents(),
              QStringList({"RefreshPortState(2,4)",
                           "RefreshPortState(5,3)",
                           "RefreshPortState(6,4)",
                           "RefreshPortState(1,0)",
                           "RefreshPortState(9,0)",
                           "RefreshPortState(3,2)"}));

    // From here on the same route answers must log nothing, so a route is not shown from two kinds
    // of report.
    h.state.gb_AudioControl = true;
    h.reply(0x94, "000402");
    h.reply(0x01, "0502");
    h.reply(0x11, "0102");
    EXPECT_TRUE(h.takeEvents().isEmpty()) << "audio routing reports through 0xD4";
    // Bytes 0, 2 and 3 are the inputs of outputs 0, 2 and 3, and the 05 in output 1's place gives
    // no refresh. The answer also sets the automatic power state checked below.
    h.reply(0xD4, "01050203000001");
    EXPECT_EQ(h.takeEvents(),
              QStringList({"RefreshPortState(0,1)",
                           "RefreshPortState(2,2)",
                           "RefreshPortState(3,3)",
                           "ShowAutoPowerOnState()"}));
    EXPECT_TRUE(h.state.cecAutoPower);
}

TEST(ReplyDispatcher, ErrorAnswers) {
    // The data is the port, the refused command and a code. For 0xB8 the code chooses the report:
    // 01 is a failed read, 00 a failed write, and 02 clears the busy flags without a report. The
    // 240 is logged together with empty data. In every row the command queue is cleared first.
    struct Case {
        const char *data;
        QStringList events;
    } cases[] = {
        {"008800", {"ClearCommandQueue()", "InformationBox(OSD CTRL:Save or load failed!,Matrix Switcher)"}},
        {"008400", {"ClearCommandQueue()", "InformationBox(OSD CTRL: failed!,Matrix Switcher)"}},
        {"00B300",
         {"ClearCommandQueue()",
          "ResetOutputPictureSliders()",
          "InformationBox(This Board can not be set up\r\nThe input resolution of OutputBoard must be "
          "1920x1080P;     "
          "and the output resolution of OutputBoard must be 1024x768P/1280x720P/1920x1080P if its output "
          "type is "
          "HDMI/DVI/VGA.,Matrix Switcher)"}},
        {"02B801", {"ClearCommandQueue()", "ClearEdidBusyFlags()", "ReportEdidReadResult(2,240,,1)"}},
        {"03B800", {"ClearCommandQueue()", "ClearEdidBusyFlags()", "ReportEdidWriteResult(3,240,,1)"}},
        {"03B802", {"ClearCommandQueue()", "ClearEdidBusyFlags()"}},
        {"00120000", {"ClearCommandQueue()"}},
    };
    for (const Case &c : cases) {
        Harness h;
        h.reply(0xFF, c.data);
        EXPECT_EQ(h.takeEvents(), c.events) << c.data;
        EXPECT_EQ(h.takeStatus(), QStringList({"\r\nReading: failed"}));
    }

    Harness module;
    module.reply(0xFF, "009B00");
    const QStringList events = module.takeEvents();
    // Stops the test before events[1] is read if the box was not shown. The text is long, so only
    // its beginning is compared.
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(
        events[1].startsWith("InformationBox(Network module operation failed. The possible reasons and "
                             "solutions are:\r\n\r\n1. Reboot the device, then try again;\r\n\r\n2. "));
}

TEST(ReplyDispatcher, PageAnswers) {
    // The length is given because the first byte is zero, which would otherwise end the string.
    // The 80 in the second byte is what makes the text count: the next row sends the same letters
    // with 00 there and expects no call.
    const QByteArray lcm = QByteArray("\x00\x80", 2) + QByteArray(42, 'A');
    // Several commands come in pairs of rows that differ in the flag byte. For 0xB8, 80 reports a
    // read, 40 a write and C0 nothing; for 0xB2, C3 sets a picture value and 43 does not. The
    // output value of 0xB3 goes to position 9, which is the 8 inputs plus output 1.
    struct Case {
        std::uint8_t command;
        QByteArray data;
        QStringList events;
    } cases[] = {
        {0x44, lcm, {"ShowLcmText(" + ToText(lcm) + ")"}},
        {0x44, QByteArray(2, '\0') + QByteArray(42, 'A'), {}},
        {0x49, Hex("03000501"), {"MarkOutputRow(3,1)"}},
        {0x49, Hex("03400501"), {}},
        {0x49, Hex("03000401"), {}},
        {0x82, Hex("01800503"), {"HandleOsdReply(130,01800503)"}},
        {0xBB, Hex("0180"), {"HandleOsdReply(187,0180)"}},
        {0x96, Hex("0000201401020304 05"), {"SetVersionText(2014-01-02 03:04:05)"}},
        {0x99, Hex("04"), {"FillScenarioCombos(4)"}},
        {0x9A, QByteArray("\x08Hall"), {"ModuleSettingsReceived(Hall)"}},
        {0x9B, Hex("00"), {"InformationBox(Succeeded,Matrix Switcher)"}},
        {0xB2, Hex("01C332"), {"SetInputPictureValue(1,3,50)"}},
        {0xB2, Hex("014332"), {}},
        {0xB3, Hex("01832A"), {"SetOutputPictureValue(9,3,42)"}},
        {0xB8, Hex("0280100102"), {"ReportEdidReadResult(2,16,0102,1)"}},
        {0xB8, Hex("01401003"), {"ReportEdidWriteResult(1,16,03,1)"}},
        {0xB8, Hex("01C01003"), {}},
        {0xC2, Hex("01C001"), {"SyncEdidPortSelection(1,1)"}},
        {0xFE, QByteArray(), {"StepFirmwareProgress()"}},
        {0x12, Hex("00"), {}},
    };
    for (const Case &c : cases) {
        Harness h;
        h.dispatcher.DispatchReply(BuildFrame(c.command, c.data));
        EXPECT_EQ(h.takeEvents(), c.events) << int(c.command) << " " << c.data.toHex().constData();
    }
}

TEST(ReplyDispatcher, DeviceValues) {
    Harness h;
    // Two leading bytes and then ten mask bytes, so 81 lands in the first entry and 01 in the
    // last.
    h.reply(0x45, "00F0 81000000000000000001");
    EXPECT_EQ(h.state.inputSelectMask[0], 0x81);
    EXPECT_EQ(h.state.inputSelectMask[9], 0x01);
    QStringList checks;
    // The mask has 80 bits, but only the eight inputs of the table are refreshed.
    for (int k = 0; k < 8; ++k)
        checks << QStringLiteral("ShowInputSelectCheck(%1)").arg(k);
    EXPECT_EQ(h.takeEvents(), checks);

    h.reply(0x46, "00F012345678");
    // The first of the four bytes is the highest: 12 34 56 78 becomes 0x12345678.
    EXPECT_EQ(h.state.portOptionBits, 0x12345678u);
    EXPECT_TRUE(h.state.portOptionBitsValid);

    // The digits of the bytes are the date and time themselves: 20 14 01 02 is 2014-01-02. The 06
    // after the seconds is left out.
    h.reply(0x96, "00002014010203040506");
    EXPECT_EQ(h.state.lastBoardVersion, "2014-01-02 03:04:05");
    // The first byte is the number of scenarios and the second sets the wall entry flag, so a
    // one-byte answer still gives the count.
    h.reply(0x99, "05AF");
    EXPECT_EQ(h.state.giDeviceScenarioCount, 5);
    EXPECT_TRUE(h.state.gbWallEntryInput);
}

TEST(ReplyDispatcher, PortAnswersMarkThePowerOnReadTable) {
    Harness h;
    h.powerOnLog = true;
    // Input 2 marks position 2. Output 1 in the next reply marks position 9, since the table
    // counts the 8 inputs first.
    h.reply(0xB1, "02C001");
    h.reply(0xB1, "018001");
    h.reply(0xB1, "010001"); // not the answer to a read
    h.reply(0xB1, "098001"); // no such output
    QStringList marks;
    for (const QString &e : h.takeEvents())
        if (e.startsWith("MarkPowerOnPortRead"))
            marks << e;
    EXPECT_EQ(marks, QStringList({"MarkPowerOnPortRead(2)", "MarkPowerOnPortRead(9)"}));
    // With the power-on log switched on, a first route report also counts as a power-on report.
    h.reply(0x11, "00");
    EXPECT_TRUE(h.takeEvents().contains("HandlePowerOnAutoRead(1)"));
}

TEST(ReplyDispatcher, FirstRouteReportAfterAFactoryResetWaitsForTheDevice) {
    Harness h;
    h.reply(0x95, "000404"); // the 4 x 4 model
    ASSERT_TRUE(h.state.gb_Matrix4x4);
    EXPECT_EQ(h.state.gi_PresetCount, 8);
    h.takeEvents();
    h.takeFrames();
    h.takeStatus();
    // Set after the size answer, so that the next route report is the one that has to wait.
    h.state.gb_FactoryResetPending = true;

    h.reply(0x11, "00010203");
    h.reply(0x01, "0101"); // arrives during the wait
    EXPECT_EQ(h.waitMs, 15000);
    // Filling the scenario lists is the one step done before the wait. The pages' reads, the
    // crosspoints and the scenario request are held back.
    EXPECT_EQ(h.takeEvents(), QStringList({"FillScenarioCombos(0)"}));
    EXPECT_TRUE(h.takeFrames().isEmpty());
    EXPECT_FALSE(h.state.gb_DeviceIdentified);

    ASSERT_TRUE(h.finishWait);
    h.finishWait();
    // The held report is completed first, and then the route that arrived during the wait. It
    // comes last, so output 0 ends on input 1 and not on the older 0.
    EXPECT_EQ(h.takeEvents(),
              QStringList({"SignalCommand(5530)",
                           "SignalCommand(5531)",
                           "WallCommand(5001)",
                           "RefreshPortState(0,0)",
                           "RefreshPortState(1,1)",
                           "RefreshPortState(2,2)",
                           "RefreshPortState(3,3)",
                           "RefreshPortState(0,1)"}));
    EXPECT_EQ(h.takeFrames(), QStringList({"99 00"}));
    EXPECT_TRUE(h.state.gb_DeviceIdentified);
    EXPECT_FALSE(h.state.gb_FactoryResetPending);
}

TEST(ReplyDispatcher, FramesArrivingWhileAHookRunsWaitTheirTurn) {
    Harness h;
    h.dispatcher.hooks.mainWindow.InformationBox = [&h](const QString &text, const QString &) {
        h.events << "box " + text;
        // The inner call returns without handling its frame, because the outer one is still at
        // work. Handled at once, it would fill the lists between "box" and "box closed".
        h.reply(0x99, "03"); // a modal box lets the event loop deliver the next frame
        h.events << "box closed";
    };
    h.reply(0x9B, "00");
    EXPECT_EQ(h.takeEvents(), QStringList({"box Succeeded", "box closed", "FillScenarioCombos(3)"}));
}

TEST(ReplyDispatcher, TextsComeFromTheLanguage) {
    Harness h;
    // Translates one key and gives the English text back for any other.
    h.dispatcher.hooks.mainWindow.LanguageText = [](const QString &key, const QString &english) {
        return key == "Hint_ReadInfo" ? QStringLiteral("Lecture %1") : english;
    };
    h.reply(0xFF, "0012");
    // The %1 in the translation is expected to come out as it stands, followed by the failure
    // text.
    EXPECT_EQ(h.takeStatus(), QStringList({"\r\nLecture %1: failed"}));
}

TEST(ReplyDispatcher, UnknownModelsAreRebuiltOnce) {
    Harness h;
    h.reply(0x95, "002020"); // 32 x 32, not in the table
    // A size that matches no model gets the index of the table's last row, which marks its end.
    const int endRow = int(BuiltInModels().size()) - 1;
    EXPECT_EQ(h.state.gi_ModelIndex, endRow);
    EXPECT_TRUE(h.takeEvents().contains("RebuildPages(32x32)"));
    // The same unknown size again must not count as a change, or every size answer from such a
    // device would rebuild the pages.
    h.reply(0x95, "002020");
    EXPECT_TRUE(h.takeEvents().contains("ShowSignalPageControls()"));
    EXPECT_EQ(h.state.portSpan, 32);
    EXPECT_EQ(h.takeFrames(), QStringList({"45 00 F0" + kZeros10, "12 00", "45 00 F0" + kZeros10, "12 00"}))
        << "a span above 16 leaves out the option bits";

    h.reply(0x95, "00F0F0"); // more ports than any model has
    // 240 ports are out of range for the lookup, which gives -2 and not the end row. The tables
    // are still made for all 240 outputs.
    EXPECT_EQ(h.state.gi_ModelIndex, -2);
    EXPECT_EQ(h.tables.outputRecords.size(), 240u);

    h.reply(0x95, "8008081F"); // the 8 x 8 wall model with board id 0x1F and 30 presets
    EXPECT_TRUE(h.state.gbWallModel8x8);
    EXPECT_TRUE(h.state.smallMatrix);
    EXPECT_EQ(h.state.gi_ModelIndex, endRow);
    // A fifth byte gives the number of presets, here 0A for 10. The next reply has the same board
    // id without that byte and gets 25.
    h.reply(0x95, "000808500A");
    EXPECT_EQ(h.state.gi_PresetCount, 10);
    h.reply(0x95, "00080850");
    EXPECT_EQ(h.state.gi_PresetCount, 25);
}

TEST(ModelTable, FindsTheFirstMatchingRow) {
    // Rows 1 and 2 are equal, to show that the first match wins, and the empty row at the end
    // stops the search.
    const ModelRow rows[] = {{4, 4, 0, true}, {8, 8, 0, false}, {8, 8, 0, false}, {}};
    EXPECT_EQ(FindModel(rows, 8, 8, false, 0).index, 1);
    EXPECT_TRUE(FindModel(rows, 8, 8, false, 0).found);
    EXPECT_EQ(FindModel(rows, 8, 8, true, 0).index, 3) << "stops at the end row";
    EXPECT_FALSE(FindModel(rows, 8, 8, true, 0).found);
    // One input and, below, 141 outputs are turned down with -2 before any row counts, whereas a
    // size in range that matches nothing ends at the last row.
    EXPECT_EQ(FindModel(rows, 1, 8, false, 0).index, -2);
    EXPECT_EQ(FindModel(rows, 8, 141, false, 0).index, -2);
}

} // namespace
