/*
 * Computes what a Signal Settings row shows from one port record, without touching widgets or the
 * device. The board type picks the branch and often the board model picks the list within it; the
 * stored value is then turned into a list position, with -1 for nothing selected. The known and
 * valid flags are applied last in most lists, so a port that has not reported keeps its entries
 * but loses its selection. The output functions share the list choice in OutputFormatListOf, so
 * that a filled list and a later change of its selection agree on positions.
 */
#include "matrix/signal_row_painters.h"

namespace {

using namespace BoardType;

// The order must follow the type values from kDvi to kHdmi, because the type minus kDvi is used as
// the position in this list.
const QStringList kFiveTypes = {QStringLiteral("DVI"),
                                QStringLiteral("CVBS"),
                                QStringLiteral("YPbPr"),
                                QStringLiteral("VGA"),
                                QStringLiteral("HDMI")};
const QStringList kUhdTypes = {QStringLiteral("UHD-HDMI"),
                               QStringLiteral("UHD-DVI"),
                               QStringLiteral("UHD-HDMI-1.4"),
                               QStringLiteral("UHD-HDMI-2.2")};
const QStringList kConverterTypes = {
    QStringLiteral("AUTO"), QStringLiteral("PASS"), QStringLiteral("4:2:0"), QStringLiteral("1080P")};
const QString kDirect = QStringLiteral("HDMI-Direct");
const QString kHdmiText = QStringLiteral("HDMI");
// An input whose format holds this value gets no selection, whatever its formatCopy says.
constexpr int kNoFormat = 255;

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

/// A single fixed entry: disabled, selected.
RowList Single(const QString &entry) {
    return {{entry}, 0, false, false};
}

/// index when it names an entry of the list, else -1.
int Entry(const QStringList &list, int index) {
    return index >= 0 && index < list.size() ? index : -1;
}

/// The boards whose formats come from the 4K lists (fiber, HDBT and UHD).
bool HasUhdFormats(int type) {
    return type == kFiber || type == kHdbt || IsUhd(type);
}

FormatList InputUhdList(int model) {
    if (model == 7 || model == 8)
        return FormatList::L12;
    return model == 10 ? FormatList::L18 : FormatList::L16;
}

// Not the same table as OutputFormatUhdList: model 14 reads its signal from L18 but offers L15 as
// its output formats, so the two cannot be merged.
FormatList OutputSignalUhdList(int model) {
    if (model == 10 || model == 11)
        return FormatList::L12;
    if (model == 12 || model == 14)
        return FormatList::L18;
    return model == 15 ? FormatList::L21 : FormatList::L16;
}

FormatList OutputFormatUhdList(int model) {
    switch (model) {
    case 10:
    case 11:
        return FormatList::L12;
    case 12:
        return FormatList::L18;
    case 14:
        return FormatList::L15;
    case 15:
        return FormatList::L21;
    default:
        return FormatList::L16;
    }
}

/// The list of an output that is not direct.
FormatList OutputFormatListOf(int type, int model) {
    switch (type) {
    case kSdi:
        return FormatList::Sdi13;
    case kDvi:
    case kHdmi:
        // The same two models, 5 and 6, have their own DVI/HDMI and VGA lists. OutputFormatEntry
        // repeats the test for VGA, and both places must change together.
        return model == 5 || model == 6 ? FormatList::L11b : FormatList::L11;
    case kVga:
        return model == 5 || model == 6 ? FormatList::Vga6 : FormatList::Vga8;
    case kYPbPr:
        return model == 13 ? FormatList::YPbPr6 : FormatList::YPbPr2;
    case kCvbs:
        return FormatList::Cvbs2;
    default:
        return OutputFormatUhdList(model);
    }
}

} // namespace

// ---- input rows ---------------------------------------------------------------------------------

RowList InputInterfaceList(const InputPortRecord &input) {
    const int t = input.boardType;
    const int b = input.boardModel;
    RowList list;
    if (InRange(t, kFiber, kHdbt)) {
        // The type itself is the index, so the range test above is what keeps it within the three
        // names.
        list = Single(QStringList{QStringLiteral("Fiber"), QStringLiteral("SDI"), QStringLiteral("HDBT")}[t]);
    } else if (InRange(t, kDvi, kHdmi)) {
        // Models 0, 2 and 3 have one fixed connector. The others offer the first four types
        // without HDMI, so a kHdmi board gives position 4, which Entry turns into no selection.
        if (b == 0)
            list = Single(t == kHdmi ? kHdmiText : QStringLiteral("DVI"));
        else if (b == 2)
            list = Single(QStringLiteral("VGA"));
        else if (b == 3)
            list = Single(QStringLiteral("HDBT"));
        else
            list = {kFiveTypes.mid(0, 4), Entry(kFiveTypes.mid(0, 4), t - kDvi), true, false};
    } else if (IsDirect(t)) {
        list = Single(kDirect);
    } else if (IsUhd(t)) {
        list = Single(kUhdTypes[t - kUhdHdmi]);
        list.wide = true;
    }
    // Done after the branches, so the entries stay visible while the selection is withdrawn.
    if (!input.typeKnown)
        list.selection = -1;
    return list;
}

