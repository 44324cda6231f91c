#pragma once
// The video-wall program's replies: every frame a device link cut out reaches HandleFrame, which
// splits off the answering unit's byte and calls DispatchReply, a switch on the command code that
// updates the chain table and the program state, calls the pages concerned and writes progress
// lines into the Switch page's status box.  Logging and the expected-reply matching are the
// link's (LinkContext); network-module datagrams go to the module, not here.
//
// User-interface thread only: the links hand over their frames in order.  Each case reads only the
// bytes the reply holds; a shorter reply changes nothing.  Pages are reached through hooks, empty
// until their page exists: the framework's ReplyHooks (wall, EDID, firmware, OSD, picture pages,
// the link, the main window's texts and boxes, the Switch page's status box) and this program's
// own VideoWallReplyHooks.
#include "videowall/videowall_commands.h"

#include "switcher/device/delayed_calls.h"
#include "switcher/device/read_all_outcome.h"
#include "switcher/device/reply_hooks.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct VideoWallState;

/// The pages of this program that the replies reach beyond the framework's hooks.
struct VideoWallReplyHooks {
    /// Switch page route grid: input column (0 HD A, 1 HD B) now feeds row of group 0 (video
    /// outputs, row = global output), 1 (loop out, row = unit) or 2 (audio output, row = unit).
    std::function<void(int row, int column, int group)> InvalidateSwitchButton;
    /// Switch page: the mode combos for the mode count the first unit reported.
    std::function<void()> FillModeCombos;
    /// Main window: a unit registered; the model-detect timer starts its 500 ms again.
    std::function<void()> RestartModelDetect;
    /// Every view of a route the device reported but the Switch page's buttons: the output's
    /// record, the port panel and the Video Wall page's screens (output counted over the chain).
    std::function<void(int output, int input)> ShowRoutedInput;
    /// Picture page caption and controls for picture-only units, then the tab items again.
    std::function<void(bool pictureOnly)> ShowPictureKind;
    /// Settings page: its commands of the read-all (6017 read every input, 6018 every output).
    std::function<void(int id)> SettingsCommand;
    /// Settings page: a unit's no-signal mode and test pattern (reply 0xD4).
    std::function<void(int mode, int unit)> ShowUnitNoSignalMode;
    std::function<void(int on, int unit)> ShowUnitTestPattern;
    /// Settings page: an input row's audio list (refill: emptied to its two items).
    std::function<void(int input, bool refill)> ShowInputAudioSelect;
    /// Network settings: the module settings a unit relayed (reply 0x9A, data after the unit byte).
    std::function<void(const QByteArray &data)> ParseRelayedModuleSettings;
};

class VideoWallDispatcher {
  public:
    /// Queues a follow-up command on the link that carries commands.
    using Send = std::function<bool(const DeviceCommand &command)>;

    static constexpr int CMD_READ_INPUTS = 6017;
    static constexpr int CMD_READ_OUTPUTS = 6018;
    static constexpr int CMD_READ_WALL = 5001;
    /// The port count from which the device keeps its layouts and sends its wall per layout.
    static constexpr int kLargeDevicePorts = 36;

    /// Calls done after ms milliseconds without blocking (tests answer at once).
    using Wait = std::function<void(int ms, std::function<void()> done)>;

    VideoWallDispatcher(VideoWallState &state, Send send);
    void setWait(Wait wait) { m_wait = std::move(wait); }

    ReplyHooks hooks;
    VideoWallReplyHooks pages;

    /// A whole frame from a device link.  A frame without data bytes carries no unit byte and is
    /// not dispatched.  Returns DispatchReply's result (true for a frame not dispatched).
    bool HandleFrame(const QByteArray &frame);

    /// One reply: data are the bytes after the unit byte.  False, and nothing changes, for a unit
    /// beyond the chain table, and for the unit at its count unless the reply registers it (0x95);
    /// a route (0x01) of unit 255 is every unit's.
    bool DispatchReply(std::uint8_t command, const QByteArray &data, int unit);

    /// A command the link gave up unanswered: a read writes its failure to the status box in the
    /// words of what it reads: a port's status (0xB7), a unit's routes (0x12), the layouts (0x99) or
    /// the wall configuration (0x93); a read-all running then does not succeed (each thing named
    /// once in it).  Without the last unit's routes it ends once the link has run empty.
    void ReadUnanswered(const QByteArray &frame);

