/*
 * Turns port records into button rectangles, colours, texts and icon ids. LayoutPortButtons writes
 * each rectangle into the record itself and returns the bounds of the two blocks, so positions are
 * current only after it has run. The look functions leave the record unchanged and judge by its
 * flags and the layout mode. A button's text comes from PortButtonText and is then shortened to
 * the button's width by FitPortButtonLines.
 */
#include "matrix/port_button_layout.h"

#include "switcher/device/port_tables.h"
#include "switcher/toolkit/gui_resources.h"

#include <algorithm>

int NextLayoutMode(int stored, bool allNamesDefault) {
    int mode = stored + 1;
    // Stored 4 gives 5 and wraps to 0; a negative result is brought back to 0 as well.
    if (mode >= LayoutMode::kCount || mode < 0)
        mode = LayoutMode::kCrosspoint;
    // Tests the new mode, not the stored one: with default names, stored 2 gives 3 and therefore
    // 0, so 4 is never reached from there.
    if ((mode == LayoutMode::kNames || mode == LayoutMode::kLabelsAndNames) && allNamesDefault)
        mode = LayoutMode::kCrosspoint;
    return mode;
}

ButtonGeometry FixedPortGrid(bool large, int, int) {
    return large ? kLargeButtons : kSmallButtons;
}

PortButtonBlocks LayoutPortButtons(PortRecords &records, bool large, int cxChar) {
    return LayoutPortButtons(
        records, FixedPortGrid(large, records.outputCount(), records.inputCount()), cxChar);
}

PortButtonBlocks LayoutPortButtons(PortRecords &records, const ButtonGeometry &g, int cxChar) {
    const int outputs = records.outputCount();
    const int inputs = records.inputCount();
    int perRow = g.perRow;
    // With 8 inputs and 4 outputs on a 16-button grid a row holds 8. The 1 keeps the divisions
    // below valid when there are no ports.
    if (outputs < perRow && inputs < perRow)
        perRow = std::max({outputs, inputs, 1});
    const int left = cxChar + 15 + 2;
    for (PortRecord &r : records.all()) {
        const int k = r.portIndex;
        // Large buttons with cxChar 8 and ten a row: port index 12 is column 2, row 1, so x = 2 *
        // 65 + 25 = 155 and y = 36 + 10 = 46.
        r.x = (k % perRow) * (g.width + g.horizontalGap) + left;
        r.y = (k / perRow) * (g.height + g.verticalGap) + 10;
        r.width = g.width;
        r.height = g.height;
    }
    // The outputs go below the inputs.
    const PortRecord *lastInput = records.input(inputs - 1);
    // Outputs were placed from y 10 like the inputs, so this shift leaves 20 pixels between the
    // blocks. With 20 large inputs the last ends at 46 + 33 = 79, the shift is 89 and the first
    // output row starts at 99.
    const int shift = lastInput ? lastInput->y + lastInput->height + 10 : 0;
    for (int k = 0; k < outputs; ++k)
        records.output(k)->y += shift;

    // The right edge of the last button of a full first row.
    const int right = (perRow - 1) * (g.width + g.horizontalGap) + left + g.width;
    // Both blocks get the full row's right edge, even where a side fills only part of one row. A
    // side without ports gives an all-zero block.
    const auto block = [right](const PortRecord *first, const PortRecord *last) {
        if (!first)
            return ButtonBlock{};
        return ButtonBlock{first->x, first->y, right, last->y + last->height};
    };
    return {block(records.output(0), records.output(outputs - 1)),
            block(records.input(0), records.input(inputs - 1))};
}

QColor PortButtonBackground(const PortRecord &r, int mode) {
    // The order is the priority: chosen or linked wins over hover, and hover over checked.
    if (r.chosen || r.linked)
        return QColor(128, 255, 0);
    if (r.hover || r.hoverLinked)
        return QColor(44, 189, 250);
    if (r.checked)
        return QColor(224, 224, 0);
    return mode == LayoutMode::kIcons ? kPageColour : QColor(Qt::white);
}

QColor PortButtonTextColour(const PortRecord &r, int mode) {
    if (r.hover)
        return QColor(255, 0, 0);
    return mode == LayoutMode::kIcons ? QColor(Qt::white) : QColor(Qt::black);
}

int PortKindIconId(const PortRecord &r) {
    const int type = r.isInput ? r.inputBoardType : r.outputBoardType;
    int withSignal = 0;
    switch (type) {
    case BoardType::kFiber:
        withSignal = 128;
        break;
    case BoardType::kSdi:
        withSignal = 134;
        break;
    case BoardType::kHdbt:
        withSignal = 130;
        break;
    case BoardType::kCvbs:
        withSignal = 140;
        break;
    case BoardType::kYPbPr:
        withSignal = 138;
        break;
    case BoardType::kVga:
        withSignal = 136;
        break;
    case BoardType::kHdmi:
    case BoardType::kHdmiDirect:
    case BoardType::kUhdHdmi:
    case BoardType::kUhdHdmi14:
    case BoardType::kUhdHdmi22:
    case BoardType::kHdmiDirectAuto:
    case BoardType::kHdmiDirectPass:
    case BoardType::kHdmiDirect420:
    case BoardType::kHdmiDirect1080p:
        withSignal = 132;
        break;
    default: // DVI, UHD-DVI and unknown kinds
        withSignal = 126;
        break;
    }
    // Each kind has a pair of ids, the second for no valid signal: HDMI is 132 with a signal and
    // 133 without.
    return r.signalValid ? withSignal : withSignal + 1;
}

QString PortButtonText(const PortRecord &r, int mode, const PortLabelWords &words) {
    return PortButtonText(r, mode, DefaultPortLabel(words, r.isInput, r.portIndex));
}

QString PortButtonText(const PortRecord &r, int mode, const QString &label) {
    switch (mode) {
    case LayoutMode::kIcons:
        return QString::number(r.portIndex + 1);
    case LayoutMode::kNames:
        return r.name;
    case LayoutMode::kLabelsAndNames:
        return r.name == label ? label : label + QStringLiteral("\r\n") + r.name;
    default:
        return label;
    }
}

QString FitPortButtonLines(const QString &text, const QFontMetrics &metrics, int width) {
    // On each side the button's edge and outline take two pixels (the chosen port's outline is two
    // pixels wide), and a pixel of background stands between the outline and the text.
    constexpr int kOutlineRoom = 2 * (2 + 1);
    // A large button 63 pixels wide leaves 57 for text.
    const int room = width - kOutlineRoom;
    // Split first so that label and name are shortened separately; the result is joined with LF
    // alone.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (QString &line : lines)
        if (metrics.horizontalAdvance(line) > room)
            line = metrics.elidedText(line, Qt::ElideRight, room);
    return lines.join(u'\n');
}
