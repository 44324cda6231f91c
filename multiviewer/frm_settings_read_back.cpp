/*
 * Reads the device's settings with one request at a time, as a step machine that a timer drives
 * through Tick. The first steps prepare the device, steps 4 and 5 loop over the version queries,
 * and most later steps wait for one reply, pass it to the view and send the next request. ReadStep
 * is the position and ReadCountdown belongs to the request in flight, while the replies land in
 * slots of the IO state or the globals. An unanswered request moves ReadStep into the range from
 * kNoAnswer, which ends in a restart. Start must be called first, since an idle tick only
 * refreshes the version line.
 */
#include "multiviewer/frm_settings_read_back.h"

#include "multiviewer/bas_polltimer.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_lookups.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/do_events.h"

namespace {

constexpr int kMsgReading = 11;        // "Чтение текущих параметров"
constexpr int kMsgDone = 12;           // "Параметры считаны"
constexpr int kMsgNoAnswer = 13;       // "Ошибка чтения параметров ..."
constexpr int kMsgNoSignal = 82;       // "Нет сигнала"
constexpr int kMsgSignal = 83;         // "Разрешение"
constexpr int kMsgFullScreen = 84;     // "Переход в полноэкранный режим"
constexpr int kMsgSwitchingInput = 87; // "Переключение входа"

/// What the poll puts into the slot of a parameter the model lacks.
const QString kSkipped = QStringLiteral(" ");

IO::State &io() {
    return IO::state();
}

const MAIN::DeviceModel &model() {
    return MAIN::CurrentModel();
}

// Replaces each "OUT%" in the text: with output 2 selected, "OUT% X" becomes "OUT2 X". A query
// without the mark passes unchanged.
QString withCurrentOutput(QString text) {
    return text.replace(QStringLiteral("OUT%"), QStringLiteral("OUT%1").arg(MAIN::g().gCurOutput));
}

bool longReachOutput() {
    const int m = MAIN::g().gCurOutput;
    // Outputs are numbered from 1. The range is tested first because at() must not be called with
    // an index outside the list.
    return m >= 1 && m <= model().outputCount() && model().Outputs.at(m).HDBaseT == QLatin1String("L");
}

} // namespace

void SettingsReadBack::Start(bool pause) {
    // A restart can fall between the user resolution request and its reply, when the stored size
    // is partly cleared. Putting it back first keeps it from being lost.
    restoreUserResolution();
    // Steps 1 and 2 compare this counter before and after their blocking wait, which is how they
    // learn that they have been overtaken.
    ++m_starts;
    ReadStep = 1;
    m_holdTicks = pause ? kApplyPauseTicks : 0;
}

void SettingsReadBack::Stop() {
    restoreUserResolution();
    ++m_starts;
    ReadStep = kIdle;
    m_holdTicks = 0;
}

// With two or more outputs the command must name the output it means. A device with a single
// output gets the form without a prefix.
QString SettingsReadBack::FullScreenCommand() const {
    if (model().outputCount() >= 2)
        return QStringLiteral("SET ") + OutputPrefix + QStringLiteral("MULTIVIEW SINGLE");
    return QStringLiteral("SET MULTIVIEW SINGLE");
}

void SettingsReadBack::Tick(SettingsReadView &view) {
    // Steps 1 and 2 wait inside the tick while events are still processed, so the timer can fire
    // again meanwhile. The nested tick must leave at once, or it would run the same step a second
    // time.
    Forms::NestingGuard guard(m_inTick);
    if (!guard.entered())
        return;
    // Comes before the idle test, so a version text that arrives outside a read-back is shown as
    // well.
    versionLine(view);
    if (ReadStep == kIdle) {
        ReadCountdown = 0;
        return;
    }
    // Each held tick only counts down. After kApplyPauseTicks of them the next tick runs step 1.
    if (m_holdTicks > 0) {
        --m_holdTicks;
        return;
    }
    step(view);
}