    /// The device's error answer came while this command was in flight: the error answer that
    /// follows names it failed, as ReadUnanswered would, when it refuses this command.
    void ReadRefused(const QByteArray &frame) { m_refused = frame; }

    /// The link that carries commands closed (by the user, or the device went away): a read-all
    /// running ends failed.
    void LinkClosed() { m_readAll.cutShort(); }

    // ---- the read-all: from its request to its closing line ----
    /// The read-all was requested: the chain walk starts.
    void ReadAllStarted();
    /// A read-all runs: its closing line has not been written yet.
    bool readAllRunning() const { return m_readAll.running(); }
    /// A read-all ran and has written its closing line.
    bool readAllOver() const { return m_readAll.over(); }
    /// The answer being handled came after the closing line of the read-all that named its read
    /// failed: the pages show what it says, but ask for nothing because of it.
    bool answerAsksForNothing() const { return m_answerAsksForNothing; }
    /// The chain walk found no unit: the size is named failed and the read-all ends.
    void NoUnitAnswered();
    /// The walk is over and every unit was asked for its routes.
    void StatusQueriesSent();
    /// The link that carries commands sent everything queued and waited for it (and is still idle
    /// now, CommandLinkIdle): once the reads the last unit's routes ask for are done, the read-all
    /// ends, as it does once the link gave them up.  Without the last unit's routes by now they get
    /// the time of their request again (another frame may have ended its wait); still missing then,
    /// they are named failed and the read-all ends.
    void SendQueueDrained();

  private:
    void onRoute(const QByteArray &d, int unit);
    void onStatusReport(const QByteArray &d, int unit);
    void onRegistration(const QByteArray &d, int unit);
    void onLayoutList(const QByteArray &d);
    void onWallConfig(const QByteArray &d, int unit);
    void onEdidBlock(const QByteArray &d);
    void onUnitReport(const QByteArray &d, int unit);
    void onMultiRoute(const QByteArray &d);
    void showUnitRoutes(const QByteArray &d, int unit);
    void showRoute(int output, int input);
    void onError(const QByteArray &d);
    /// What a sent read reads, as the status lines name it; empty for a command that reads nothing
    /// they name.
    QString readWords(const QByteArray &frame) const;
    void readFailed(const QString &what);
    void allInformationLine(bool succeeded);
    // videowall_dispatcher_ports.cpp
    std::optional<int> globalPort(const QByteArray &d, int unit) const;
    /// "Output Information7": a port as the status lines name it.
    QString portWords(bool isInput, int port) const;
    void portStatusLine(bool isInput, int port, const char *key, const char *english);
    void onPortType(const QByteArray &d, int unit);
    void onPortFormat(std::uint8_t command, const QByteArray &d, int unit);
    void onPictureValue(std::uint8_t command, const QByteArray &d);
    void onSignalTiming(const QByteArray &d, int unit);
    void onPortStatus(const QByteArray &d, int unit);
    void onTerminalType(const QByteArray &d);
    void onAudioSelect(const QByteArray &d);

    void invalidate(int row, int column, int group);
    QString text(const char *key, const char *english) const;
    void status(const QString &line);
    void box(const QString &message);
    void send(const DeviceCommand &command);

    VideoWallState &m_state;
    Send m_send;
    Wait m_wait;
    DelayedCalls m_delayed;
    ReadAllOutcome m_readAll{[this](bool succeeded) { allInformationLine(succeeded); }};
    int m_readAllCount = 0;            ///< read-alls started so far
    bool m_statusQueried = false;      ///< the running read-all asked the units for their routes
    bool m_portsAsked = false;         ///< the last unit's routes came: the ports and the wall were asked for
    bool m_routesGivenUp = false;      ///< the last unit's routes went unanswered: nothing more is asked for
    std::vector<bool> m_unitsReported; ///< which units' routes came since they were asked for
    QByteArray m_refused;              ///< the command in flight when the device's error answer came
    bool m_answerAsksForNothing = false; ///< while a late answer after the closing line is handled
};
