#pragma once
// The settings dialog's read-back as plain code: what one 100 ms tick of frmSETTINGS's poll timer
// does with the device.  A read-back prepares the device (full-screen view of the output, and the
// input switched through on models that cannot report an input they do not show), reads the
// firmware versions, then one parameter after the other for the selected input and output; each
// request empties its reply slot, sends "GET ..." and waits for at most 30 ticks.  Parameters the
// model lacks are skipped.  A request without answer leads to the no-answer phase, which shows its
// message with the request left unanswered for eleven ticks and starts the read-back again.
//
// The machine reaches the dialog only through SettingsReadView, so that a test drives it tick by
// tick; it reaches the device through IO (the command sender, the reply slots) and basPOLLTIMER.
// Model, current input and output are read from the MAIN globals.  User-interface thread only.
#include <QString>

/// The parameters that a list of the dialog shows.
enum class SettingsParam { AudioEmb, AutoSwitch, Resolution, VKA, Auto4K, HDCP, HDBT, RS232, Rotation, ITC };

/// What the read-back shows in the dialog.
class SettingsReadView {
  public:
    virtual ~SettingsReadView() = default;
    /// txtSTATE.
    virtual void ShowState(const QString &text) = 0;
    /// txtVERSION.
    virtual void ShowVersion(const QString &text) = 0;
    /// A read value: the list item carrying it exactly is selected (none when no item does), the
    /// raw value shown under the list, list and Apply button enabled.  Nothing for a blank reply.
    virtual void ShowPolledValue(SettingsParam param, const QString &reply) = 0;
    /// txtIN_INFO: what the selected input sees.
    virtual void ShowInputSignal(const QString &text) = 0;
    /// The user resolution (gUserResH x gUserResV) in the resolution list and beside it.
    virtual void ShowUserResolution() = 0;
    /// The read-back has ended: the buttons that open other dialogs become usable.
    virtual void ReadBackDone() = 0;
    /// The no-answer phase is over: the controls are emptied and the read-back starts again.
    virtual void RestartReadBack() = 0;
};

class SettingsReadBack {
  public:
    static constexpr int kIdle = 0;
    static constexpr int kLastStep = 18;
    static constexpr int kNoAnswer = 1000;      ///< and above: the no-answer phase
    static constexpr int kNoAnswerLast = 1010;  ///< the phase lasts eleven ticks
    static constexpr int kRequestTicks = 30;    ///< count-down of one request
    static constexpr int kPrepareRounds = 50;   ///< send-and-wait passes of 100 ms, steps 1 and 2
    static constexpr int kApplyPauseTicks = 10; ///< the device's second after an Apply

    int ReadStep = kIdle;
    int ReadCountdown = 0;
    int DevicePrepared = 0;                        ///< reply length of the last preparing command
    QString InputPrefix;                           ///< "IN3 " on models with per-input settings, else ""
    QString OutputPrefix = QStringLiteral("OUT "); ///< "OUT2 " on models with several outputs
    QString ShownVersion;
    QString VersionQueries;

    /// Starts the read-back at step 1 (a running one starts over); with pause the first step
    /// waits ten ticks, so that the device has a second for a value just set.
    void Start(bool pause);
    /// Stops reading; a user resolution asked for and not yet reported is restored.
    void Stop();

    /// One tick of the poll timer.  A tick that falls due while steps 1 or 2 wait for their reply
    /// does nothing: each step advances only once its own wait has returned.
    void Tick(SettingsReadView &view);

    /// The command that puts the selected output into full-screen view.
    QString FullScreenCommand() const;

  private:
    void versionLine(SettingsReadView &view);
    void step(SettingsReadView &view);
    void prepare(SettingsReadView &view);
    void switchInput(SettingsReadView &view);
    void startReading(SettingsReadView &view);
    void versionQuery();
    void outputSteps(SettingsReadView &view);
    void deviceSteps(SettingsReadView &view);
    void finish(SettingsReadView &view);
    void noAnswer(SettingsReadView &view);

    void send(QString &slot, const QString &param);
    void skip(QString &slot);
    /// Sends when supported, else skips.
    void sendIf(bool supported, QString &slot, const QString &param);
    /// False when the reply is in the slot; true when the tick is to end.
    bool wait(QString &slot);
    /// Waits for the user resolution: true when the tick is to end (a time-out restores it).
    bool waitUserResolution();
    void askUserResolution();
    void restoreUserResolution();

    QString m_lastRequest; ///< the parameter of the last request sent
    int m_holdTicks = 0;
    bool m_inTick = false;
    unsigned m_starts = 0;       ///< counts Start calls, so a wait sees a restart inside it
    bool m_userResAsked = false; ///< RESO-USER sent, its reply not yet taken
    QString m_savedUserResH;     ///< the user resolution before RESO-USER was asked
    QString m_savedUserResV;
};
