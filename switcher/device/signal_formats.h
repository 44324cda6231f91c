#pragma once
// The format lists of the boards: the resolutions a board offers, by list, as the Signal Settings
// page, the wall menus and the video wall's port rows show them.  The index of an entry is the
// format value exchanged with the device, unless a painter maps it (the VGA output lists).
#include <QStringList>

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
};

/// The entries of a list, in device order.
const QStringList &FormatEntries(FormatList list);
