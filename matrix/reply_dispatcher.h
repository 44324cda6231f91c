#pragma once
// Turns every frame the device sends into program state: a switch on the frame's command that updates
// the port tables, calls the page concerned (ReplyHooks), writes progress lines into the Switch page's
// status box and queues follow-up requests through the CommandSet.  It also drives the read-all sequence
// (matrix size 0x95, route report 0x11, wall groups 0x93) to its closing line, names the reads that went
// unanswered, and handles the device's error answer 0xFF.
//
// User-interface thread only: the link hands over each received frame in order.  Answers without a
// case, answers shorter than the bytes their case reads and answers about a port at or above the count
// of its side change nothing.
#include "switcher/device/delayed_calls.h"
#include "switcher/device/read_all_outcome.h"
#include "switcher/device/reply_hooks.h"

#include <QByteArray>
#include <QQueue>
#include <QString>

#include <cstdint>
#include <functional>

struct MatrixState;
class PortTables;
class CommandSet;

class ReplyDispatcher {
  public:
    /// Calls done after ms milliseconds without blocking (tests answer at once).
    using Wait = std::function<void(int ms, std::function<void()> done)>;

    static constexpr std::uint8_t kReplyRouteReport = 0x11;
    static constexpr std::uint8_t kReplySignalTiming = 0xB6;
    static constexpr std::uint8_t kReplyAudioRouteReport = 0xD4;
    static constexpr std::uint8_t kReplyFirmwareBlock = 0xFE;
    /// The device settles this long after a factory reset before the first route report is used.
    static constexpr int kFactoryResetSettleMs = 15000;

    ReplyDispatcher(MatrixState &state, PortTables &tables, CommandSet &commands);

    ReplyHooks hooks;

    void setWait(Wait wait) { m_wait = std::move(wait); }

    /// Handles one received frame (markers, command, length, data, checksum); anything that is not a
    /// whole frame is ignored.  Frames that arrive while a frame is handled (a hook showed a box) or while
    /// the factory-reset settling runs are handled afterwards, in order.  Always true.
    bool DispatchReply(const QByteArray &frame);

    /// A read-all request was queued: the next route report is the first again, the device's scenario
    /// count is unknown, no read of it has failed yet, and the status box shows "Reading...".
    void ReadAllStarted();

    /// A command the link gave up unanswered after its last attempt.  A read writes its failure to the
    /// status box in the words of what it reads: a port's (its type 0xB0, status 0xB7, option 0xC4 or
    /// 0x49), the matrix size (0x95), the routes (0x12), the scenarios (0x99), the wall groups (0x93)
    /// or the OSD (0x80 to 0x89); a read-all running then does not succeed (each thing named once in
    /// it), and without the size or the routes it cannot go on and ends.  Handled in turn with the
    /// frames received before it.
    void ReadUnanswered(const QByteArray &frame);

    /// The device's error answer came while this command was in flight: the error answer that
    /// follows names it failed when it refuses this command.
    void ReadRefused(const QByteArray &frame);

    /// The link that carries commands closed (by the user, or the device went away): a read-all
    /// running ends failed, and the device's size is unknown until the next read-all reads it.
    void LinkClosed();

    /// A read-all runs: its closing line has not been written yet.
    bool readAllRunning() const { return m_readAll.running(); }

    /// The link that carries commands sent everything queued and waited for it: a read-all whose
    /// size or routes did not come by then names them failed and ends; one past its routes ends
    /// (when the link is still idle once the frames received before are handled).
    void SendQueueDrained();

  private:
    /// Where a read-all has come: awaiting the size, awaiting the routes, or past them.
    enum class ReadAllStage { Size, Routes, PastTheRoutes };

