// The video-wall program's reply dispatcher against any frames and any chain.  Input layout:
//   byte 0      units counted at start-up (records left empty, as after reading gi_SavedDevNUM)
//   byte 1      state flags: route by number, device answered, a large device (36 ports), the
//               first read pending
//   then records: command, length, data (the unit byte first); command 0 hands the data to the
//   receive side as raw bytes instead of a frame.
// The port tables hold two inputs a unit and 4 × (byte 1 >> 4) outputs.
// Every unit a hook receives must have a record, every command queued must be a frame, the route
// grid takes every row and column the replies name, and every row a port reply reaches is painted
// from its record (a value that would index past a list shows up here); the tables keep their
// sizes.
#include "fuzz/frame_stream.h"
#include "videowall/route_grid.h"
#include "videowall/videowall_dispatcher.h"
#include "videowall/videowall_port_rows.h"
#include "videowall/videowall_state.h"

#include "switcher/link/frame_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void requireUnit(int unit) {
    if (unit < 0 || unit >= ChainTable::kMaxUnits)
        std::abort();
}

/// Every row of the port, as the Settings page paints it.
void Paint(const VideoWallState &state, int port, bool isInput) {
    const VideoWallProgram::RowContext context{state.gbUhdFormatList, true};
    if (isInput) {
        const VideoWallProgram::InputPortRecord *in = state.ports.input(port);
        if (!in)
            std::abort();
        (void)VideoWallProgram::InputTypeList(*in);
        (void)VideoWallProgram::InputFormatList(*in, context);
        (void)VideoWallProgram::InputSignalText(*in, context);
        (void)VideoWallProgram::InputAudioList(*in, false);
        (void)VideoWallProgram::InputSourceName(in->boardType);
        return;
    }
    const VideoWallProgram::OutputPortRecord *out = state.ports.output(port);
    if (!out)
        std::abort();
    (void)VideoWallProgram::OutputTypeList(*out);
    (void)VideoWallProgram::OutputFormatList(*out, true, context);
    (void)VideoWallProgram::OutputFormatList(*out, false, context);
    (void)VideoWallProgram::OutputSignalText(*out, context);
    (void)VideoWallProgram::OutputHdcpList(*out);
}

struct Program {
    VideoWallState state;
    VideoWallDispatcher dispatcher{state, [](const DeviceCommand &c) {
                                       if (!c.isValid())
                                           std::abort();
                                       return true;
                                   }};

    Program() {
        VideoWallReplyHooks &p = dispatcher.pages;
        p.InvalidateSwitchButton = [this](int row, int column, int group) {
            RouteGrid grid(state.chain.outputCount(), state.chain.count);
            grid.InvalidateSwitchButton(row, column, group);
        };
        p.ShowUnitNoSignalMode = [](int, int unit) { requireUnit(unit); };
        p.ShowUnitTestPattern = [](int, int unit) { requireUnit(unit); };
        dispatcher.hooks.wallPage.ParseWallConfigReply = [](const QByteArray &, bool, int unit) {
            requireUnit(unit);
        };
        dispatcher.hooks.edidPage.ReportEdidReadResult = [](int port, int, const QByteArray &, bool) {
            if (port < 0 || port > 0xFF)
                std::abort();
        };
        SignalPageHooks &rows = dispatcher.hooks.signalPage;
        rows.ShowInputInterfaceRow = [this](int p) { Paint(state, p, true); };
        rows.ShowInputSignalText = [this](int p) { Paint(state, p, true); };
        rows.ShowInputFormatRow = [this](int p) { Paint(state, p, true); };
        rows.ShowOutputInterfaceRow = [this](int p) { Paint(state, p, false); };
        rows.ShowOutputSignalText = [this](int p) { Paint(state, p, false); };
        rows.ShowOutputFormatRow = [this](int p, bool) { Paint(state, p, false); };
        rows.ShowOutputHdcpRow = [this](int p) { Paint(state, p, false); };
        p.ShowInputAudioSelect = [this](int port, bool) { Paint(state, port, true); };
        dispatcher.hooks.picturePage.ShowPictureBoardControls = [this](int port, int) {
            Paint(state, port, true);
        };
    }

    void configure(const std::uint8_t *data) {
        state.chain.count = data[0] % (ChainTable::kMaxUnits + 1);
        const std::uint8_t flags = data[1];
        state.gb_RouteByNumber = flags & 0x01;
        state.gb_DeviceAnswered = flags & 0x02;
        state.giDevicePortCount = (flags & 0x04) ? 36 : 16;
        state.gbFirstReadPending = flags & 0x08;
        state.ports.AllocPortTables(2 * state.chain.count, 4 * (flags >> 4));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    constexpr std::size_t kHeader = 2;
    if (size < kHeader)
        return 0;
    Program program;
    program.configure(data);
    FuzzFrames::ForEachRecord(data, size, kHeader, [&](std::uint8_t command, const QByteArray &bytes) {
        program.dispatcher.HandleFrame(command == 0 ? bytes
                                                    : BuildFrame(command, bytes, ChecksumRule::Plain));
    });
    if (program.state.chain.count < 0 || program.state.chain.count > ChainTable::kMaxUnits)
        std::abort();
    const VideoWallState &state = program.state;
    if (state.ports.inputCount() != 2 * (data[0] % (ChainTable::kMaxUnits + 1)) ||
        state.ports.outputCount() != 4 * (data[1] >> 4))
        std::abort();
    for (int p = 0; p < state.ports.outputCount(); ++p)
        Paint(state, p, false);
    for (int p = 0; p < state.ports.inputCount(); ++p)
        Paint(state, p, true);
    return 0;
}