void SettingsReadBack::versionLine(SettingsReadView &view) {
    QString joined;
    for (int n = IO::kMainVersion; n <= IO::kExpansionVersion; ++n)
        joined += io().gVersionText[n] + QStringLiteral("  ");
    const QString text = Qvo_add::Trim(joined);
    // The comparison keeps the text field from being rewritten on every tick.
    if (text == ShownVersion)
        return;
    ShownVersion = text;
    view.ShowVersion(text);
}

void SettingsReadBack::step(SettingsReadView &view) {
    // Must come before the switch. These values match no case, so the last default would set them
    // to idle and the restart would never happen.
    if (ReadStep >= kNoAnswer) {
        noAnswer(view);
        return;
    }
    switch (ReadStep) {
    case 1:
        prepare(view);
        return;
    case 2:
        switchInput(view);
        return;
    case 3:
        startReading(view);
        return;
    case 4:
        versionQuery();
        return;
    case 5:
        // Once the answer is in, step 4 takes the next query. While the wait goes on, or after it
        // has moved ReadStep to the no-answer range, the step must not be overwritten.
        if (!wait(io().gLastVersionText))
            ReadStep = 4;
        return;
    case 6:
        sendIf(model().AudioSelectLR != 0, io().gReplyInAudioSrc, InputPrefix + QStringLiteral("AUDIO-SRC"));
        return;
    case 7:
        if (wait(io().gReplyInAudioSrc))
            return;
        view.ShowPolledValue(SettingsParam::AudioEmb, io().gReplyInAudioSrc);
        send(io().gReplyInResolution, InputPrefix + QStringLiteral("IN RESOLUTION"));
        return;
    case 8: {
        if (wait(io().gReplyInResolution))
            return;
        const QString &reply = io().gReplyInResolution;
        // A reply such as "No signal" counts as no signal in any letter case. Anything else is
        // shown as the resolution, for example "Разрешение: 1920x1080".
        if (reply.left(2).compare(QLatin1String("no"), Qt::CaseInsensitive) == 0)
            view.ShowInputSignal(basTONGUE::gMSG(kMsgNoSignal));
        else
            view.ShowInputSignal(basTONGUE::gMSG(kMsgSignal) + QStringLiteral(": ") + reply);
        sendIf(model().AutoSwitchSupport != 0, io().gReplyAutoSwitch, QStringLiteral("AUTO SWITCH"));
        return;
    }
    default:
        outputSteps(view);
        return;
    }
}

// Step 1: the output goes to full-screen view, so that what it reports is its own signal.  Only
// until the device has answered once in this dialog.
void SettingsReadBack::prepare(SettingsReadView &view) {
    // Holds the length of the last answer. Zero means the device stayed silent, so the next
    // read-back sends the command again, although this one continues with step 2 either way.
    if (DevicePrepared == 0) {
        view.ShowState(basTONGUE::gMSG(kMsgFullScreen));
        const unsigned starts = m_starts;
        const int length =
            basPOLLTIMER::SendAndWait(FullScreenCommand(), io().gReplyMultiview, kPrepareRounds);
        if (starts != m_starts)
            return; // restarted or stopped inside the wait: the new read-back goes its own way
        DevicePrepared = length;
    }
    ReadStep = 2;
}

// Step 2: a model that cannot report an input it does not show gets the input switched through.
void SettingsReadBack::switchInput(SettingsReadView &view) {
    if (model().InputSignalDetection == 0) {
        view.ShowState(basTONGUE::gMSG(kMsgSwitchingInput));
        const unsigned starts = m_starts;
        const QString code = MAIN::SafeItem(model().InputCodes, MAIN::g().gCurInput);
        const int length = basPOLLTIMER::SendAndWait(
            QStringLiteral("SET IN SOURCE ") + code, io().gReplyInSource, kPrepareRounds);
        // Start or Stop has already set ReadStep for the new state. Going on would overwrite it
        // with step 3.
        if (starts != m_starts)
            return;
        // Shares the field with step 1: a silent device here makes the next read-back request
        // full-screen view again.
        DevicePrepared = length;
    }
    ReadStep = 3;
}

