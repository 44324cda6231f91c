#include "videowall/videowall_osd_replies.h"

#include "switcher/osd_page_model.h"
#include "switcher/osd_wall_commands.h"
#include "switcher/reply_hooks.h"

namespace {

constexpr int kReadValue = 0x80;
constexpr int kHiddenOsd = 0x10;

} // namespace

namespace VideoWallOsd {

bool HandleOsdReply(OsdPageModel &page, int command, const QByteArray &data) {
    if (!page.HandleOsdReply(command, data))
        return false;
    const int flags = std::uint8_t(data.at(1));
    const bool lineModeSettings = command == Commands::kCmdOsdConfig && (flags & kReadValue) && !(flags & kHiddenOsd) &&
                                  page.osd().OSD_Mode != 0;
    if (lineModeSettings)
        page.SetOsdLineLimit(page.gi_OsdLineLimit);
    return true;
}

void PlugReplies(OsdPageHooks &hooks, OsdPageModel &page) {
    hooks.HandleOsdReply = [&page](int command, const QByteArray &data) { return HandleOsdReply(page, command, data); };
}

void UnplugReplies(OsdPageHooks &hooks) {
    hooks.HandleOsdReply = nullptr;
}

} // namespace VideoWallOsd
