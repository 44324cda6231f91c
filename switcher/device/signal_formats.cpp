/*
 * Keeps the boards' format texts in one hash from list to entries and chooses which list belongs
 * to a video-wall controller's output board. The hash is built on the first lookup and stays
 * unchanged afterwards, so callers share its lists by reference. Several lists are cut from others
 * by position, which makes the order of the entries part of the data: the same text can stand at
 * different indexes in different lists, and an index means something only together with its list.
 */
#include "switcher/device/signal_formats.h"

#include "switcher/device/port_tables.h"

#include <QHash>

namespace {

// Keeps order, duplicates and empty strings exactly as given, since a caller finds an entry by its
// position.
QStringList Words(std::initializer_list<const char *> words) {
    QStringList list;
    for (const char *w : words)
        list << QString::fromLatin1(w);
    return list;
}

// The lists that others are cut from come first as locals. An entry inserted into l12 also moves
// entries in L16, L18 and L21, so check the slices below before changing it.
QHash<FormatList, QStringList> MakeLists() {
    const QStringList l12 = Words({"1280x720p50",
                                   "1280x720p60",
                                   "1920x1080p50",
                                   "1920x1080p60",
                                   "1024x768p60",
                                   "1280x768p60",
                                   "1280x1024p60",
                                   "1360x768p60",
                                   "1366x768p60",
                                   "1400x1050p60",
                                   "1600x1200p60",
                                   "1920x1200p60"});
    // The four 4K entries go in at indexes 4 to 7, between the first four of l12 and its other
    // eight. 1024x768p60 is therefore index 4 in L12 but index 8 in L16.
    const QStringList l16 = l12.mid(0, 4) + Words({"4K2Kp25", "4K2Kp30", "4K2Kp50", "4K2Kp60"}) + l12.mid(4);
    // Two texts occur twice: 1280x768@60 at indexes 19 and 20, 1360X768@60 at 24 and 26. Each
    // holds its own slot, so removing one would shift the entries after it, and a search by text
    // finds just the first.
    const QStringList sdi29 =
        Words({"1920x1080p60", "1920x1080p50", "1920x1080p30", "1920x1080p25", "1920x1080p24", "1920x1080i60",
               "1920x1080i50", "1280x720p60",  "1280x720p50",  "1280x720p30",  "1280x720p25",  "720x480i60",
               "720x576i50",   "720x480p60",   "720x576p50",   "1600x1200@60", "1920x1200@60", "1920x1200@50",
               "1024x768@60",  "1280x768@60",  "1280x768@60",  "1280x800@60",  "1280x960@60",  "1280x1024@60",
               "1360X768@60",  "1366X768@60",  "1360X768@60",  "800x600@60",   "640x480@60"});
    // L15 takes entries 0 to 7 of l16, up to 4K2Kp60, and adds seven; Sdi13 ends with 720x576i50,
    // index 12 of sdi29. The 4096x2160 pair is not in the same order everywhere: L18 has p60 at 16
    // and p50 at 17, L21 has p50 at 19 and p60 at 20.
    QHash<FormatList, QStringList> lists = {
        {FormatList::L7,
         Words({"1024x768p60",
                "1280x720p60",
                "1280x1024p60",
                "1600x1200p60",
                "1680x1050p60",
                "1920x1080p50",
                "1920x1080p60"})},
        {FormatList::L11,
         Words({"1024x768p60",
                "1280x720p60",
                "1280x1024p60",
                "1360x768p60",
                "1600x1200p60",
                "1680x1050p60",
                "1920x1080p30",
                "1920x1080p60",
                "1280x720p50",
                "1920x1080p50",
                "1920x1200p60"})},
        {FormatList::L11b,
         Words({"1024x768p60",
                "1280x720p60",
                "1600x1200p60",
                "1680x1050p60",
                "1920x1080p30",
                "1920x1080p60",
                "1280x720p50",
                "1920x1080p50",
                "1920x1200p60",
                "1920x1080i50",
                "1920x1080i60"})},
        {FormatList::L12, l12},
        {FormatList::L14,
         Words({"1280x720p50",
                "1280x720p60",
                "1920x1080i50",
                "1920x1080i60",
                "1920x1080p24",
                "1920x1080p25",
                "1920x1080p30",
                "1920x1080p50",
                "1920x1080p60",
                "1024x768p60",
                "1280x1024p60",
                "1360x768p60",
                "1600x1200p60",
                "1680x1050p60"})},
        {FormatList::L15,
         l16.mid(0, 8) + Words({"1024x768p60",
                                "1280x800p60",
                                "1280x1024p60",
                                "1360x768p60",
                                "1920x1200p60",
                                "4096x2160p60",
                                "4096x2160p50"})},
        {FormatList::L16, l16},
        {FormatList::L18, l16 + Words({"4096x2160p60", "4096x2160p50"})},
        {FormatList::L21,
         l16 + Words({"3440x1440p60", "2560x1600p60", "2560x1440p60", "4096x2160p50", "4096x2160p60"})},
        {FormatList::Sdi29, sdi29},
        {FormatList::Sdi13, sdi29.mid(0, 13)},
        {FormatList::Vga6,
         Words(
             {"1024x768p60", "1280x720p60", "1600x1200p60", "1680x1050p60", "1920x1080p60", "1920x1200p60"})},
        {FormatList::Vga8,
         Words({"1024x768p60",
                "1280x720p60",
                "1280x1024p60",
                "1360x768p60",
                "1600x1200p60",
                "1680x1050p60",
                "1920x1080p60",
                "1920x1200p60"})},
        {FormatList::YPbPr6,
         Words(
             {"1280x720p50", "1280x720p60", "1920x1080p50", "1920x1080p60", "1920x1080i50", "1920x1080i60"})},
        {FormatList::YPbPr2, Words({"1280x720p60", "1920x1080p60"})},
        {FormatList::Cvbs2, Words({"NTSC", "PAL"})},
        {FormatList::U14,
         Words({"3840x2160@60",
                "3840x2160@50",
                "1920x1200@60",
                "1920x1080@60",
                "1920x1080@50",
                "1600x1200@60",
                "1400x1050@60",
                "1366x768@60",
                "1360x768@60",
                "1280x1024@60",
                "1280x768@60",
                "1280x720@60",
                "1280x720@50",
                "1024x768@60",
                "",
                ""})},
        {FormatList::Sdi3, Words({"1280x720p60", "1920x1080p30", "1920x1080p60"})},
    };
    // Added after the initializer because it is cut from the finished L11: indexes 0 to 7, from
    // 1024x768p60 to 1920x1080p60. Reordering L11 changes this list too.
    lists.insert(FormatList::L8, lists.value(FormatList::L11).mid(0, 8));
    return lists;
}

} // namespace

