#pragma once
// A scripted list of frames for the fake switcher: which frames it sends back for a command,
// written as text a person can edit.  One line per command:
//
//   95: 95 000808          the size request is answered with 0x95 [00 08 08]
//   9A: FF 00 9A 01        ... with the error answer 0xFF [00 9A 01]
//   46:                    ... with nothing
//   12: 11 0001 | 11 0203  two frames, in this order
//   # a comment
//
// Commands and data are hexadecimal; blanks inside the data are ignored.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace FakeScript {

using Answers = std::map<std::uint8_t, QList<QByteArray>>;

/// The frames of each command the script names; none, with the line at fault in error, for a
/// text that is not such a script.
std::optional<Answers> parse(const QString &text, QString &error);

} // namespace FakeScript
