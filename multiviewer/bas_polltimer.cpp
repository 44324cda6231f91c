/*
 * Keeps parameter reads moving without blocking: each poll helper does one tick's work on the
 * slot, count-down and step that the caller owns and passes by reference. PollSend or PollSkip
 * comes first, then PollWait on later ticks. SendAndWait instead loops inside one call, and only
 * that path uses the shared pause function.
 */
#include "multiviewer/bas_polltimer.h"

#include "multiviewer/io.h"
#include "multiviewer/main_lookups.h"

#include "platform/do_events.h"

#include <QComboBox>
#include <QLineEdit>

namespace basPOLLTIMER {

namespace {

State freshState() {
    return State{[](int milliseconds) { Forms::DoEventsFor(milliseconds); }};
}

State &instance() {
    static State s = freshState();
    return s;
}

} // namespace

State &state() {
    return instance();
}

void ResetState() {
    instance() = freshState();
}

void PollSend(QString &slot, const QString &param, qint32 &countdown, qint32 &step, qint32 ticks) {
    countdown = ticks;
    // Emptied before sending, so that a reply arriving during the send is not erased.
    slot.clear();
    IO::SendCommandList(QStringLiteral("GET ") + param, 0);
    ++step;
}

bool PollWait(QString &slot, qint32 &countdown, qint32 &step) {
    // Tested before counting down, so a reply on the last tick still wins; with ticks 3, the third
    // empty pass sets kNoAnswerStep.
    if (!slot.isEmpty())
        return false;
    if (--countdown <= 0)
        step = kNoAnswerStep;
    return true;
}

bool PollSkip(qint32 skipFlag, QString &slot, qint32 &step, const QString &placeholder) {
    if (skipFlag == 0)
        return false;
    slot = placeholder;
    ++step;
    return true;
}

void ShowPolledValue(QComboBox &combo, QWidget &applyButton, QLineEdit &textBox, const QString &value) {
    if (value.trimmed().isEmpty())
        return;
    MAIN::SelectComboByValue(combo, value);
    textBox.setText(value);
    combo.setEnabled(true);
    applyButton.setEnabled(true);
}

void SendClearReply(const QString &command, QString &slot, qint32 &countdown, qint32 rounds) {
    slot.clear();
    IO::SendCommandList(command, 0);
    countdown = rounds;
}

void WaitReply(QString &slot, qint32 &countdown) {
    // Even with rounds 1, a reply already pending gets delivered here.
    state().pause(0);
    while (slot.isEmpty() && --countdown > 0)
        state().pause(kWaitPassMs);
}

qint32 SendAndWait(const QString &command, QString &slot, qint32 rounds) {
    qint32 countdown = 0;
    SendClearReply(command, slot, countdown, rounds);
    WaitReply(slot, countdown);
    return qint32(slot.size());
}

} // namespace basPOLLTIMER
