#pragma once
// The format lists of the boards: the resolutions a board offers, by list, as the Signal Settings
// page, the wall menus and the video wall's port rows show them.  The index of an entry is the
// format value exchanged with the device, unless a painter maps it (the VGA output lists).
#include <QStringList>

#include <optional>

enum class FormatList {
    L7,
    L11,
    L11b,
    L12,
    L14,
    L15,
    L16,
    L18,
    L21,
    Sdi29,
    Sdi13,
    Vga6,
    Vga8,
    YPbPr6,
    YPbPr2,
    Cvbs2,
    /// The UHD controllers' own list: 14 formats and two empty entries, 16 slots.
    U14,
    /// The video-wall controllers' outputs: the first eight of L11, and SDI's three.
    L8,
    Sdi3,
};

/// The entries of a list, in device order.
const QStringList &FormatEntries(FormatList list);

/// The list of a video-wall controller's output board of this type: SDI, CVBS and YPbPr their own,
/// a 4K board U14 when the units report it (uhdFormatList) and L16 otherwise, HDBaseT, DVI, VGA
/// and HDMI L8; none for the others (fiber and HDMI-Direct show their signal, 13 to 16 have no
/// list).
std::optional<FormatList> ControllerOutputFormatList(int type, bool uhdFormatList);
