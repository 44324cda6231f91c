#pragma once
// basPOLLTIMER: the poll-step helpers that every timer reading device parameters back follows, and
// the send-and-wait that blocks an action for its reply.
//
// The poll-step convention: a timer owns a step variable (0 idle, small numbers the steps of its
// sequence, kNoAnswerStep and above the no-answer phase), a count-down in its own ticks, and one
// reply slot of IO per parameter.  A read of one parameter is a send step (PollSend) followed by
// wait steps (PollWait) until the reply parser has filled the slot or the count-down has run out.
//
// User-interface thread only.  SendAndWait processes events while it waits, so received replies,
// clicks and timer ticks of every window run inside it.
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace basPOLLTIMER {

/// The first step of the no-answer phase.
inline constexpr qint32 kNoAnswerStep = 1000;
/// WaitReply looks at the slot every 100 ms.
inline constexpr int kWaitPassMs = 100;

struct State {
    /// Lets events run for the given milliseconds (0: the pending ones only).  Tests put a clock of
    /// their own here.
    std::function<void(int milliseconds)> pause;
};
State &state();
void ResetState();

/// A send step: countdown := ticks, the slot emptied, "GET " param sent with echo; step + 1.
void PollSend(QString &slot, const QString &param, qint32 &countdown, qint32 &step, qint32 ticks);

/// A wait step: false when the reply is in the slot (the caller goes on); true when the caller is to
/// end its tick (still waiting, or the count-down has just run out: step := kNoAnswerStep).
bool PollWait(QString &slot, qint32 &countdown, qint32 &step);

/// A skip step for a parameter the model may lack: with skipFlag 0 false (the caller reads it);
/// otherwise the slot takes the placeholder (" " by convention), step + 1, and true (the caller
/// ends its tick; the next wait step finds the slot filled at once).
bool PollSkip(qint32 skipFlag, QString &slot, qint32 &step, const QString &placeholder);

/// Shows a read-back value in a dialog's row: selects the combo's item whose hidden value equals
/// it (none when no item matches), writes it into the text box and enables combo and Apply
/// button.  A value of blanks only (a skipped parameter) changes nothing.
void ShowPolledValue(QComboBox &combo, QWidget &applyButton, QLineEdit &textBox, const QString &value);

/// Empties the slot, sends the command (a "|" batch part by part) with echo; countdown := rounds.
void SendClearReply(const QString &command, QString &slot, qint32 &countdown, qint32 rounds);

/// Lets events run until the slot is filled or the count-down runs out, looking every 100 ms: with
/// a count-down of n, at most n - 1 pauses.
void WaitReply(QString &slot, qint32 &countdown);

/// SendClearReply and WaitReply with a count-down of its own; the length of the slot's text after
/// the wait (0: no reply).
qint32 SendAndWait(const QString &command, QString &slot, qint32 rounds);

} // namespace basPOLLTIMER