    /// A received frame, a sent one whose read went unanswered or was in flight when the device
    /// answered with an error, the link closed, the link's queue run empty, or the time an answer
    /// of the read-all got after that run out.
    struct Pending {
        enum class Kind { Received, Unanswered, Refused, LinkClosed, Drained, GraceOver };
        QByteArray frame;
        Kind kind = Kind::Received;
        ReadAllStage stage = ReadAllStage::Size; ///< GraceOver: the stage the time was given for
        int readAll = 0;                         ///< GraceOver: the read-all it was given in
    };

    void take(Pending pending);
    void drain();
    void dispatch(std::uint8_t command, const QByteArray &data);

    // Read-all sequence (reply_dispatcher_read_all.cpp).
    void onMatrixSize(const QByteArray &d);
    void rebuildForMatrix(bool sayIt);
    void queueReadAllFollowUps();
    void onRouteReport(const QByteArray &d);
    void finishFirstRouteReport();
    void refreshRoutes(const QByteArray &d);
    void onWallGroups(const QByteArray &d);
    void onReadUnanswered(std::uint8_t command, const QByteArray &d);
    QString unansweredReadWords(std::uint8_t command, const QByteArray &d) const;
    QString refusedReadWords(const QByteArray &d);
    void readFailedLine(const QString &what);
    void onSendQueueDrained();
    void onGraceOver(const Pending &grace);
    ReadAllStage readAllStage() const;
    void allInformationLine(bool succeeded);

    // Port state answers (reply_dispatcher_ports.cpp).
    void markPowerOnRead(std::uint8_t command, const QByteArray &d);
    void onPortType(const QByteArray &d);
    void onPortFormat(const QByteArray &d);
    void onSignalTiming(const QByteArray &d);
    void onPortStatus(const QByteArray &d);
    void onSignalForm(const QByteArray &d);
    void onStatusForm(const QByteArray &d);
    void onTerminalType(const QByteArray &d);
    void onInputEdidMode(const QByteArray &d);
    QString boardWords(bool input, int port) const;
    void portLine(bool input, int port, const char *key, const char *english);

    // Other answers (reply_dispatcher.cpp).
    void onRoute(const QByteArray &d);
    void onMultiRoute(const QByteArray &d);
    void onInputSelectMask(const QByteArray &d);
    void onPortOptionBits(const QByteArray &d);
    void onPortOption(const QByteArray &d);
    void onBoardVersion(const QByteArray &d);
    void onScenarioList(const QByteArray &d);
    void onPictureValue(std::uint8_t command, const QByteArray &d);
    void onEdidBlock(const QByteArray &d);
    void onEdidMode(const QByteArray &d);
    void onAudioRouteReport(const QByteArray &d);
    void onError(const QByteArray &d);

    // Helpers.
    bool portInRange(int port, bool input) const;
    void refreshRoute(int output, int input);
    void refreshPortSelection();
    QString text(const char *key, const char *english) const;
    void status(const QString &line, bool clearFirst = false);
    void informationBox(const QString &message);

    MatrixState &m_state;
    PortTables &m_tables;
    CommandSet &m_commands;
    Wait m_wait;
    DelayedCalls m_delayed;
    QQueue<Pending> m_backlog;
    bool m_draining = false;
    bool m_held = false;
    bool m_routesRefreshed = false; ///< a route of the answer being handled was refreshed
    QByteArray m_refused;           ///< the command in flight when the device's error answer came

    // Read-all progress beyond MatrixState (reply_dispatcher_read_all.cpp).
    ReadAllOutcome m_readAll{[this](bool succeeded) { allInformationLine(succeeded); }};
    int m_readAllCount = 0;      ///< read-alls started so far
    bool m_sizeAnswered = false; ///< the running read-all's size request was answered
    /// Sent without a wait, these two are answered before the route report they go ahead of.
    bool m_awaitingOptionBits = false;
    bool m_awaitingSelectMask = false;
    /// A route report came while those two were awaited: another command's, or the route query's
    /// when they never come.
    bool m_routesAheadOfQuery = false;
};
