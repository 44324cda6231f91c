#pragma once
// The reply parser of module IO (see io.h): received text is built into lines and each line is
// filed by its reply keyword in its reply slot, in the device-reported fields of the current
// model, in the routing of windows to inputs, in the version texts and the link state, and in
// the simulator's table.
//
// Lines end with CR; an LF directly after a CR is dropped (devices that end their lines with
// CR LF), any other LF is part of the line.  A line's first word may be a port prefix: "OUT",
// "OUT2" (at most 5 characters) names an output, "IN", "IN3" (at most 4) an input; a port the
// model lacks ends the line's interpretation.  Every line but a version reply is echoed on the
// traffic line.
#include <QString>

namespace IO {

/// Takes one received chunk of any size: completes the buffered line, files every complete line
/// and keeps the rest for the next chunk.
void ParseReceived(const QString &text);

/// Records that window `window` (1..4) of output `output` shows input `input`; output 0 stands for
/// a device without output prefix (output 1).  Inputs and outputs the model lacks change nothing.
void SetRoute(qint32 input, qint32 output, qint32 window);

/// The first input 1..inputs whose code (DeviceModel.InputCodes) equals name exactly; else 0.
qint32 FindInputByName(const QString &name);

} // namespace IO
