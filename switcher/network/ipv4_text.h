#pragma once
// Dotted IPv4 texts, read strictly: exactly four decimal numbers of 0 to 255 (one to three digits
// each, no leading zero) separated by dots, nothing before, between or after.  Any other text is
// refused, never turned into some address (as "255.255.255.255" or "0.0.0.0").  Any thread.
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

/// The address with its first octet in the most significant byte; none for any other text.
std::optional<std::uint32_t> ParseIpv4Text(QStringView text);

/// "a.b.c.d" of an address whose first octet is the most significant byte.
QString Ipv4Text(std::uint32_t address);
