#pragma once
// The main window's poll cycle as plain code: what one 50 ms tick of the window's poll timer does
// with the device, apart from the panels it repaints.
//
// - Layout report: a "MULTIVIEW-SYNC" text that the reply parser left in its slot names the layout
//   the current output shows; the window redraws it without sending anything.  A report that names
//   no layout of the table cannot be read: the output keeps the layout the program set on it (full
//   screen when it set none yet), and the user is told so once.
// - Keep-alive (every 32nd tick, 1.6 s, when keep-alive polling is on): the next item of the model's
//   version-query list goes out without echo.  A round that is still waiting for its "VERSION"
//   reply when the next keep-alive tick comes marks the link lost; the first keep-alive tick after
//   the device answers again reads the current output anew.
// - One step of the read-back of the current output: the rotations of all outputs and the wall
//   information (once after each cache reset), then the route of a wall's output or the output's
//   multiview sync; a one-output device is asked only its multiview sync, without output number.  Each
//   request empties its reply slot, sends "GET ..." and counts ticks down; a count-down that runs out ends
//   the read (step 1000, then idle).
//
// The machine reaches the device, the reply slots and the window only through PollHost, so that a
// test drives it tick by tick.  Model, layouts, the current output and the keep-alive switch are
// read from the MAIN globals.  User-interface thread only.
#include <QString>

/// What the poll cycle needs from the program around it.
class PollHost {
  public:
    virtual ~PollHost() = default;

    /// Sends a command text ("|" joins several) to the device; quiet: no echo on the traffic line.
    virtual void SendCommandList(const QString &text, bool quiet) = 0;

    // The reply slots the cycle reads and empties ("" = no reply yet, " " = skipped).
    virtual QString &gReplyMultiviewSync() = 0;
    virtual QString &gReplyRotation() = 0;
    virtual QString &gReplyTVWallInfo() = 0;
    virtual QString &gReplyMatrixRoute() = 0;

    /// 1 while a keep-alive round waits for a "VERSION" reply (the reply parser clears it).
    virtual int &gAwaitingVersion() = 0;
    /// 0 answering, 1 no link or no answer, 2 error.
    virtual int &gLinkState() = 0;

    /// Redraws the window area for a layout (index in gLayouts, 0 = none).
    virtual void ApplyLayout(int index, int noSend) = 0;
    /// Tells the user that the device reported a layout the program cannot read.
    virtual void TellUnreadLayoutReport() = 0;
    /// Makes output n current again and starts reading it.
    virtual void SelectOutput(int n) = 0;
    /// Shows the blue light: a keep-alive query is going out.
    virtual void ShowQueryLight() = 0;
    /// Repaints the panels that follow the model record (input mark, microphones, KVM option).
    virtual void RefreshPanels() = 0;
    /// Shows the link state (only while keep-alive polling is on).
    virtual void ShowLinkState() = 0;
};

/// The poll state of the main window.
class MainPollMachine {
  public:
    static constexpr int kIdle = 0;
    static constexpr int kStart = 1;
    static constexpr int kLayoutReportWait = 6; ///< waiting for the current output's layout report
    static constexpr int kNoAnswer = 1000;      ///< and above: the no-answer phase
    static constexpr int kKeepAliveTicks = 32;  ///< 32 x 50 ms = 1.6 s
    static constexpr int kRotationTicks = 50;   ///< count-down of one rotation request
    static constexpr int kRequestTicks = 30;    ///< count-down of the other requests

    int PollStep = kIdle;
    int PollCountdown = 0;
    QString PendingVersionQueries; ///< the rest of the current keep-alive round
    int LinkLost = 0;
    int TickCounter = 0;    ///< 1..32
    int RotationOutput = 0; ///< output whose rotation is read next
    int WallInfoRead = 0;   ///< -1 once the wall information has been read
    int RotationsRead = 0;  ///< -1 once every output's rotation has been read

    /// Forgets what was read once (rotations, wall information): they are read again.
    void ResetPollCache();
    /// A new output selection: the read-back starts again at step 1, whatever step runs.
    void Start() { PollStep = kStart; }

    /// One tick of the poll timer: nothing without a selected model; else the layout report, the
    /// panels, the keep-alive and the link state (when keep-alive polling is on), one read-back step.
    void Tick(PollHost &host);

    /// Item 1 of a tick: takes a reported layout, records it as the current output's layout and
    /// redraws it.  Returns whether a report was taken.
    bool LayoutReport(PollHost &host);
    /// Item 5 of a tick: the keep-alive counter and, every 32nd tick, the keep-alive query.
    void KeepAlive(PollHost &host);
    /// Item 7 of a tick: one step of the read-back of the current output.
    void Step(PollHost &host);

  private:
    void pollSend(PollHost &host, QString &slot, const QString &param, int ticks);
    /// False when the slot holds the reply; true while waiting (the count-down may have run out).
    bool pollWait(const QString &slot);
    void stepRotation(PollHost &host);
    void stepWallInfo(PollHost &host);
    void stepWallInfoReply(PollHost &host);
    /// Asks the current output's layout report ("GET OUT2 MULTIVIEW-SYNC"; "GET MULTIVIEW-SYNC" on a
    /// one-output device) and waits for it.
    void requestLayoutReport(PollHost &host);
    void stepSyncReply();
    void stepRouteReply(PollHost &host);
    QString nextVersionQuery();

    /// The layout a report names, or for a report that names none the one the program set on the
    /// current output (full screen when it set none yet); the user is told of the first such report.
    int reportedLayout(PollHost &host, const QString &text);

    bool m_reportTaken = false;      ///< the layout report of this tick took a text
    bool m_unreadReportTold = false; ///< a report the program could not read was told
};
