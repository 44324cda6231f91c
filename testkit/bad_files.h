#pragma once
// The table of bad files every reader and writer of the programs must survive: a named pipe, a
// link to /dev/zero, a folder, a read-only file, an unreadable file, a file over the size bound,
// a ten-megabyte line, a file of exactly the size bound (read like any other) and a loop of
// symbolic links, each put where the program looks for a file.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace BadFiles {

enum class Kind {
    Fifo,
    ZeroLink,
    Folder,
    ReadOnly,
    Unreadable,
    Oversized,
    LongLine,
    AtTheBound,
    SymlinkLoop
};

struct Case {
    Kind kind;
    const char *name;
    bool readable; ///< the program takes the good file's values from it
    bool writable; ///< a save may replace it
};

/// The CPU time this thread has used so far, in milliseconds: what a read costs, whatever else
/// the machine runs meanwhile.
qint64 threadCpuMs();

/// The case's name, for test reports.
void PrintTo(const Case &c, std::ostream *out);

/// Every kind, once.
const std::vector<Case> &cases();

/// The case's name as a test name: letters, digits and "_".
std::string identifier(const Case &c);

/// Puts a bad file of the kind at path; goodBytes is what a regular file of the kind holds (the
/// long line, and the line that fills a file to the bound, is added after them).
void make(Kind kind, const QString &path, const QByteArray &goodBytes);

/// make() in place of what is at path now (goodBytes, usually what was there); the fingerprint
/// of what it put there.
QByteArray replace(Kind kind, const QString &path, const QByteArray &goodBytes);

/// The file's type and, for a regular file, the SHA-1 of its bytes: equal before and after
/// means the program left the entry alone.  Never blocks, never reads a device.
QByteArray fingerprint(const QString &path);

} // namespace BadFiles
