#pragma once
// Results of the device transports (serial port, TCP, UDP).  The lowest layer returns these and
// never throws; the link above turns them into the messages the user sees.
#include <QString>

enum class IoStatus {
    Ok,
    Timeout,      // the deadline passed with nothing to report
    Woken,        // wake() was called: the caller is being stopped
    Closed,       // the peer hung up, or the device went away
    NotOpen,      // the transport is not open (or, for a TCP server, no device is connected)
    NotFound,     // no such device or address
    AccessDenied, // the device exists but may not be opened by this user
    Busy,         // the device or the local port is in use
    Refused,      // the peer refused the connection
    Unsupported,  // a setting the platform cannot apply (the rest were applied)
    Error,        // any other failure; lastError() of the transport holds the system's code
};

/// Short English name of the status, for logs and tests.
QString describe(IoStatus status);
