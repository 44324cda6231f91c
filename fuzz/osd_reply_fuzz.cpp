// The OSD page's handling of the device's OSD replies: a run of replies from any bytes, each a
// command selector, a length and that many data bytes, handed to a page for an 8 x 8 device, the
// page's timer ticking after the replies whose selector has its top bit set.  The page must stay
// consistent: list selections inside their lists, the track bar inside its range.
#include "matrix/osd_page.h"

#include "switcher/device/command_set.h"
#include "switcher/device/matrix_state.h"
#include "switcher/device/port_tables.h"
#include "switcher/osd/osd_page_model.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int kCommands[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0xBB};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MatrixState state;
    PortTables tables;
    CommandSet commands(state, tables);
    int queued = 0;
    commands.setQueue([&queued](const DeviceCommand &) { return ++queued < 1000; });
    OsdSettings osd;
    OsdPageSeams seams;
    seams.OutputCount = [&tables] { return tables.gi_OutputNum; };
    seams.InputCount = [&tables] { return tables.gi_InputNum; };
    seams.OutputCapable = [&tables](int output) {
        const OutputPortRecord *record = tables.output(output);
        return record && MatrixOsdBoardCapable(record->boardType, record->boardModel);
    };
    seams.DeviceIdentified = [] { return true; };
    seams.Now = [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)); };
    seams.busyTicks = &state.gi_OsdBusyTicks;
    seams.timeSyncCount = &state.gi_OsdTimeSyncCount;
    seams.commands = &commands;
    OsdPageModel page(osd, seams);

    size_t at = 0;
    if (at < size && (data[at++] & 1))
        page.gi_OsdPort = 255;
    while (at + 2 <= size) {
        // The selector's top bit lets the page's one-second tick follow the reply.
        const int command = kCommands[(data[at] & 0x7F) % std::size(kCommands)];
        const bool tick = (data[at] & 0x80) != 0;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        page.HandleOsdReply(command,
                            QByteArray(reinterpret_cast<const char *>(data + at + 2), qsizetype(length)));
        if (tick)
            page.OnTimer();
        at += 2 + length;
    }
    for (const auto &[id, control] : page.controls()) {
        if (control.selection < -1 || control.selection >= control.items.size())
            std::abort();
        if (control.kind == OsdControlKind::TrackBar && (control.position < 0 || control.position > 100))
            std::abort();
    }
    return 0;
}
