/*
 * Splits a firmware file into 128-byte blocks, queues them all through the caller's sendBlock and
 * turns the device's echoes into a percentage. ProgramFirmware checks the link, the busy flag and
 * the path, raises the flag and lets QueueBlocks read and send the file; EchoBlock then counts
 * echoes and lowers the flag once they reach the queued count. Both work through the references in
 * UploadRun, so the state stays with the caller between calls.
 */
#include "switcher/pages/firmware_upload.h"

#include "switcher/link/frame_codec.h"

#include "platform/file_layer.h"

#include <QFileInfo>

namespace Firmware {

qint64 BlockCount(qint64 fileSize) {
    // 129 bytes give (129 + 127) / 128 = 2 blocks; an empty or negative size gives none.
    return fileSize <= 0 ? 0 : (fileSize + kBlockSize - 1) / kBlockSize;
}

bool FitsBlockCount(qint64 fileSize) {
    return BlockCount(fileSize) <= kMaxBlocks;
}

std::uint8_t CardByte(int target, int card, int outputs, int inputs) {
    if (target != OutputBoard && target != InputBoard)
        return 0;
    // With 8 outputs half is 4: card 3 gives byte 6, card 4 or a negative card gives 255.
    const int half = (target == OutputBoard ? outputs : inputs) / 2;
    return card >= 0 && card < half ? std::uint8_t(2 * card) : std::uint8_t(kCardAll);
}

QByteArray BlockFrame(const BlockHeader &header, const QByteArray &bytes) {
    QByteArray data;
    // Both 16-bit fields go high byte first: a total of 300 is sent as 1, 44.
    data.append(char(header.target))
        .append(char(header.card))
        .append(char(header.total >> 8))
        .append(char(header.total))
        .append(char(header.number >> 8))
        .append(char(header.number));
    return BuildFrame(kCmdFirmwareBlock, data + bytes.left(kBlockSize));
}

ExpectedReply BlockReply(const QByteArray &frame, int headerSize) {
    ExpectedReply reply;
    reply.pending = true;
    reply.matchPatterns = true;
    reply.clearOnFailure = true;
    QByteArray pattern = frame.left(4 + headerSize);
    // The echo holds the header without the block's data, so byte 3 must be headerSize, not the
    // length that was sent.
    if (pattern.size() > 3)
        pattern[3] = char(headerSize);
    reply.patterns[0] = pattern;
    reply.patternCount = 1;
    reply.acceptedLengths = {FrameCodec::kOverhead + headerSize, -1, -1, -1};
    reply.timeoutMs = kEchoTimeoutMs;
    reply.attempts = 1;
    return reply;
}

void Progress::start(qint64 fileSize) {
    m_size = fileSize;
    m_progress = 0;
    m_percent = 0;
}

int Progress::step() {
    if (m_size <= 0)
        return m_percent;
    // 1000 bytes give 12.8 percent per echo; the eighth reaches 102.4, hence the cap below.
    m_progress = float(double(m_progress) + 12800.0 / double(m_size));
    m_percent = std::min(100, int(m_progress));
    return m_percent;
}

namespace {

// Reads the file and queues its blocks; false when nothing more is to come.  The file is read
// whole through the file layer, which takes only a regular file and never waits on a pipe or a
// device, so the window cannot hang on a wrong choice.
bool QueueBlocks(const QString &path, UploadRun run, const ProgramSteps &steps) {
    run.queued = 0;
    run.echoed = 0;
    const QFileInfo info(path);
    if (info.isFile() && !FitsBlockCount(info.size())) {
        steps.box(QStringLiteral("Invalid Firmware!"), true);
        return false;
    }
    QByteArray file;
    if (!FileLayer::readWholeFile(path, file)) {
        steps.box(QStringLiteral("Firmware open failed"), true);
        return false;
    }
    if (!FitsBlockCount(file.size())) { // grown since it was looked at
        steps.box(QStringLiteral("Invalid Firmware!"), true);
        return false;
    }
    run.progress.start(file.size());
    const int total = int(BlockCount(file.size()));
    for (int number = 0; number < total; ++number) {
        if (!steps.sendBlock(number, total, file.mid(qsizetype(number) * kBlockSize, kBlockSize)))
            return false;
        ++run.queued;
    }
    return true;
}

} // namespace

int EchoBlock(UploadRun run) {
    const int percent = run.progress.step();
    if (run.busy && ++run.echoed >= run.queued)
        run.busy = false;
    return percent;
}

void ProgramFirmware(const QString &path, UploadRun run, const ProgramSteps &steps) {
    // An earlier run's progress is cleared even when the request is refused below; a running
    // transfer keeps its own.
    if (!run.busy)
        run.progress.start(0);
    if (!steps.serialOpen()) {
        steps.box(steps.text("Hint_COM_Closed"), false);
        return;
    }
    if (run.busy) {
        steps.box(steps.text("Info_WaitPatiently"), false);
        return;
    }
    if (path.isEmpty()) {
        steps.box(QStringLiteral("Please load firmware"), false);
        return;
    }
    run.busy = true;
    steps.showProgress(0);
    // An empty file queues nothing, so no echo would come to lower the flag.
    if (!QueueBlocks(path, run, steps) || run.queued == 0)
        run.busy = false;
}

} // namespace Firmware
