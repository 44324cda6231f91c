// The video-wall program's replies: any bytes as a run of replies [command, length, unit, data ...]
// to a chain of 4, 8 and 4 outputs whose port tables hold 6 inputs and 16 outputs.  Every row a
// reply reaches is painted from its record, so a value that would index past a list shows up here.
// The tables keep their sizes.
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_port_rows.h"
#include "videowall/videowall_state.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Runs every list and text builder of the port's side, whichever row the hook asked for, and
// throws the results away: a reply may store a value that a different row uses as its index. A
// port without a record aborts, so hooks must name existing ports only.
void Paint(const VideoWallState &state, int port, bool isInput) {
    const VideoWall::RowContext context{state.gbUhdFormatList, true};
    if (isInput) {
        const VideoWall::InputPortRecord *in = state.ports.input(port);
        if (!in)
            std::abort();
        (void)VideoWall::InputTypeList(*in);
        (void)VideoWall::InputFormatList(*in, context);
        (void)VideoWall::InputSignalText(*in, context);
        (void)VideoWall::InputAudioList(*in, false);
        (void)VideoWall::InputSourceName(in->boardType);
        return;
    }
    const VideoWall::OutputPortRecord *out = state.ports.output(port);
    if (!out)
        std::abort();
    (void)VideoWall::OutputTypeList(*out);
    (void)VideoWall::OutputFormatList(*out, true, context);
    (void)VideoWall::OutputFormatList(*out, false, context);
    (void)VideoWall::OutputSignalText(*out, context);
    (void)VideoWall::OutputHdcpList(*out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    VideoWallState state;
    // Accepts and drops each command the dispatcher queues.
    VideoWallDispatcher d(state, [](const DeviceCommand &) { return true; });
    int first = 0;
    int unit = 0;
    // The last two bytes carry each unit's output count and first output: unit 0 gets 4 from 0,
    // unit 1 gets 8 from 4, unit 2 gets 4 from 12, 16 in all.
    for (int count : {4, 8, 4}) {
        const char registration[] = {char(0x80), 1, 1, 16, 8, 0, char(count), char(first)};
        d.DispatchReply(0x95, QByteArray(registration, sizeof registration), unit++);
        first += count;
    }
    // Allocated before the hooks are set, because Paint aborts on a missing record.
    state.ports.AllocPortTables(6, 16);
    SignalPageHooks &rows = d.hooks.signalPage;
    rows.ShowInputInterfaceRow = [&](int p) { Paint(state, p, true); };
    rows.ShowInputSignalText = [&](int p) { Paint(state, p, true); };
    rows.ShowInputFormatRow = [&](int p) { Paint(state, p, true); };
    rows.ShowOutputInterfaceRow = [&](int p) { Paint(state, p, false); };
    rows.ShowOutputSignalText = [&](int p) { Paint(state, p, false); };
    rows.ShowOutputFormatRow = [&](int p, bool) { Paint(state, p, false); };
    rows.ShowOutputHdcpRow = [&](int p) { Paint(state, p, false); };
    d.pages.ShowInputAudioSelect = [&](int p, bool) { Paint(state, p, true); };
    d.hooks.picturePage.ShowPictureBoardControls = [&](int p, int) { Paint(state, p, true); };

    std::size_t at = 0;
    // Three header bytes must remain, or the subtraction for the length would wrap around.
    while (at + 3 <= size) {
        const std::uint8_t command = data[at];
        // Cut to the bytes left: with 5 bytes in all, a first length of 200 becomes 2 and ends the
        // loop.
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 3);
        // Not reduced to the registered units 0 to 2, so replies from unknown units are tried too.
        const int replyUnit = data[at + 2];
        d.DispatchReply(command, QByteArray(reinterpret_cast<const char *>(data + at + 3), qsizetype(length)), replyUnit);
        at += 3 + length;
    }
    if (state.ports.inputCount() != 6 || state.ports.outputCount() != 16)
        std::abort();
    // Catches bad values in records that changed without a hook call.
    for (int p = 0; p < 16; ++p)
        Paint(state, p, false);
    for (int p = 0; p < 6; ++p)
        Paint(state, p, true);
    return 0;
}
