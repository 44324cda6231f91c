#include "videowall/videowall_osd_replies.h"

#include "switcher/device/reply_hooks.h"
#include "switcher/osd/osd_page_model.h"
#include "switcher/wall/osd_wall_commands.h"

namespace VideoWallOsd {

bool HandleOsdReply(OsdPageModel &page, int command, const QByteArray &data) {
    if (!page.HandleOsdReply(command, data))
        return false;
    // The eight line edits hold no more than their text mode allows, whatever a reply put there.
    const bool lineEdits = page.osd().OSD_Mode != 0 && page.osd().OSD_OH_SETTING == 0;
    if (lineEdits && (command == Commands::kCmdOsdConfig || command == Commands::kCmdOsdLine))
        page.SetOsdLineLimit(page.gi_OsdLineLimit);
    return true;
}

void PlugReplies(OsdPageHooks &hooks, OsdPageModel &page) {
    hooks.HandleOsdReply = [&page](int command, const QByteArray &data) {
        return HandleOsdReply(page, command, data);
    };
}

} // namespace VideoWallOsd
