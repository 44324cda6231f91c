// The reply dispatcher against any frames and any port tables.  Input layout:
//   byte 0, 1   input and output count the tables are allocated with (signed)
//   byte 2      state flags: audio control, large matrix, small matrix, chip test, factory reset pending,
//               OSD read pending, device identified, counts that differ from the allocated records
//   byte 3, 4   input and output count set without reallocating (when the last flag is set)
//   then records: command, length, data; command 0 hands the data over as raw bytes instead of a frame.
// Every port a hook receives must name an existing record; the Signal Settings painters run on it and
// the power-on read's answered-port table takes every mark.
#include "fuzz/frame_stream.h"
#include "matrix/power_on_read.h"
#include "matrix/reply_dispatcher.h"
#include "matrix/signal_row_painters.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/files/settings_folders.h"
#include "switcher/link/frame_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

/// A clock whose delay never ends by itself: the fuzzer ends the wait at once.
class StillClock final : public PowerOnClock {
  public:
    QDateTime now() const override { return {}; }
    void startDelay(qint64, std::function<void()>) override {}
    void stopDelay() override {}
};

struct Program {
    MatrixState state;
    PortTables tables;
    CommandSet commands{state, tables};
    ReplyDispatcher dispatcher{state, tables, commands};
    SettingsFolders folders;
    PowerOnRead powerOn{tables, folders};
    int queued = 0;

    const InputPortRecord &requireInput(int port) const {
        if (!tables.input(port))
            std::abort();
        return *tables.input(port);
    }
    const OutputPortRecord &requireOutput(int port) const {
        if (!tables.output(port))
            std::abort();
        return *tables.output(port);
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
        // The log stays off (nothing is written); the table is made at each power-on report.
        powerOn.setClock(std::make_unique<StillClock>());
        h.signalPage.PowerOnLogOn = [] { return true; };
        h.signalPage.HandlePowerOnAutoRead = [this](int) {
            powerOn.HandlePowerOnAutoRead(1);
            powerOn.HandlePowerOnAutoRead(0);
        };
        h.signalPage.MarkPowerOnPortRead = [this](int position) {
            if (position < 0 || position >= tables.inputCount() + tables.outputCount())
                std::abort();
            powerOn.MarkPowerOnPortRead(position);
        };
        const RowWords words;
        h.signalPage.ShowInputInterfaceRow = [this](int p) { InputInterfaceList(requireInput(p)); };
        h.signalPage.ShowInputSignalText = [this, words](int p) { InputSignalTexts(requireInput(p), words); };
        h.signalPage.ShowInputFormatRow = [this](int p) { InputFormatList(requireInput(p), true); };
        h.signalPage.ShowInputEdidMode = [this, words](int p, bool blank) {
            InputEdidModeList(requireInput(p), blank, words);
        };
        h.signalPage.ShowInputSelectCheck = [this](int p) {
            requireInput(p);
            InputSelectBit(state.inputSelectMask, p);
        };
        h.signalPage.ShowOutputInterfaceRow = [this](int p) {
            OutputInterfaceList(requireOutput(p));
            OutputTypeNeedsTimingRead(requireOutput(p));
        };
        h.signalPage.ShowOutputSignalText = [this, words](int p) {
            OutputSignalTexts(requireOutput(p), words);
        };
        h.signalPage.ShowOutputFormatRow = [this, words](int p, bool) {
            OutputFormatList(requireOutput(p), words);
        };
        h.signalPage.ShowOutputHdcpRow = [this](int p) { OutputHdcpList(requireOutput(p)); };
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
    FuzzFrames::ForEachRecord(data, size, kHeader, [&](std::uint8_t command, const QByteArray &bytes) {
        program.dispatcher.DispatchReply(command == 0 ? bytes : BuildFrame(command, bytes));
    });
    program.powerOn.WritePowerOnReadResult(true);
    return 0;
}
