#pragma once
// The video-wall program's handling of the device's OSD replies (0x80 to 0x89, 0xBB), which the
// reply dispatcher hands over without the answering unit's byte.  The OSD page reads and shows each
// reply (OsdPageModel::HandleOsdReply, as in the matrix program): a reply for another port than the
// selected one is refused, a reply shorter than what its command reads changes nothing, and a
// mode-store report (0x88) queues the port's settings read and its eight OSD reads before it shows
// its box, which never holds back the replies that follow.  Besides, in text modes "3x3" and
// "3x4" the eight line edits are cut to the mode's limit after a settings reply (which may have
// changed the mode) and after a text line (which may be longer than the mode allows).
//
// User-interface thread only.
#include <QByteArray>

class OsdPageModel;
struct OsdPageHooks;

namespace VideoWallOsd {

/// One reply with its data bytes: false for another port or a reply too short for its command.
bool HandleOsdReply(OsdPageModel &page, int command, const QByteArray &data);

/// The dispatcher's OSD replies go to HandleOsdReply for the page from now on (until the page's
/// host empties the hook again).
void PlugReplies(OsdPageHooks &hooks, OsdPageModel &page);

} // namespace VideoWallOsd
