/*
 * Builds the table of port records and translates between a port's side and number and its place
 * in the table. Create fixes the layout, outputs before inputs, and the lookups go through indexOf
 * and at, so a port that does not exist ends as -1, null or an empty name.
 */
#include "matrix/port_record.h"

#include "switcher/files/names_table.h"

#include <algorithm>

QString DefaultPortLabel(const PortLabelWords &words, bool isInput, int n) {
    return QStringLiteral("%1 %2").arg(isInput ? words.input : words.output).arg(n + 1);
}

// Replaces the whole table, so pointers and references to earlier records become invalid. With 4
// outputs and 3 inputs, record 5 is the input with portIndex 1.
void PortRecords::Create(int outputs, int inputs, const InitialName &initialName) {
    m_outputs = std::max(0, outputs);
    m_inputs = std::max(0, inputs);
    m_records.assign(std::size_t(m_outputs + m_inputs), PortRecord{});
    for (int i = 0; i < size(); ++i) {
        PortRecord &r = m_records[std::size_t(i)];
        const bool isInput = i >= m_outputs;
        r.isInput = isInput ? 1 : 0;
        r.portIndex = isInput ? i - m_outputs : i;
        r.inputBoardType = isInput ? 10 : 9;
        r.name = initialName ? initialName(isInput, r.portIndex) : QString();
    }
}

void PortRecords::clear() {
    Create(0, 0, {});
}

// Checks n against its own side's count; otherwise output 4 of 4 would land on the first input.
int PortRecords::indexOf(bool isInput, int n) const {
    if (n < 0 || n >= (isInput ? m_inputs : m_outputs))
        return -1;
    return isInput ? m_outputs + n : n;
}

PortRecord *PortRecords::at(int index) {
    return index >= 0 && index < size() ? &m_records[std::size_t(index)] : nullptr;
}

const PortRecord *PortRecords::at(int index) const {
    return index >= 0 && index < size() ? &m_records[std::size_t(index)] : nullptr;
}

QString PortRecords::GetPortName(int side, int n) const {
    const PortRecord *r = at(indexOf(side == 1, n));
    return r ? r->name : QString();
}

QString PortRecords::GetPortDisplayName(int n, bool isInput, bool force) const {
    const PortRecord *r = at(indexOf(isInput, n));
    if (!r)
        return QString();
    const QString fixed = isInput ? NamesTable::FormatPortLetterName(n) : NamesTable::FormatPortNumberName(n);
    return !force && r->name == fixed ? QStringLiteral("-") : r->name;
}

// Uses DefaultPortLabel itself, not a panel style's caption; true for an empty table.
bool PortRecords::AllPortNamesDefault(const PortLabelWords &words) const {
    return std::all_of(m_records.begin(), m_records.end(), [&words](const PortRecord &r) {
        return r.name == DefaultPortLabel(words, r.isInput, r.portIndex);
    });
}
