/*
 * Runs the port selection as a small state machine over marks kept in the shared port records. The
 * first click chooses a port and sets the mode, clicks on the other side toggle picks, and
 * SelectPortButton turns chosen and checked marks into route bytes. Hover marks run beside this
 * and do not change the mode. Mark changes are passed to the repaint callback by record index.
 */
#include "matrix/port_selection.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Leaves out hover, which follows the mouse and must outlive the start of a new selection.
bool HasSelectionMark(const PortRecord &r) {
    return r.chosen || r.checked || r.hoverLinked || r.linked;
}

// Keeps the low 8 bits of each value, so port numbers above 255 must be refused beforehand by
// RouteFits.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values)
        bytes.append(char(v));
    return bytes;
}

} // namespace

void PortSelection::UpdatePortButtonStates(int index) {
    PortRecord *r = m_records.at(index);
    if (!r)
        return;
    // A click on the side chosen first starts over from that port, even when it is the chosen port
    // itself. Only a click on the other side toggles a pick.
    const bool clickedChosenSide = r->isInput ? m_mode == InputChosen : m_mode == OutputChosen;
    if (m_mode == None || clickedChosenSide) {
        startSelection(index);
        return;
    }
    if (m_mode == OutputChosen) {
        // One input per output: picking an input drops the one picked before.
        for (PortRecord &other : m_records.all())
            if (other.isInput && &other != r)
                set(other, &PortRecord::checked, 0);
    }
    set(*r, &PortRecord::checked, r->checked ? 0 : 1);
}

void PortSelection::startSelection(int index) {
    PortRecord &clicked = *m_records.at(index);
    // Old marks go before the new links are set, or this loop would wipe them again.
    for (PortRecord &other : m_records.all()) {
        if (&other == &clicked || !HasSelectionMark(other))
            continue;
        other.chosen = other.checked = other.hoverLinked = other.linked = 0;
        repaint(other);
    }
    markLinked(clicked, &PortRecord::linked);
    clicked.chosen = 1;
    clicked.checked = 1;
    m_mode = clicked.isInput ? InputChosen : OutputChosen;
    repaint(clicked);
}

// Marks the ports connected to from: the input an output takes (when it is a valid input), or every
// output that takes an input.
void PortSelection::markLinked(const PortRecord &from, std::uint8_t PortRecord::*mark) {
    // A routedInput of -1 or beyond the inputs finds no record, so an unrouted output marks
    // nothing.
    if (!from.isInput) {
        if (PortRecord *input = m_records.input(from.routedInput))
            set(*input, mark, 1);
        return;
    }
    for (PortRecord &r : m_records.all())
        if (!r.isInput && r.routedInput == from.portIndex)
            set(r, mark, 1);
}

void PortSelection::HoverPortButton(int index) {
    PortRecord *hovered = m_records.at(index);
    if (!hovered)
        return;
    for (PortRecord &other : m_records.all())
        if (&other != hovered)
            set(other, &PortRecord::hoverLinked, 0);
    markLinked(*hovered, &PortRecord::hoverLinked);
    hovered->hover = 1;
    hovered->hoverLinked = 1;
    repaint(*hovered);
}

// Hover must be cleared first, because ClearPortButtonMarks passes over hovered records and would
// leave this one's hoverLinked set.
void PortSelection::LeavePortButton(int index) {
    if (PortRecord *r = m_records.at(index))
        set(*r, &PortRecord::hover, 0);
    ClearPortButtonMarks();
}

void PortSelection::ClearPortButtonMarks() {
    for (PortRecord &r : m_records.all())
        if (!r.hover)
            set(r, &PortRecord::hoverLinked, 0);
}

void PortSelection::ResetPortButtonStates() {
    for (PortRecord &r : m_records.all()) {
        if (!HasSelectionMark(r) && !r.hover)
            continue;
        r.chosen = r.checked = r.linked = r.hover = r.hoverLinked = 0;
        repaint(r);
    }
    m_mode = None;
}

