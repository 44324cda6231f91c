// Reading settings files of the sizes the programs meet (1 KiB, 64 KiB, 1 MiB of key=value lines,
// a tenth of them Cyrillic): the programs' key=value reader (the file layer reads the file a piece
// at a time, the line parser decodes each piece and hands over each key and value) against what a
// plain Qt program does with such a file: QFile's readAll, QString::fromUtf8 of the whole, split
// into lines, each line split at its first '=' into a key (trimmed, lower-cased, as the reader hands
// it over) and a value (trimmed), both handed over.  Each timed read runs from the file's open to
// the last key and value handed over.  The two reads alternate, so that a change of the machine's
// load falls on both; each round sums enough reads of each to take a few milliseconds, and its
// ratio is the reader's sum over the reference's.  The ratio should stay under 3.
#include "bench/bench_support.h"

#include "common/key_value_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 15;
constexpr qsizetype kBytesPerRound = 4 * 1024 * 1024; // of each read, summed over a round
constexpr double kTarget = 3.0;

volatile qsizetype g_sink = 0; // keeps the reads from being left out

/// A settings file of about size bytes: the stamp line, then numbered key=value lines.
QByteArray settingsOf(qsizetype size) {
    QByteArray bytes = "\xEF\xBB\xBF;stamp\r\n\r\n";
    for (int i = 0; bytes.size() < size; ++i) {
        bytes += "Key" + QByteArray::number(i) + '=';
        bytes += i % 10 == 0 ? QByteArray("Выход на экран ") + QByteArray::number(i)
                             : "Output " + QByteArray::number(i) + " title, 1920x1080@60";
        bytes += "\r\n";
    }
    return bytes;
}

/// The reader; the number of values handed over, negative when the read failed.
qint64 readerNs(const QString &path, int &values) {
    QElapsedTimer clock;
    clock.start();
    values = 0;
    const bool read = KeyValueFile::ForEachKeyValueInFile(
        path, [&values](const QString &, const QString &value) { values += value.isEmpty() ? 0 : 1; });
    const qint64 ns = clock.nsecsElapsed();
    return read ? ns : -1;
}

/// The reference, a plain Qt program's read: QFile reads the file whole, Qt decodes it whole, the
/// text is split into lines and each line at its first '=' (lines without one, empty keys and ";"
/// comments left out); the number of values handed over, as readerNs counts them.
qint64 referenceNs(const QString &path, int &values) {
    QElapsedTimer clock;
    clock.start();
    values = 0;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QString text = QString::fromUtf8(file.readAll());
        const auto handOver = [&values](const QString &, const QString &value) {
            values += value.isEmpty() ? 0 : 1;
        };
        for (const QString &line : text.split(u'\n')) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals < 0)
                continue;
            const QString key = line.left(equals).trimmed().toLower();
            if (key.isEmpty() || key.startsWith(u';'))
                continue;
            handOver(key, line.mid(equals + 1).trimmed());
        }
    }
    const qint64 ns = clock.nsecsElapsed();
    g_sink = values;
    return values > 0 ? ns : -1;
}

/// The rounds of one file size; false when a read failed.
bool benchSize(const QTemporaryDir &folder, qsizetype size, const char *label) {
    const QString path = folder.filePath(QStringLiteral("Veltaro_Multi_%1.ini").arg(size));
    const QByteArray bytes = settingsOf(size);
    const int lines = int(bytes.count('\n')) - 2;
    if (!Bench::writeSettings(path, bytes)) {
        std::printf("file reader: cannot write the settings file\n");
        return false;
    }
    const int reads = int(std::max<qsizetype>(5, kBytesPerRound / bytes.size()));
    int values = 0;
    int referenceValues = 0;
    readerNs(path, values); // the first reads fill the page cache
    referenceNs(path, referenceValues);
    std::vector<double> ratios;
    std::vector<double> readerUs;
    for (int round = 0; round < kRounds; ++round) {
        qint64 reader = 0;
        qint64 reference = 0;
        bool ok = true;
        for (int i = 0; i < reads; ++i) {
            const qint64 r = readerNs(path, values);
            const qint64 b = referenceNs(path, referenceValues);
            ok = ok && r > 0 && b > 0 && values == lines && referenceValues == lines;
            reader += r;
            reference += b;
        }
        if (!ok) {
            std::printf("file reader: %s: a read failed or lost a line\n", label);
            return false;
        }
        readerUs.push_back(double(reader) / 1e3 / reads);
        ratios.push_back(double(reader) / double(reference));
    }
    std::printf("file reader: %s (%d lines): reader median %.1f us a read\n",
                label,
                lines,
                Bench::statsOf(readerUs).median);
    Bench::printRatio(
        std::string("file reader / plain Qt read (") + label + ")", Bench::statsOf(ratios), kTarget);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    std::printf(
        "file reader: settings files of 1 KiB, 64 KiB and 1 MiB of key=value lines, read by the programs' "
        "key=value reader (the file layer's read in pieces, the line parser decoding each piece and handing "
        "over each key and value), timed from the open to the last value handed over; reference: a plain Qt "
        "read of the same file (QFile::readAll, QString::fromUtf8, split into lines and at the first '=', "
        "key "
        "and value trimmed, the key lower-cased, both handed over); %d rounds, alternating\n",
        kRounds);
    const struct {
        qsizetype size;
        const char *label;
    } sizes[] = {{1024, "1 KiB"}, {64 * 1024, "64 KiB"}, {1024 * 1024, "1 MiB"}};
    for (const auto &s : sizes) {
        if (!benchSize(folder, s.size, s.label))
            return 1;
    }
    return 0;
}