// A list without an entry in the hash gives a shared empty list, so the result can be read without
// a check.
const QStringList &FormatEntries(FormatList list) {
    // Static, so that the returned references stay valid after the call.
    static const QHash<FormatList, QStringList> lists = MakeLists();
    static const QStringList none;
    const auto it = lists.find(list);
    return it == lists.end() ? none : *it;
}

std::optional<FormatList> ControllerOutputFormatList(int type, bool uhdFormatList) {
    switch (type) {
    case BoardType::kSdi:
        return FormatList::Sdi3;
    case BoardType::kHdbt:
    case BoardType::kDvi:
    case BoardType::kVga:
    case BoardType::kHdmi:
        // Index 0 is 1024x768p60 here, but 1280x720p60 on an SDI board, so a stored index does not
        // carry over between board types.
        return FormatList::L8;
    case BoardType::kCvbs:
        return FormatList::Cvbs2;
    case BoardType::kYPbPr:
        return FormatList::YPbPr2;
    default:
        break;
    }
    // Reached just by types that no case above took; uhdFormatList has no effect on the others.
    if (BoardType::IsUhd(type))
        return uhdFormatList ? FormatList::U14 : FormatList::L16;
    // Differs from an empty list: the caller has to test for a value before asking for entries.
    return std::nullopt;
}
