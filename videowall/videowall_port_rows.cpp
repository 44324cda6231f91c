/*
 * Turns stored port records into what the rows of a settings page display: word lists with a
 * selection and an enabled state, plus short texts. Apart from format lists built once and then
 * shared, nothing is remembered between calls, so the same record and context give the same row.
 * Where rows differ by hardware, the board type picks the branch: types 0 to 2 and 8 are fixed, 3
 * to 7 are ordinary and 9 to 12 are 4K. A selection of -1 means that nothing is chosen, which is
 * how unreported types and missing input signals appear.
 */
#include "videowall/videowall_port_rows.h"

#include "switcher/device/signal_formats.h"

namespace VideoWallProgram {

namespace {

constexpr int kUhdSlots = 16;

QStringList Words(std::initializer_list<const char *> words) {
    QStringList list;
    for (const char *w : words)
        list << QString::fromLatin1(w);
    return list;
}

// Slot 5 is reworded on a copy, so the O16 list, taken from the same L16 entries, keeps its own
// wording. The source list must have at least six entries, or list[5] is out of bounds.
QStringList MakeI16() {
    QStringList list = FormatEntries(FormatList::L16);
    list[5] = QStringLiteral("4K");
    return list;
}

QString SignalOrEmpty(const SignalInfo &signal, const QString &none) {
    return signal.isValid() ? signal.text() : none;
}

/// The one-entry, disabled type list of a board whose type cannot be changed (0, 1, 2 and 8).
std::optional<RowList> FixedTypeList(int type) {
    static const char *const names[] = {"Fiber", "SDI", "HDBST"};
    // The board number itself is the index into names, so type 2 gives "HDBST"; the range test
    // keeps the lookup inside the array.
    if (type >= BoardType::kFiber && type <= BoardType::kHdbt)
        return RowList{{QString::fromLatin1(names[type])}, 0, false, false};
    if (type == BoardType::kHdmiDirect)
        return RowList{{QStringLiteral("HDMI-Direct")}, 0, false, false};
    return std::nullopt;
}

// Output format indexes are stored without a range check, so the bounds are tested here: -1, or an
// index equal to the list size, gives the fallback text.
QString EntryOr(const QStringList &list, int index, const QString &none) {
    return index >= 0 && index < list.size() ? list[index] : none;
}

} // namespace

const QStringList &PortFormatEntries(PortFormatList list) {
    // The lists are built together on the first call and live until the program ends, which is
    // what lets callers hold the returned reference.
    static const QStringList l7 = FormatEntries(FormatList::L7);
    static const QStringList l8 = FormatEntries(FormatList::L8);
    static const QStringList sdi = FormatEntries(FormatList::Sdi3);
    static const QStringList cvbs = FormatEntries(FormatList::Cvbs2);
    static const QStringList ypbpr = FormatEntries(FormatList::YPbPr2);
    static const QStringList u14 = FormatEntries(FormatList::U14);
    static const QStringList i16 = MakeI16();
    static const QStringList o16 = FormatEntries(FormatList::L16);
    switch (list) {
    case PortFormatList::L7:
        return l7;
    case PortFormatList::L8:
        return l8;
    case PortFormatList::Sdi:
        return sdi;
    case PortFormatList::Cvbs:
        return cvbs;
    case PortFormatList::YPbPr:
        return ypbpr;
    case PortFormatList::U14:
        return u14;
    case PortFormatList::I16:
        return i16;
    case PortFormatList::O16:
        return o16;
    }
    // A value outside the enumeration matches no case and gets the L7 list, so a valid reference
    // is returned even then.
    return l7;
}

const QStringList &UhdFormatEntries(bool uhdFormatList, bool isInput) {
    // One list serves both sides here, so isInput matters only when the units do not report the 4K
    // list.
    if (uhdFormatList)
        return PortFormatEntries(PortFormatList::U14);
    return PortFormatEntries(isInput ? PortFormatList::I16 : PortFormatList::O16);
}

QStringList DefaultRowTypes() {
    return Words({"DVI", "CVBS", "YPbPr", "VGA", "HDMI"});
}

QStringList AllOutputsTypes(bool isInput) {
    if (isInput)
        return Words({"DVI", "CVBS", "YPbPr", "VGA"});
    return Words({"DVI",
                  "CVBS",
                  "YPbPr",
                  "VGA",
                  "HDMI",
                  "HDMI-BYPASS-HDCP-ON",
                  "HDMI-BYPASS-HDCP-OFF",
                  "HDBST-HDMI",
                  "HDBST-DVI",
                  "UHD-HDMI",
                  "UHD-DVI",
                  "UHD-HDMI-1.4",
                  "UHD-HDMI-2.2"});
}

// ---- input rows ------------------------------------------------------------------------------

RowList InputAudioList(const InputPortRecord &input, bool refill) {
    RowList list{Words({"Auto", "L/R"}), -1, false, false};
    if (!refill) {
        list.selection = input.audioSelect;
        list.enabled = BoardType::IsUhd(input.boardType);
    }
    return list;
}

QString InputHdmiLabel(const InputPortRecord &input) {
    return input.signalValid ? QStringLiteral("HDMI") : QString();
}

QString InputSignalText(const InputPortRecord &input, const RowContext &context) {
    return SignalOrEmpty(input.signal, context.noSignal);
}

RowList InputFormatList(const InputPortRecord &input, const RowContext &context) {
    RowList list;
    const int type = input.boardType;
    // These boards offer no choice of format. Their single entry is the timing itself, left blank
    // rather than worded "No Signal" when the timing is not valid.
    if (type == BoardType::kFiber || type == BoardType::kHdmiDirect) {
        list.entries = {SignalOrEmpty(input.signal, QString())};
        list.selection = 0;
    } else if (BoardType::IsUhd(type)) {
        list.entries = UhdFormatEntries(context.uhdFormatList, true);
        // Slots 0 to 15 are accepted as they are; 16 or -1 leaves the row without a selection.
        list.selection = input.formatIndex >= 0 && input.formatIndex < kUhdSlots ? input.formatIndex : -1;
    } else {
        list.entries = PortFormatEntries(PortFormatList::L7);
        // The index tells whether there is a format, but the code is the position in the L7 list.
        // Code 5 is stored with index 7, and entry 5 is the one to select.
        const bool none = input.formatIndex == kNoFormatCode || input.formatIndex < 0;
        list.selection = none ? -1 : input.formatCode;
    }
    // This comes after the branches so that it overrides whichever selection they made, including
    // the 0 of the fixed boards.
    if (!input.signalValid)
        list.selection = -1;
    list.enabled = context.inputFormatEdit;
    return list;
}

std::optional<RowList> InputTypeList(const InputPortRecord &input) {
    const int type = input.boardType;
    RowList list;
    if (std::optional<RowList> fixed = FixedTypeList(type)) {
        list = *fixed;
    } else if (type >= BoardType::kDvi && type <= BoardType::kHdmi) {
        list.entries = Words({"DVI", "CVBS", "YPbPr", "VGA"});
        // Types 3 to 6 become entries 0 to 3, so VGA is 6 - 3 = 3. HDMI, type 7, would give 4,
        // past the end of the four words, and is therefore left unselected.
        list.selection = type == BoardType::kHdmi ? -1 : type - BoardType::kDvi;
    } else if (BoardType::IsUhd(type)) {
        list.entries = Words({"DVI", "HDMI"});
        list.selection = type == BoardType::kUhdHdmi ? 1 : 0;
        list.enabled = false;
        list.wide = true;
    } else {
        return std::nullopt;
    }
    // A fresh record already holds a default board type. Without this last step that default would
    // look like a reported one.
    if (!input.boardTypeKnown)
        list.selection = -1;
    return list;
}

QString InputSourceName(int boardType) {
    static const char *const names[] = {
        "Fiber", "SDI", "HDBST", "DVI", "CVBS", "YPbPr", "VGA", "HDMI", "HDMI-Direct"};
    // Types 0 to 8 index the array directly; 4K types are named below, and any other number gives
    // an empty name.
    if (boardType >= 0 && boardType < int(std::size(names)))
        return QString::fromLatin1(names[boardType]);
    if (BoardType::IsUhd(boardType))
        return boardType == BoardType::kUhdHdmi ? QStringLiteral("HDMI") : QStringLiteral("DVI");
    return QString();
}

// ---- output rows -----------------------------------------------------------------------------

QString OutputHdmiLabel(const OutputPortRecord &output) {
    return output.boardTypeKnown ? QStringLiteral("HDMI") : QString();
}

QString OutputSignalText(const OutputPortRecord &output, const RowContext &context) {
    const int type = output.boardType;
    if (type == BoardType::kFiber || type == BoardType::kHdmiDirect)
        return SignalOrEmpty(output.signal, context.noSignal);
    if (BoardType::IsUhd(type))
        return EntryOr(UhdFormatEntries(context.uhdFormatList, true), output.formatIndex, context.noSignal);
    // An ordinary board needs two steps, from index to code and from code to L7 entry: index 7
    // gives code 5 and so entry 5. A fresh record has index 0, whose code is 255, and reads as no
    // signal.
    const int code = FormatCodeOf(output.formatIndex);
    return code == kNoFormatCode ? context.noSignal
                                 : EntryOr(PortFormatEntries(PortFormatList::L7), code, context.noSignal);
}

namespace {

/// The format entries of an output board; empty for boards without a list (13 to 16).
QStringList OutputFormats(int type, bool uhdFormatList) {
    const std::optional<FormatList> list = ControllerOutputFormatList(type, uhdFormatList);
    return list ? FormatEntries(*list) : QStringList();
}

} // namespace

RowList OutputFormatList(const OutputPortRecord &output, bool refill, const RowContext &context) {
    RowList list;
    const int type = output.boardType;
    if (type == BoardType::kFiber || type == BoardType::kHdmiDirect) {
        list.entries = {SignalOrEmpty(output.signal, context.noSignal)};
        list.enabled = false;
        // SetPortSignalInfo sets formatKnown for these boards, so the entry is selected once a
        // timing report has arrived, even if the entry then reads "No Signal".
        list.selection = output.formatKnown ? 0 : -1;
        return list;
    }
    list.entries = OutputFormats(type, context.uhdFormatList);
    list.enabled = !list.entries.isEmpty();
    // Outside a refill the stored outputFormat is selected whether or not it was reported; a
    // refill selects it only when formatKnown is set.
    list.selection = !refill || output.formatKnown ? output.outputFormat : -1;
    return list;
}

std::optional<RowList> OutputTypeList(const OutputPortRecord &output) {
    const int type = output.boardType;
    RowList list;
    if (std::optional<RowList> fixed = FixedTypeList(type)) {
        list = *fixed;
    } else if (type >= BoardType::kDvi && type <= BoardType::kHdmi) {
        list.entries = DefaultRowTypes();
        list.selection = type - BoardType::kDvi;
    } else if (BoardType::IsUhd(type)) {
        list.entries = Words({"UHD-HDMI", "UHD-DVI", "UHD-HDMI-1.4", "UHD-HDMI-2.2"});
        // Types 9 to 12 become entries 0 to 3, so type 11 selects "UHD-HDMI-1.4". The order of the
        // words must follow the order of the board types.
        list.selection = type - BoardType::kUhdHdmi;
        list.wide = true;
    } else {
        return std::nullopt;
    }
    if (!output.boardTypeKnown)
        list.selection = -1;
    return list;
}

std::optional<RowList> OutputHdcpList(const OutputPortRecord &output) {
    if (!output.terminalKnown)
        return std::nullopt;
    // The two kinds of board count their terminal types differently: HDBST values 0 and 1 are list
    // positions already, while HDMI-Direct values 1 and 2 need 1 subtracted.
    if (output.boardType == BoardType::kHdbt) {
        const QString hdbst = QStringLiteral("HDBST");
        return RowList{{QStringLiteral("%1-%2").arg(hdbst, QStringLiteral("HDMI")),
                        QStringLiteral("%1-%2").arg(hdbst, QStringLiteral("DVI"))},
                       output.terminalType,
                       true,
                       true};
    }
    if (output.boardType == BoardType::kHdmiDirect)
        return RowList{Words({"HDCP-OFF", "HDCP-ON"}), output.terminalType - 1, true, true};
    return std::nullopt;
}

QStringList AllOutputsFormats(const PortTables &tables, bool isInput, bool uhdFormatList) {
    // A single 4K board is enough to switch the whole side to the 4K list.
    if (tables.AnyUhd(isInput))
        return UhdFormatEntries(uhdFormatList, isInput);
    return PortFormatEntries(isInput ? PortFormatList::L7 : PortFormatList::L8);
}

} // namespace VideoWallProgram