void SettingsReadBack::startReading(SettingsReadView &view) {
    view.ShowState(basTONGUE::gMSG(kMsgReading));
    for (QString &text : io().gVersionText)
        text.clear();
    // Cleared together with the view's text. Otherwise versionLine would take an unchanged version
    // for one already shown and leave the field empty.
    ShownVersion.clear();
    view.ShowVersion(QString());
    // A working copy, because step 4 uses the list up token by token and the model's own list is
    // needed for the next read-back.
    VersionQueries = model().VersionQuery;
    ReadStep = 4;
}

// Step 4: the next query of the model's version list; "OUT%" stands for the selected output.
void SettingsReadBack::versionQuery() {
    QString query;
    // Skips blank entries: "A| |B" yields A and then B. The query is still empty afterwards only
    // when the list is used up, and then reading goes on at step 6.
    while (query.isEmpty() && !VersionQueries.isEmpty())
        query = Qvo_add::Trim(Qvo_add::NextToken(VersionQueries, QLatin1Char('|'), true));
    if (query.isEmpty()) {
        ReadStep = 6;
        return;
    }
    send(io().gLastVersionText, withCurrentOutput(query));
}

void SettingsReadBack::outputSteps(SettingsReadView &view) {
    switch (ReadStep) {
    case 9:
        if (wait(io().gReplyAutoSwitch))
            return;
        view.ShowPolledValue(SettingsParam::AutoSwitch, io().gReplyAutoSwitch);
        send(io().gReplyResolution, OutputPrefix + QStringLiteral("RESOLUTION"));
        return;
    case 10:
        if (wait(io().gReplyResolution))
            return;
        view.ShowPolledValue(SettingsParam::Resolution, io().gReplyResolution);
        // Either sends the request or just moves on to step 11, where waitUserResolution then
        // returns at once. The view is refreshed in both cases.
        askUserResolution();
        return;
    case 11:
        if (waitUserResolution())
            return;
        view.ShowUserResolution();
        send(io().gReplyVKA, OutputPrefix + QStringLiteral("VKA"));
        return;
    case 12:
        if (wait(io().gReplyVKA))
            return;
        view.ShowPolledValue(SettingsParam::VKA, io().gReplyVKA);
        // The 4K detection is one setting of the device, asked without an output number.
        sendIf(model().Alt4KSupport != 0, io().gReply4KAuto, QStringLiteral("OUT 4K-AUTO"));
        return;
    case 13:
        if (wait(io().gReply4KAuto))
            return;
        view.ShowPolledValue(SettingsParam::Auto4K, io().gReply4KAuto);
        send(io().gReplyHDCP, OutputPrefix + QStringLiteral("HDCP"));
        return;
    default:
        deviceSteps(view);
        return;
    }
}

void SettingsReadBack::deviceSteps(SettingsReadView &view) {
    switch (ReadStep) {
    case 14:
        if (wait(io().gReplyHDCP))
            return;
        view.ShowPolledValue(SettingsParam::HDCP, io().gReplyHDCP);
        sendIf(longReachOutput(), io().gReplyLongReach, QStringLiteral("LONG-REACH"));
        return;
    case 15:
        if (wait(io().gReplyLongReach))
            return;
        view.ShowPolledValue(SettingsParam::HDBT, io().gReplyLongReach);
        sendIf(model().RS232Support != 0, io().gReplyRS232Per, QStringLiteral("RS232-PER"));
        return;
    case 16:
        if (wait(io().gReplyRS232Per))
            return;
        view.ShowPolledValue(SettingsParam::RS232, io().gReplyRS232Per);
        // Entry 0 of the rotations is not a choice, so a list of one entry means the output cannot
        // rotate.
        sendIf(model().OutputRotations.size() > 1,
               io().gReplyRotation,
               OutputPrefix + QStringLiteral("ROTATION"));
        return;
    case 17:
        if (wait(io().gReplyRotation))
            return;
        view.ShowPolledValue(SettingsParam::Rotation, io().gReplyRotation);
        send(io().gReplyITC, OutputPrefix + QStringLiteral("ITC"));
        return;
    case kLastStep:
        if (wait(io().gReplyITC))
            return;
        view.ShowPolledValue(SettingsParam::ITC, io().gReplyITC);
        finish(view);
        return;
    default:
        ReadStep = kIdle; // no such step: nothing is being read
        return;
    }
}

