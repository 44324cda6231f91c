#pragma once
// The address a user types into a dotted address field.
#include "platform/ip_address.h"

#include <QStringView>

/// The address typed; null when it names none.  Blanks around it are ignored.  The text is four
/// parts split by ".", each one to three decimal digits of 0 to 255, a leading zero changing
/// nothing: "192.168.001.010" is 192.168.1.10 (IpAddress::parse would read 010 as octal 8).
IpAddress ParseTypedAddress(QStringView text);
