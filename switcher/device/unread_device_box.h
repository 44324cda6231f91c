#pragma once
// Until the device has told its size (the matrix) or its chain of units (the video wall), no route
// can be built for it, and a route the user starts goes nowhere.  This says why, and has the device
// read: on the open link a read-all is started unless one runs or is about to start, and the user
// waits for the status box; on a closed link the user is asked to connect.
//
// User-interface thread only.
#include <QString>

#include <functional>

class QWidget;
class SwitcherLinks;

/// The words of the box, in the program's language.
struct UnreadDeviceTexts {
    QString why;     ///< what was not done, and why
    QString reading; ///< what now, while the device is being read
    QString connect; ///< what now, on a closed link
    QString caption;
};

/// Shows the box; a read-all is started first where one is due, and `rereading` is told of it
/// before the box shows (the read-all's start comes posted: it may come while the box is open).
/// readAllRunning: the program's read-all has not written its closing line yet.
void TellDeviceUnread(SwitcherLinks &links,
                      bool readAllRunning,
                      const UnreadDeviceTexts &texts,
                      QWidget *owner,
                      const std::function<void()> &rereading = {});