RowTexts InputSignalTexts(const InputPortRecord &input, const RowWords &words) {
    return {input.timing.isValid() ? input.timing.text() : words.noSignal,
            input.signalValid ? kHdmiText : QString()};
}

RowList InputFormatList(const InputPortRecord &input, bool formatListsEnabled) {
    const int t = input.boardType;
    RowList list;
    // The format field only decides whether something is selected; formatCopy decides which entry.
    // A format of 3 with a formatCopy of 2 selects entry 2.
    const auto copySelection = [&input](const QStringList &entries) {
        return input.format == kNoFormat || input.format < 0 ? -1 : Entry(entries, input.formatCopy);
    };
    if (IsDirect(t)) {
        list.entries = {input.timing.isValid() ? input.timing.text() : QString()};
        list.selection = 0;
    } else if (t == kSdi) {
        list.entries = FormatEntries(FormatList::Sdi29);
        list.selection = copySelection(list.entries);
    } else if (InRange(t, kDvi, kHdmi)) {
        list.entries = FormatEntries(FormatList::L7);
        list.selection = copySelection(list.entries);
    } else if (HasUhdFormats(t)) {
        // These boards select by format directly, not by formatCopy as the SDI and DVI to HDMI
        // types do.
        list.entries = FormatEntries(InputUhdList(input.boardModel));
        list.selection = Entry(list.entries, input.format);
    }
    // Without a signal no format is selected, not even the single timing entry of a direct board.
    if (!input.signalValid)
        list.selection = -1;
    list.enabled = formatListsEnabled;
    return list;
}

RowList InputEdidModeList(const InputPortRecord &input, bool blank, const RowWords &words) {
    RowList list{{words.edidAuto, words.edidExternal}, -1, false, false};
    // A blanked row keeps both words but has no selection and stays disabled.
    if (blank)
        return list;
    list.selection = Entry(list.entries, input.edidMode);
    const int t = input.boardType;
    // SDI, CVBS, YPbPr and VGA inputs still show their mode, but the user cannot change it.
    list.enabled = t == kFiber || t == kHdbt || t == kDvi || InRange(t, kHdmi, kHdmiDirect1080p);
    return list;
}

bool InputSelectBit(const std::array<std::uint8_t, 10> &mask, int input) {
    if (input < 0 || input >= int(mask.size()) * 8)
        return false;
    // Eight inputs share a byte, lowest bit first: input 13 is bit 5 of byte 1. The test above
    // keeps the index inside the ten bytes.
    return mask[std::size_t(input / 8)] & (1 << (input % 8));
}

// ---- output rows --------------------------------------------------------------------------------

RowList OutputInterfaceList(const OutputPortRecord &output) {
    const int t = output.boardType;
    const int b = output.boardModel;
    RowList list;
    if (InRange(t, kFiber, kHdbt)) {
        list = Single(QStringList{QStringLiteral("Fiber"), QStringLiteral("SDI"), QStringLiteral("HDBT")}[t]);
    } else if (t == kDvi || t == kHdmi) {
        // These models switch between two types only. OutputTypeValue uses the same three models
        // to turn entry 0 back into kDvi and entry 1 into kHdmi, so the two tests must stay equal.
        if (b == 0 || b == 5 || b == 9)
            list = {{QStringLiteral("DVI"), kHdmiText}, t == kDvi ? 0 : 1, true, false};
        else if (b == 1 || b == 6)
            list = {kFiveTypes, t - kDvi, true, false};
    } else if (t == kCvbs || t == kYPbPr) {
        // Model 13 shows its type among the five but does not let it be changed.
        list = {kFiveTypes, t - kDvi, b != 13, false};
    } else if (t == kVga) {
        // VGA stands at position 3 of kFiveTypes, the same place the type minus kDvi would give.
        if (b == 1 || b == 6)
            list = {kFiveTypes, 3, true, false};
        else if (b == 2)
            list = Single(QStringLiteral("VGA"));
    } else if (t == kHdmiDirect) {
        list = Single(kDirect);
    } else if (IsUhd(t)) {
        list = {kUhdTypes, t - kUhdHdmi, true, true};
    } else if (InRange(t, kHdmiDirectAuto, kHdmiDirect1080p)) {
        list = {kConverterTypes, t - kHdmiDirectAuto, true, true};
    }
    if (!output.typeKnown)
        list.selection = -1;
    return list;
}

