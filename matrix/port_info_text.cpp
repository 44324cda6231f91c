#include "matrix/port_info_text.h"

namespace {

/// "Output 3" or "Output 3 (Stage)": the label, and the name when it differs from the label.
QString LabelAndName(const PortRecord &r, const PortLabelWords &words) {
    const QString label = DefaultPortLabel(words, r.isInput, r.portIndex);
    return r.name == label ? label : QStringLiteral("%1 (%2)").arg(label, r.name);
}

} // namespace

// The text is not cut: a port taken by many outputs with long names keeps every line.
QString FormatPortInfo(const PortRecords &records, int index, const PortLabelWords &words) {
    const PortRecord *port = records.at(index);
    if (!port)
        return QString();
    QString text = LabelAndName(*port, words);
    const QString lineEnd = QStringLiteral("\r\n");
    if (port->isInput) {
        text += QStringLiteral("\r\n--->\r\n");
        for (const PortRecord &r : records.all())
            if (!r.isInput && r.routedInput == port->portIndex)
                text += LabelAndName(r, words) + lineEnd;
        return text;
    }
    text += QStringLiteral("\r\n<---\r\n");
    if (const PortRecord *input = records.input(port->routedInput))
        text += LabelAndName(*input, words) + lineEnd;
    return text;
}
