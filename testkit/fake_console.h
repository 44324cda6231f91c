#pragma once
// The console side of the fake text devices a person starts by hand: the stop signals held back
// before the fake's threads start (they inherit the mask), then every line the fake receives
// printed as "<- line" until Ctrl+C or a termination request.
#include "testkit/fake_text_device.h"

namespace FakeConsole {

/// Call before the fake starts any thread.
void BlockStopSignals();

/// Prints the fake's pseudo-terminal and how to start a program on it, in the line scripts/run
/// reads the port from.
void PrintSerialStart(const QString &path);

/// Prints what the fake receives until Ctrl+C; the program's exit code.
int PrintUntilStopped(const FakeTextDevice &fake);

} // namespace FakeConsole