void SettingsReadBack::finish(SettingsReadView &view) {
    // Reached only when each request was answered or skipped, so this is the one place where the
    // view gets its setup buttons back.
    view.ReadBackDone();
    view.ShowState(basTONGUE::gMSG(kMsgDone));
    ReadStep = kIdle;
}

void SettingsReadBack::noAnswer(SettingsReadView &view) {
    // The request the device left unanswered is named, so that the user sees what it lacks.
    view.ShowState(basTONGUE::gMSG(kMsgNoAnswer) + QStringLiteral("\r\nGET ") + m_lastRequest);
    // ReadStep itself counts the ticks for which the message stays up. From kNoAnswer it climbs by
    // one per tick, and past kNoAnswerLast the view is asked to restart, which sets it back to 1.
    if (++ReadStep > kNoAnswerLast)
        view.RestartReadBack();
}

void SettingsReadBack::send(QString &slot, const QString &param) {
    // Kept without the "GET " head, which noAnswer puts in front when it names the request.
    m_lastRequest = param;
    basPOLLTIMER::PollSend(slot, param, ReadCountdown, ReadStep, kRequestTicks);
}

void SettingsReadBack::skip(QString &slot) {
    // The filler stands in for a reply, so the following step needs no case of its own for a
    // missing feature. The view ignores it because it trims to nothing.
    slot = kSkipped;
    ++ReadStep;
}

// Both branches lead to the following step, which keeps the step numbers the same for all models.
void SettingsReadBack::sendIf(bool supported, QString &slot, const QString &param) {
    if (supported)
        send(slot, param);
    else
        skip(slot);
}

// True tells the caller to leave the step now: the reply is still due, or the wait was given up
// and ReadStep is in the no-answer range. False means the slot can be used.
bool SettingsReadBack::wait(QString &slot) {
    return basPOLLTIMER::PollWait(slot, ReadCountdown, ReadStep);
}

// Step 10's request: the user resolution only when the output runs on it.  The reply parser writes
// the reported width and height over the stored ones, so they are kept until the reply is in.
void SettingsReadBack::askUserResolution() {
    MAIN::Globals &g = MAIN::g();
    if (io().gReplyResolution != QLatin1String("USER") || model().UserResolutionSupport == 0) {
        ++ReadStep;
        return;
    }
    // Both halves are saved before the request goes out, since from then on the globals serve as
    // reply slots. The width is the slot being waited for, and the height is cleared to receive
    // its part.
    m_savedUserResH = g.gUserResH;
    m_savedUserResV = g.gUserResV;
    m_userResAsked = true;
    send(g.gUserResH, OutputPrefix + QStringLiteral("RESO-USER"));
    g.gUserResV.clear();
}

bool SettingsReadBack::waitUserResolution() {
    if (!m_userResAsked)
        return false;
    if (wait(MAIN::g().gUserResH)) {
        // The wait was given up, so the stored size returns before the error is shown. While the
        // reply is merely pending the saved copy must stay in reserve.
        if (ReadStep >= kNoAnswer)
            restoreUserResolution();
        return true;
    }
    // The reported size is valid now. Dropping the flag stops a later Start or Stop from
    // overwriting it with the saved one.
    m_userResAsked = false;
    return false;
}

void SettingsReadBack::restoreUserResolution() {
    // Acts only while a request is open, so Start and Stop can call it at any step. Without this
    // test they would write an old or empty copy over the current size.
    if (!m_userResAsked)
        return;
    m_userResAsked = false;
    MAIN::g().gUserResH = m_savedUserResH;
    MAIN::g().gUserResV = m_savedUserResV;
}
