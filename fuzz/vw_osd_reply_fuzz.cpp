// The video-wall program's handling of the device's OSD replies (VideoWallOsd::HandleOsdReply) on
// its OSD setup page for 9 outputs and 2 inputs.  Input layout:
//   byte 0      the selected port: bit 7 all outputs (255, an import), else the low bits modulo
//               the port list (outputs first, then inputs)
//   byte 1      the board type of every output (low four bits)
//   then records: command selector, length, data (the bytes after the unit byte); then one tick
//   of the page's clock.
// The page must stay consistent: list selections inside their lists, the alpha bar inside its
// range, the line edits of "3x3" and "3x4" within their limit, and every frame it queues a frame.
#include "fuzz/frame_stream.h"
#include "videowall/videowall_commands.h"
#include "videowall/videowall_osd_page.h"
#include "videowall/videowall_osd_replies.h"

#include "switcher/osd/osd_page_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kOutputs = 9;
constexpr int kInputs = 2;
constexpr int kCommands[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0xBB};
constexpr int kMaxQueued = 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const int boardType = data[1] & 0x0F;
    int queued = 0;
    int busyTicks = 0, timeSyncCount = 0;
    QString language;
    OsdSettings osd;
    OsdPageSeams seams;
    seams.OutputCount = [] { return kOutputs; };
    seams.InputCount = [] { return kInputs; };
    seams.OutputCapable = [boardType](int) { return VideoWallOsdBoard(boardType); };
    seams.InputCapable = [boardType](int) { return VideoWallOsdBoard(boardType); };
    seams.DeviceIdentified = [] { return true; };
    seams.Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(23, 5, 30)); };
    seams.Queue = [&queued](const DeviceCommand &command) {
        if (!command.isValid())
            std::abort();
        return ++queued < kMaxQueued;
    };
    seams.DisplayFrame = [](std::uint8_t port, bool inputSide, std::uint8_t on) {
        return VideoWallCommands::Cmd87(port, inputSide, on);
    };
    seams.titleEnglish = QStringLiteral("OSD Setup");
    seams.transparentAfterLineSet = true;
    seams.readOnPortSelect = false;
    seams.incapableKeepsRead = true;
    seams.modeListsShown = true;
    seams.currentLanguage = &language;
    seams.busyTicks = &busyTicks;
    seams.timeSyncCount = &timeSyncCount;
    OsdPageModel page(osd, seams);
    page.gi_OsdPort = (data[0] & 0x80) ? OsdPageModel::kAllOutputs : (data[0] & 0x7F) % (kOutputs + kInputs);

    FuzzFrames::ForEachRecord(data, size, 2, [&page](std::uint8_t selector, const QByteArray &bytes) {
        VideoWallOsd::HandleOsdReply(page, kCommands[selector % std::size(kCommands)], bytes);
    });
    page.OnTimer();

    for (const auto &[id, control] : page.controls()) {
        if (control.selection < -1 || control.selection >= control.items.size())
            std::abort();
        if (control.kind == OsdControlKind::TrackBar && (control.position < 0 || control.position > 100))
            std::abort();
    }
    if (osd.OSD_Mode != 0 && osd.OSD_OH_SETTING == 0)
        for (int i = 0; i < OsdPageModel::kLines; ++i)
            if (page.control(OsdPageModel::FirstLineEdit + i).text.size() > page.gi_OsdLineLimit)
                std::abort();
    return 0;
}
