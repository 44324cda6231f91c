#pragma once
// The status text of the port information window (FormatPortInfo): the port's label and name, then
// its routes: for an input every output that takes it, for an output the input it takes.  Pure.
#include "matrix/port_record.h"

#include <QString>

/// The text for the record at index (empty for an index outside the table).  Lines end in CR LF.
QString FormatPortInfo(const PortRecords &records, int index, const PortLabelWords &words);
