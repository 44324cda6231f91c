// Reading a settings file that holds one ten-megabyte line: the programs' key=value reader (the
// file layer reads the file a piece at a time, the line parser decodes each piece as it comes)
// against a bare QFile::readAll of the same bytes.  Each timed read runs from the file's open to the last key and value handed over and
// the reader's buffers given back (for the reference: to readAll's bytes given back).  The two reads alternate, so that a change of the machine's
// load falls on both; each round sums a few reads of each, and its ratio is the reader's sum over
// readAll's.  The ratio should stay under 3.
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

constexpr qsizetype kLineBytes = 10 * 1024 * 1024;
constexpr int kRounds = 15;
constexpr int kReadsPerRound = 5;
constexpr double kTarget = 3.0;

volatile qsizetype g_sink = 0; // keeps the reads from being left out

/// The reader: the file layer reads the file in pieces, the parser hands over each key and value.
/// Negative when the long line did not come back whole.
qint64 readerNs(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype longest = 0;
    KeyValueFile::ForEachKeyValueInFile(path, [&longest](const QString&, const QString& value) {
        longest = std::max(longest, value.size());
    });
    const qint64 ns = clock.nsecsElapsed();
    g_sink = longest;
    return longest == kLineBytes ? ns : -1;
}

/// The reference: QFile opens the file and reads it whole.
qint64 readAllNs(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    qsizetype size = 0;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        size = file.readAll().size();
    }
    const qint64 ns = clock.nsecsElapsed();
    g_sink = size;
    return size > kLineBytes ? ns : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Veltaro_Multi.ini"));
    if (!Bench::writeSettings(path, "\xEF\xBB\xBF;stamp\r\n\r\nTitle=" + QByteArray(kLineBytes, 'x') + "\r\nComPort=3\r\n")) {
        std::printf("file reader: cannot write the settings file\n");
        return 1;
    }
    std::printf("file reader: a settings file of one 10 MiB line (\"Title=\" and 10 MiB of 'x'), read by the "
                "programs' key=value reader (the file layer's read in pieces, the line parser decoding each "
                "piece and handing over each key and value), timed from the open to the last value handed over and the buffers given back; reference: "
                "QFile::open and readAll of the same file, timed from the open to its bytes given back; "
                "%d rounds of %d reads of each, alternating\n",
                kRounds, kReadsPerRound);
    readerNs(path); // the first reads fill the page cache
    readAllNs(path);
    std::vector<double> ratios;
    std::vector<double> readerMs;
    std::vector<double> readAllMs;
    for (int round = 0; round < kRounds; ++round) {
        qint64 reader = 0;
        qint64 reference = 0;
        bool ok = true;
        for (int i = 0; i < kReadsPerRound; ++i) {
            const qint64 r = readerNs(path);
            const qint64 b = readAllNs(path);
            ok = ok && r > 0 && b > 0;
            reader += r;
            reference += b;
        }
        if (!ok) {
            std::printf("file reader: round %d: a read failed or the long line did not come back whole\n", round);
            return 1;
        }
        readerMs.push_back(double(reader) / 1e6 / kReadsPerRound);
        readAllMs.push_back(double(reference) / 1e6 / kReadsPerRound);
        ratios.push_back(double(reader) / double(reference));
        std::printf("  round %d: reader %.2f ms, readAll %.2f ms a read, ratio %.2f\n", round, readerMs.back(),
                    readAllMs.back(), ratios.back());
    }
    const Bench::Stats reader = Bench::statsOf(readerMs);
    const Bench::Stats reference = Bench::statsOf(readAllMs);
    std::printf("file reader: reader median %.2f ms, readAll median %.2f ms a read\n", reader.median,
                reference.median);
    Bench::printRatio("file reader / QFile::readAll (10 MiB line)", Bench::statsOf(ratios), kTarget);
    return 0;
}
