#pragma once
// Work that waits until a window has been drawn once, so that a program's window appears as soon
// as it can and what is not needed for its first picture (opening a device link, the first tick
// of a poll) follows right after.
//
// User-interface thread only.
#include <QList>

#include <functional>

class QTimer;
class QWidget;

namespace Forms {

/// At the latest after this time a shown window counts as drawn, even when the system never
/// exposed it (a window started minimised, a display that draws nothing).
inline constexpr int kFirstDrawnLatestMs = 500;

/// Runs action once, after the first paint of window (now or when it is next shown): the system's
/// first exposure of the window paints it, and the action follows the events that paint left
/// queued.  The action is dropped when window goes first.
void AfterFirstDrawn(QWidget *window, std::function<void()> action);

/// Holds back the ticks of the given timers of window until its first paint (AfterFirstDrawn):
/// a timer may be started, stopped and restarted meanwhile as usual, only no tick reaches it
/// (a tick held back is dropped: the next one comes after one interval).
void HoldTicksUntilFirstDrawn(QWidget *window, const QList<QTimer *> &timers);

} // namespace Forms