std::optional<int> PortSelection::RefreshPortSelection() {
    const int index = chosenIndex();
    if (index < 0)
        return std::nullopt;
    // The mode is either None or the side of the chosen port, so this call always restarts the
    // selection. Ports picked on the other side lose their checked marks.
    UpdatePortButtonStates(index);
    return index;
}

std::optional<QByteArray> PortSelection::SelectPortButton() {
    // The mode ends here, before any early return. The chosen mark stays, which lets
    // RefreshPortSelection take the selection up again after a send.
    const Mode mode = std::exchange(m_mode, None);
    std::vector<PortRecord> &all = m_records.all();
    // The side has to match as well as the mark, because the chosen port is itself checked.
    const auto first = [&all](bool isInput, std::uint8_t PortRecord::*mark) -> PortRecord * {
        for (PortRecord &r : all)
            if (bool(r.isInput) == isInput && r.*mark)
                return &r;
        return nullptr;
    };
    if (mode == OutputChosen) {
        PortRecord *output = first(false, &PortRecord::chosen);
        PortRecord *input = first(true, &PortRecord::checked);
        if (!output || !input)
            return std::nullopt;
        set(*input, &PortRecord::checked, 0);
        return Bytes({kOneToOne, input->portIndex, output->portIndex});
    }
    if (mode == InputChosen) {
        PortRecord *input = first(true, &PortRecord::chosen);
        if (!input)
            return std::nullopt;
        QByteArray mask;
        for (PortRecord &r : all) {
            if (r.isInput || !r.checked)
                continue;
            // One bit per output, highest bit first, the mask growing only as far as the highest
            // picked output. Outputs with portIndex 0 and 9 give the bytes 0x80 0x40.
            const int byte = r.portIndex / 8;
            if (mask.size() <= byte)
                mask.resize(byte + 1, '\0');
            mask[byte] = char(std::uint8_t(mask[byte]) | (0x80 >> (r.portIndex % 8)));
            set(r, &PortRecord::checked, 0);
        }
        if (mask.isEmpty())
            return std::nullopt;
        return Bytes({kOneToMask, input->portIndex}) + mask;
    }
    return std::nullopt;
}

bool PortSelection::RouteFits(int maxBytes) const {
    const auto fitsByte = [](const PortRecord &r) { return r.portIndex <= 0xFF; };
    int highestOutput = -1;
    for (const PortRecord &r : m_records.all()) {
        if (m_mode == None || !(r.chosen || r.checked))
            continue;
        if (r.chosen && !fitsByte(r))
            return false;
        // Picked outputs need no such test, since they travel as mask bits and not as a byte each.
        if (m_mode == OutputChosen && r.checked && r.isInput && !fitsByte(r))
            return false;
        if (m_mode == InputChosen && r.checked && !r.isInput)
            highestOutput = std::max(highestOutput, int(r.portIndex));
    }
    // The 3 stands for the form byte, the input byte and the first mask byte. A highest output of
    // 9 gives 9 / 8 + 3 = 4 bytes; a limit of 253 allows a portIndex up to 2007.
    return highestOutput < 0 || highestOutput / 8 + 3 <= maxBytes;
}

int PortSelection::chosenIndex() const {
    const std::vector<PortRecord> &all = m_records.all();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].chosen)
            return int(i);
    return -1;
}

// Repaints only on a real change, so loops over the whole table do not redraw untouched buttons.
void PortSelection::set(PortRecord &r, std::uint8_t PortRecord::*mark, std::uint8_t value) {
    if (r.*mark == value)
        return;
    r.*mark = value;
    repaint(r);
}

void PortSelection::repaint(const PortRecord &r) {
    if (m_repaint)
        m_repaint(indexOfRecord(r));
}

// Works by pointer distance, so r must be an element of the table itself and not a copy.
int PortSelection::indexOfRecord(const PortRecord &r) const {
    return int(&r - m_records.all().data());
}
