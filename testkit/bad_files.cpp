/*
 * Puts awkward things where a program expects an ordinary file, so that tests can see how its
 * reading and writing cope. The case table pairs each kind with a name; replace clears the path,
 * has make build the chosen kind there and returns its fingerprint. Taking the fingerprint again
 * later and comparing the two shows whether the object was changed.
 */
#include "testkit/bad_files.h"

#include "platform/file_layer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace BadFiles {
namespace {

// The file is closed on return, so make can change its mode or reopen it at once. A failed open is
// not reported.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

const std::vector<Case> &cases() {
    static const std::vector<Case> all = {
        {Kind::Fifo, "named pipe", false, false},
        {Kind::ZeroLink, "link to /dev/zero", false, false},
        {Kind::Folder, "folder", false, false},
        {Kind::ReadOnly, "read-only file", true, false},
        {Kind::Unreadable, "unreadable file", false, true},
        {Kind::Oversized, "file over the bound", false, true},
        {Kind::LongLine, "ten-megabyte line", true, true},
        {Kind::AtTheBound, "file of exactly the bound", true, true},
        {Kind::SymlinkLoop, "loop of symbolic links", false, false},
    };
    return all;
}

// Counts the calling thread's processor time, so time spent blocked or asleep does not show. 2 s
// and 345678901 ns give 2345.
qint64 threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

// Turns "link to /dev/zero" into "link_to__dev_zero". The cast matters because isalnum is
// undefined for negative char values.
std::string identifier(const Case &c) {
    std::string name = c.name;
    for (char &ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

void make(Kind kind, const QString &path, const QByteArray &goodBytes) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::Fifo:
        ::mkfifo(name.constData(), 0644);
        break;
    case Kind::ZeroLink:
        QFile::link(QStringLiteral("/dev/zero"), path);
        break;
    case Kind::Folder:
        QDir().mkpath(path);
        break;
    case Kind::ReadOnly:
        // The content goes in before the mode changes, as a read-only file could not be opened for
        // writing.
        writeFile(path, goodBytes);
        ::chmod(name.constData(), 0444);
        break;
    case Kind::Unreadable:
        writeFile(path, goodBytes);
        ::chmod(name.constData(), 0200);
        break;
    case Kind::Oversized: {
        writeFile(path, goodBytes);
        QFile file(path);
        // ReadWrite keeps the good bytes at the start; WriteOnly alone would truncate the file.
        if (file.open(QIODevice::ReadWrite))
            file.resize(FileLayer::kMaxReadBytes + 1); // sparse: costs no disk
        break;
    }
    case Kind::LongLine:
        writeFile(path, goodBytes + "\r\nLong=" + QByteArray(10 * 1024 * 1024, 'x') + "\r\n");
        break;
    case Kind::AtTheBound: {
        const QByteArray start = goodBytes + "\r\nLong=";
        const QByteArray end = "\r\n";
        // The line fills what is left: 100 good bytes make start 107 and end 2, so the fill is the
        // bound less 109. goodBytes must be at least 9 bytes shorter than the bound.
        const qsizetype fill = qsizetype(FileLayer::kMaxReadBytes) - start.size() - end.size();
        writeFile(path, start + QByteArray(fill, 'x') + end);
        break;
    }
    case Kind::SymlinkLoop:
        // A link's target need not exist yet, so the two can be made in turn, each pointing at the
        // other.
        QFile::link(path + QStringLiteral(".loop"), path);
        QFile::link(path, path + QStringLiteral(".loop"));
        break;
    }
}

QByteArray replace(Kind kind, const QString &path, const QByteArray &goodBytes) {
    // Removes a link itself, not its target; otherwise writeFile would write through an old link,
    // and mkfifo and link would fail on the taken name.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    make(kind, path, goodBytes);
    return fingerprint(path);
}

QByteArray fingerprint(const QString &path) {
    struct stat st {};
    // lstat describes a link instead of following it, so the loop and the link to /dev/zero get
    // fingerprints too.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    // The mode includes the file type: a regular file with mode 0444 prints as 100444.
    QByteArray print = QByteArray::number(st.st_mode, 8);
    if (S_ISLNK(st.st_mode))
        return print + ' ' + QFile::encodeName(QFile::symLinkTarget(path));
    // Folders and pipes end here with their mode alone; reading a pipe would take data from it.
    if (!S_ISREG(st.st_mode))
        return print;
    // Read as root would: the unreadable case must be fingerprinted too.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    // AutoCloseHandle passes the descriptor to this object, which closes it when the function
    // returns.
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return print + " unreadable";
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    sha1.addData(&file);
    return print + ' ' + sha1.result().toHex();
}

} // namespace BadFiles
