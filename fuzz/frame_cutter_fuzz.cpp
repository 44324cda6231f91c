// Fuzzes the receive side of the frame protocol: bytes from the device, split into reads of any
// size, go through the frame cutter as the link feeds it, and every frame it returns must be whole
// and valid, and what waits is never more than one unfinished frame.  The first input byte chooses
// how the rest is split into reads.
#include "switcher/link/expected_reply.h"
#include "switcher/link/frame_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void checkFrame(const QByteArray &frame) {
    check(frame.size() >= FrameCodec::kOverhead);
    check(frame.startsWith("{{") && frame.endsWith("}}"));
    check(frame.size() == std::uint8_t(frame.at(3)) + FrameCodec::kOverhead);
    check(std::uint8_t(frame.at(frame.size() - 3)) == FrameChecksum(frame));

    // Whatever a device sends, matching it against an expectation stays inside the frame.
    ExpectedReply reply;
    reply.pending = true;
    reply.matchPatterns = true;
    reply.patterns = {frame.left(4), frame.mid(2, 300), QByteArray(), frame.right(2)};
    reply.patternCount = 4;
    reply.compareOffset = std::uint8_t(frame.at(2)) % 8;
    reply.uncomparedByte = std::uint8_t(frame.at(3)) % 8;
    reply.acceptedLengths = {int(frame.size()), -1, -1, -1};
    MatchExpectedReply(reply, frame);
    check(!reply.pending || reply.matchedPatternIndex == -1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // Read sizes from 1 to 4096 bytes: beyond the accumulator, as one serial read may bring.
    const size_t readSize = 1 + (size_t(data[0]) * size_t(data[0])) % 4096;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    size_t left = size - 1;
    FrameCutter cutter;
    while (left > 0) {
        const size_t read = readSize < left ? readSize : left;
        // Fed in slices as the link does, so that nothing a read brings is lost to the overflow rule.
        for (size_t at = 0; at < read; at += 1024) {
            const int slice = int(read - at < 1024 ? read - at : 1024);
            for (const QByteArray &frame : cutter.feed(bytes + at, slice))
                checkFrame(frame);
            check(cutter.stored() >= 0 && cutter.stored() < FrameCodec::kMaxFrameSize);
        }
        bytes += read;
        left -= read;
    }
    return 0;
}
