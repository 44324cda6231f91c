// The reply dispatcher against any frames and any port tables.  Input layout:
//   byte 0, 1   input and output count the tables are allocated with (signed)
//   byte 2      state flags: audio control, large matrix, small matrix, chip test, factory reset pending,
//               OSD read pending, device identified, counts that differ from the allocated records
//   byte 3, 4   input and output count set without reallocating (when the last flag is set)
//   then records: command, length, data; command 0 hands the data over as raw bytes instead of a frame.
// Every port a hook receives must name an existing record.
#include "switcher/command_set.h"
#include "switcher/frame_codec.h"
#include "switcher/matrix_state.h"
#include "switcher/port_tables.h"
#include "switcher/reply_dispatcher.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Program {
    MatrixState state;
    PortTables tables;
    CommandSet commands{state, tables};
    ReplyDispatcher dispatcher{state, tables, commands};
    int queued = 0;

    void requireInput(int port) const {
        if (!tables.input(port))
            std::abort();
    }
    void requireOutput(int port) const {
        if (!tables.output(port))
            std::abort();
    }

    Program() {
        commands.setQueue([this](const DeviceCommand &c) {
            if (!c.isValid())
                std::abort();
            ++queued;
            return true;
        });
        dispatcher.setWait([](int, std::function<void()> done) { done(); });
        ReplyHooks &h = dispatcher.hooks;
        h.mainWindow.CtrlMode = [] { return 0; };
        h.mainWindow.LoadLanguageAndConfig = [this](int, int) {
            tables.gi_InputNum = tables.gi_OutputNum = 8;
        };
        h.switchPage.RefreshPortState = [this](int output, int) { requireOutput(output); };
        h.signalPage.PowerOnLogOn = [] { return true; };
        h.signalPage.MarkPowerOnPortRead = [this](int position) {
            if (position < 0 || position >= tables.inputCount() + tables.outputCount())
                std::abort();
        };
        h.signalPage.ShowInputInterfaceRow = [this](int p) { requireInput(p); };
        h.signalPage.ShowInputSignalText = [this](int p) { requireInput(p); };
        h.signalPage.ShowInputFormatRow = [this](int p) { requireInput(p); };
        h.signalPage.ShowInputEdidMode = [this](int p, bool) { requireInput(p); };
        h.signalPage.ShowInputSelectCheck = [this](int p) { requireInput(p); };
        h.signalPage.ShowOutputInterfaceRow = [this](int p) { requireOutput(p); };
        h.signalPage.ShowOutputSignalText = [this](int p) { requireOutput(p); };
        h.signalPage.ShowOutputFormatRow = [this](int p, bool) { requireOutput(p); };
        h.signalPage.ShowOutputHdcpRow = [this](int p) { requireOutput(p); };
        h.signalPage.MarkOutputRow = [this](int p, bool) { requireOutput(p); };
        h.picturePage.ShowPictureBoardControls = [this](int p, int) { requireInput(p); };
        h.edidPage.ReportEdidReadResult = [this](int p, int, const QByteArray &, bool) { requireOutput(p); };
        h.edidPage.ReportEdidWriteResult = [this](int p, int, const QByteArray &, bool) { requireInput(p); };
        h.edidPage.SyncEdidPortSelection = [this](int p, int) { requireInput(p); };
        h.osdPage.OpenOsdForPort = [] { return true; };
    }

    void configure(const std::uint8_t *data) {
        tables.gi_InputNum = static_cast<std::int8_t>(data[0]);
        tables.gi_OutputNum = static_cast<std::int8_t>(data[1]);
        tables.AllocPortTables();
        const std::uint8_t flags = data[2];
        state.gb_AudioControl = flags & 0x01;
        state.largeMatrix = flags & 0x02;
        state.smallMatrix = state.gb_Matrix4x4 = flags & 0x04;
        state.gb_ChipTestRunning = flags & 0x08;
        state.gb_FactoryResetPending = flags & 0x10;
        state.gb_OsdReadPending = flags & 0x20;
        state.gb_DeviceIdentified = flags & 0x40;
        if (flags & 0x80) {
            tables.gi_InputNum = static_cast<std::int8_t>(data[3]);
            tables.gi_OutputNum = static_cast<std::int8_t>(data[4]);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    constexpr std::size_t kHeader = 5;
    if (size < kHeader)
        return 0;
    Program program;
    program.configure(data);
    std::size_t i = kHeader;
    while (i + 2 <= size) {
        const std::uint8_t command = data[i];
        const std::size_t length = std::min<std::size_t>(data[i + 1], size - i - 2);
        const QByteArray bytes(reinterpret_cast<const char *>(data + i + 2), qsizetype(length));
        i += 2 + length;
        program.dispatcher.DispatchReply(command == 0 ? bytes : BuildFrame(command, bytes));
    }
    return 0;
}
