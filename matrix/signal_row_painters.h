#pragma once
// What each row of the Signal Settings page shows, computed from a port's record: the type list,
// the format list, the EDID-mode and mirror lists and the two texts.  Plain functions without
// widgets; the page applies their results to its controls and carries out the follow-ups each
// result names (a timing read, a crosspoint repaint, the matrix-chip flag).
#include "switcher/device/signal_formats.h"

#include "switcher/device/port_tables.h"
#include "switcher/toolkit/port_combo.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

/// The two read-only texts of a row.
struct RowTexts {
    QString text1;
    QString text2;
    friend bool operator==(const RowTexts &, const RowTexts &) = default;
};

/// The words the painters show that follow the language.
struct RowWords {
    QString noSignal = QStringLiteral("No Signal");
    QString edidAuto = QStringLiteral("Auto");
    QString edidExternal = QStringLiteral("External");
};

// ---- input rows ----

RowList InputInterfaceList(const InputPortRecord &input);
/// text 1 the timing or "No Signal", text 2 "HDMI" while the input sees a signal.
RowTexts InputSignalTexts(const InputPortRecord &input, const RowWords &words);
/// The format list, enabled only while the user unlocked the input format lists.
RowList InputFormatList(const InputPortRecord &input, bool formatListsEnabled);
RowList InputEdidModeList(const InputPortRecord &input, bool blank, const RowWords &words);
/// The input's bit of the ten-byte select mask; false from input 80 on.
bool InputSelectBit(const std::array<std::uint8_t, 10> &mask, int input);

// ---- output rows ----

RowList OutputInterfaceList(const OutputPortRecord &output);
/// The output's timing must be read again after its type list was painted (the direct boards that
/// convert: types 13 to 16).
bool OutputTypeNeedsTimingRead(const OutputPortRecord &output);
/// The terminal choice that replaces the type list of an HDBT or direct output, once the device
/// reported it; none otherwise.
std::optional<RowList> OutputHdcpList(const OutputPortRecord &output);

struct OutputSignal {
    RowTexts texts;
    bool noSignal = false;      ///< text 2 is "No Signal": the matrix-chip test ends
    bool repaintFormat = false; ///< a direct output's format list follows its timing
};
/// Both texts stay empty while the output's board type is unknown (never reported since the reset).
OutputSignal OutputSignalTexts(const OutputPortRecord &output, const RowWords &words);

/// The format list of an output (refill: a new list with the known format selected), and the list
/// entry that shows a format value (-1: none).
RowList OutputFormatList(const OutputPortRecord &output, const RowWords &words);
int OutputFormatEntry(const OutputPortRecord &output, int format);

RowList MirrorList(int mirrorMode, bool blank);