bool OutputTypeNeedsTimingRead(const OutputPortRecord &output) {
    return InRange(output.boardType, kHdmiDirectAuto, kHdmiDirect1080p);
}

std::optional<RowList> OutputHdcpList(const OutputPortRecord &output) {
    if (!output.terminalKnown)
        return std::nullopt;
    if (output.boardType == kHdbt) {
        const QStringList entries = {
            QStringLiteral("%1-%2").arg(QStringLiteral("HDBT"), kHdmiText),
            QStringLiteral("%1-%2").arg(QStringLiteral("HDBT"), QStringLiteral("DVI"))};
        // An HDBT terminal type counts from 0, so it is already the position: 0 is HDBT-HDMI and 1
        // is HDBT-DVI.
        return RowList{entries, Entry(entries, output.terminalType), true, true};
    }
    if (output.boardType == kHdmiDirect) {
        const QStringList entries = {QStringLiteral("HDCP-OFF"), QStringLiteral("HDCP-ON")};
        // A direct output's terminal type counts from 1: 1 selects HDCP-OFF, 2 selects HDCP-ON,
        // and 0 becomes -1 and selects nothing.
        return RowList{entries, Entry(entries, output.terminalType - 1), true, true};
    }
    return std::nullopt;
}

OutputSignal OutputSignalTexts(const OutputPortRecord &output, const RowWords &words) {
    // The early return below leaves noSignal false, so an output that has not reported cannot end
    // the matrix-chip test.
    OutputSignal signal;
    // An output that has not reported its board since the last reset shows nothing: its record
    // holds start values, not a signal.
    if (!output.typeKnown)
        return signal;
    signal.texts.text1 = kHdmiText;
    const int t = output.boardType;
    // A signal format outside the list yields an empty text, which is later shown as no signal.
    const auto formatOf = [&output](FormatList list) {
        const QStringList &entries = FormatEntries(list);
        const int entry = Entry(entries, output.signalFormat);
        return entry < 0 ? QString() : entries[entry];
    };
    QString text;
    if (IsDirect(t)) {
        text = output.timing.isValid() ? output.timing.text() : QString();
        signal.repaintFormat = true;
    } else if (t == kSdi) {
        text = formatOf(FormatList::Sdi29);
    } else if (InRange(t, kDvi, kHdmi)) {
        text = formatOf(FormatList::L14);
    } else if (HasUhdFormats(t)) {
        text = formatOf(OutputSignalUhdList(output.boardModel));
    }
    // Emptiness stands for three cases at once: an invalid timing, a format outside its list, and
    // a board type that none of the branches handles.
    signal.noSignal = text.isEmpty();
    signal.texts.text2 = signal.noSignal ? words.noSignal : text;
    return signal;
}

int OutputFormatEntry(const OutputPortRecord &output, int format) {
    const int t = output.boardType;
    // A direct output's list holds just its timing, so the format value plays no part.
    if (IsDirect(t))
        return 0;
    if (t == kVga) {
        const bool six = output.boardModel == 5 || output.boardModel == 6;
        // The VGA lists leave out some format values, so positions and values drift apart. With
        // six entries, 0 to 3 keep their place, 5 becomes 4 and 8 becomes 5; with eight, 0 to 5
        // keep theirs, 7 becomes 6 and 10 becomes 7. The gaps, such as 4 or 6 respectively, have
        // no entry.
        const int mapped = six ? (format == 5   ? 4
                                  : format == 8 ? 5
                                  : format < 4  ? format
                                                : -1)
                               : (format == 7    ? 6
                                  : format == 10 ? 7
                                  : format < 6   ? format
                                                 : -1);
        // A negative format passes the less-than test unchanged, so it is brought to -1 here.
        return mapped < 0 ? -1 : mapped;
    }
    return Entry(FormatEntries(OutputFormatListOf(t, output.boardModel)), format);
}

RowList OutputFormatList(const OutputPortRecord &output, const RowWords &words) {
    RowList list;
    if (IsDirect(output.boardType)) {
        list = Single(output.timing.isValid() ? output.timing.text() : words.noSignal);
    } else {
        list.entries = FormatEntries(OutputFormatListOf(output.boardType, output.boardModel));
        list.selection = OutputFormatEntry(output, output.outputFormat);
    }
    // An unknown format clears the selection for direct outputs too, though their timing entry
    // remains.
    if (!output.formatKnown)
        list.selection = -1;
    return list;
}

RowList MirrorList(int mirrorMode, bool blank) {
    // The mirror list is for display: it is disabled whether or not it is blank.
    RowList list{{QStringLiteral("H"), QStringLiteral("V"), QStringLiteral("HV")}, -1, false, false};
    if (!blank)
        list.selection = Entry(list.entries, mirrorMode);
    return list;
}
