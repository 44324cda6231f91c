#pragma once
// Lets GoogleTest print QString values (and lists of them) as readable quoted text, with CR, LF
// and other control characters written as escapes, instead of as arrays of 2-byte objects.
#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"';
    for (const QChar c : text) {
        if (c == u'\r')
            *out << "\\r";
        else if (c == u'\n')
            *out << "\\n";
        else if (c.unicode() < 0x20)
            *out << "\\x" << std::hex << int(c.unicode()) << std::dec;
        else
            *out << QString(c).toStdString();
    }
    *out << '"';
}
