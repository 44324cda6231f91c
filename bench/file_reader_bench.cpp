// Reading a settings file that holds one ten-megabyte line: the programs' key=value reader (the
// file layer's whole-file read and the in-memory line parser) against a bare QFile::readAll of the
// same bytes.  The counter "ratio" is the reader's time over readAll's and should stay under 3.
#include "common/key_value_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qsizetype kLineBytes = 10 * 1024 * 1024;

qint64 readAllNs(const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    benchmark::DoNotOptimize(file.readAll());
    return clock.nsecsElapsed();
}

void FileReader_TenMegabyteLine(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Veltaro_Multi.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the settings file");
            return;
        }
        file.write("\xEF\xBB\xBF;stamp\r\n\r\nTitle=" + QByteArray(kLineBytes, 'x') + "\r\nComPort=3\r\n");
    }
    qint64 readerNs = 0;
    qint64 baseNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QByteArray bytes;
        qsizetype longest = 0;
        KeyValueFile::ReadKeyValueBytes(path, bytes);
        KeyValueFile::ForEachKeyValueIn(bytes, [&longest](const QString&, const QString& value) {
            longest = std::max(longest, value.size());
        });
        readerNs += clock.nsecsElapsed();
        if (longest != kLineBytes)
            state.SkipWithError("the long line was not read whole");
        state.PauseTiming();
        baseNs += readAllNs(path);
        state.ResumeTiming();
    }
    state.counters["ratio"] = baseNs > 0 ? double(readerNs) / double(baseNs) : 0;
    state.SetBytesProcessed(state.iterations() * kLineBytes);
}

} // namespace

BENCHMARK(FileReader_TenMegabyteLine)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
