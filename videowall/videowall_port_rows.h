#pragma once
// What each row of the video-wall Settings page shows for a port, computed from its record: the
// type list, the format list, the audio list and the two texts, and the format lists the page
// offers.  Plain functions without widgets; the page applies their results to its controls.
#include "videowall/videowall_port_tables.h"

#include "switcher/toolkit/port_combo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace VideoWallProgram {

/// The format lists of the program's boards.
enum class PortFormatList {
    L7,  ///< ordinary inputs, indexed by device format code
    L8,  ///< ordinary outputs
    Sdi, ///< SDI outputs
    Cvbs,
    YPbPr,
    U14, ///< 4K boards of units that report the 4K list (16 slots, the last two blank)
    I16, ///< 4K inputs
    O16, ///< 4K outputs
};
const QStringList &PortFormatEntries(PortFormatList list);
/// The 16 entries of a 4K board: U14 when the units report it, else I16 or O16.
const QStringList &UhdFormatEntries(bool uhdFormatList, bool isInput);

/// The type words of the rows before a report, and of "All Outputs to" for each side.
QStringList DefaultRowTypes();
QStringList AllOutputsTypes(bool isInput);

/// What a row's paint depends on beyond the record.
struct RowContext {
    bool uhdFormatList = false;   ///< gbUhdFormatList
    bool inputFormatEdit = false; ///< gbInputFormatEdit
    QString noSignal = QStringLiteral("No Signal");
};

// ---- input rows ----

/// refill: "Auto", "L/R" without selection, disabled; else the reported choice, enabled on 4K
/// boards only.
RowList InputAudioList(const InputPortRecord &input, bool refill);
/// The "HDMI" text while the input sees a signal.
QString InputHdmiLabel(const InputPortRecord &input);
/// The timing, or "No Signal".
QString InputSignalText(const InputPortRecord &input, const RowContext &context);
RowList InputFormatList(const InputPortRecord &input, const RowContext &context);
/// None for board types above 12: the row stays as it is.
std::optional<RowList> InputTypeList(const InputPortRecord &input);
/// The name of an input's board, as its type list shows it ("HDMI" for 9, "DVI" for 10 to 12).
QString InputSourceName(int boardType);

// ---- output rows ----

/// The "HDMI" text once the board type was reported.
QString OutputHdmiLabel(const OutputPortRecord &output);
/// The signal (boards 0 and 8) or the reported format, or "No Signal".
QString OutputSignalText(const OutputPortRecord &output, const RowContext &context);
/// refill: the board's list with the known format; else the same list selecting outputFormat.
RowList OutputFormatList(const OutputPortRecord &output, bool refill, const RowContext &context);
/// None for board types above 12.
std::optional<RowList> OutputTypeList(const OutputPortRecord &output);
/// The terminal choice of an HDBST or HDMI-Direct output once reported; none otherwise.
std::optional<RowList> OutputHdcpList(const OutputPortRecord &output);

/// The output format list of "All Outputs to" for a side.
QStringList AllOutputsFormats(const PortTables &tables, bool isInput, bool uhdFormatList);

} // namespace VideoWallProgram
