/*
 * Carries the wall's panels to and from the bytes the device keeps. Going out, BuildWallGroupTable
 * copies the panels into a table and PackWallState turns that into the data of a write; coming
 * back, ParseWallState turns a reply into the same kind of table and ApplyWallConfig rebuilds the
 * wall from it. Group sizes and positions do not travel: formGroups works them out again from the
 * anchors and spliced flags once the entries are in place.
 */
#include "switcher/wall/wall_state.h"

#include "switcher/wall/osd_wall_commands.h"

#include <algorithm>

namespace {
// Two zeros, count, rows and columns precede the entries of a write; a reply starts at the count,
// hence 3 below.
constexpr int kHeaderBytes = 5;
constexpr int kReplyCounts = 3;
constexpr int kShortReplyEntry = 5;

// Keeps the low 8 bits: 256 becomes 0 and -1 becomes 255.
std::uint8_t low(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}
} // namespace

void AppendWallEntry(QByteArray &data, const WallGroupEntry &e) {
    data.append(char(e.flags)).append(char(e.anchor)).append(char(e.output));
    data.append(char(e.bezelLeft))
        .append(char(e.bezelRight))
        .append(char(e.bezelTop))
        .append(char(e.bezelBottom));
    data.append(char(e.input));
}

// The braces fill WallGroupEntry in declaration order, so the struct, this list and
// AppendWallEntry must change together. The length is not checked here; ParseWallState limits the
// entries to those the data hold.
WallGroupEntry ReadWallEntry(const QByteArray &data, qsizetype at) {
    const auto byte = [&data, at](qsizetype i) { return static_cast<std::uint8_t>(data[at + i]); };
    return {byte(0), byte(1), byte(2), byte(3), byte(4), byte(5), byte(6), byte(7)};
}

WallGroupTable
BuildWallGroupTable(const VideoWall &wall, int outputCount, const std::function<int(int output)> &inputOf) {
    WallGroupTable table;
    table.rows = wall.rows();
    table.columns = wall.columns();
    // The panel count keeps the loop inside panels(). With 6 available, 16 outputs and 9 panels
    // the table gets 6 entries, while rows and columns still say 3 × 3.
    const int count = std::min({wall.available(), outputCount, wall.panelCount()});
    for (int k = 0; k < count; ++k) {
        const PanelRecord &panel = wall.panels()[static_cast<size_t>(k)];
        WallGroupEntry entry;
        // A spliced panel that is cut out of its screen gives 1 | 4 = 5.
        entry.flags = static_cast<std::uint8_t>((panel.detached ? WallEntryFlag::kDetached : 0) |
                                                (panel.syncLock ? WallEntryFlag::kSyncLock : 0) |
                                                (panel.spliced ? WallEntryFlag::kSpliced : 0));
        entry.anchor = low(panel.anchorIndex);
        entry.output = low(panel.outputPort);
        entry.bezelLeft = low(panel.bezelLeft);
        entry.bezelRight = low(panel.bezelRight);
        entry.bezelTop = low(panel.bezelTop);
        entry.bezelBottom = low(panel.bezelBottom);
        // inputOf may be empty; the panel's own inputPort then goes in.
        entry.input = low(inputOf ? inputOf(panel.outputPort) : panel.inputPort);
        table.entries.push_back(entry);
    }
    return table;
}

std::optional<QByteArray> PackWallState(const WallGroupTable &table, WallEntryForm form) {
    const int entryBytes = form.full ? kWallEntryFullBytes : (form.withInput ? 5 : 4);
    const qsizetype count = static_cast<qsizetype>(table.entries.size());
    // The count travels in one byte, hence 255. Sixteen full entries need 5 + 16 × 8 = 133 bytes.
    if (count > 255 || kHeaderBytes + count * entryBytes > Commands::kWallConfigMaxData)
        return std::nullopt;
    QByteArray data;
    data.append(char(0))
        .append(char(0))
        .append(char(count))
        .append(char(table.rows))
        .append(char(table.columns));
    for (const WallGroupEntry &e : table.entries) {
        // The full form already holds the input, so withInput has no effect on it.
        if (form.full) {
            AppendWallEntry(data, e);
            continue;
        }
        data.append(char(e.flags)).append(char(e.anchor)).append(char(e.output));
        // Left 3 and top 10 give 0x3A. Right and bottom are not sent in this form; ParseWallState
        // uses each half for both opposite sides.
        data.append(char(((e.bezelLeft & 15) << 4) | (e.bezelTop & 15)));
        if (form.withInput)
            data.append(char(e.input));
    }
    return data;
}

QByteArray WallStateRequest() {
    // The length must be given: the data start with a zero byte, where a plain C string would end.
    return QByteArray("\x00\x80\x00\x00\x00", 5);
}

std::optional<WallGroupTable> ParseWallState(const QByteArray &data, bool full, int maxSide) {
    if (data.size() < kReplyCounts)
        return std::nullopt;
    const auto byte = [&data](qsizetype i) { return static_cast<std::uint8_t>(data[i]); };
    WallGroupTable table;
    table.rows = byte(1);
    table.columns = byte(2);
    // Also protects formGroups, which divides by the number of columns.
    if (table.rows < 1 || table.rows > maxSide || table.columns < 1 || table.columns > maxSide)
        return std::nullopt;
    const int entryBytes = full ? kWallEntryFullBytes : kShortReplyEntry;
    // Whole division drops an entry cut off at the end: 20 bytes in the full form leave 17 after
    // the counts, so 2 entries.
    const qsizetype held = (data.size() - kReplyCounts) / entryBytes;
    const qsizetype count = std::min<qsizetype>({byte(0), held, qsizetype(table.rows) * table.columns});
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype at = kReplyCounts + k * entryBytes;
        if (full) {
            table.entries.push_back(ReadWallEntry(data, at));
            continue;
        }
        WallGroupEntry e;
        e.flags = byte(at);
        e.anchor = byte(at + 1);
        e.output = byte(at + 2);
        e.bezelLeft = e.bezelRight = byte(at + 3) >> 4;
        e.bezelTop = e.bezelBottom = byte(at + 3) & 15;
        e.input = byte(at + 4);
        table.entries.push_back(e);
    }
    return table;
}

namespace {
/// Sizes each anchor's group from the spliced panels of its anchor below and right of it.
void formGroups(VideoWall &wall) {
    std::vector<PanelRecord> &panels = wall.panels();
    const int columns = wall.columns();
    const int rows = wall.rows();
    // Does no range check, so callers must keep row and column inside the wall.
    const auto member = [&](int row, int column, int anchor) {
        const PanelRecord &p = panels[static_cast<size_t>(row * columns + column)];
        return p.spliced && p.anchorIndex == anchor;
    };
    for (PanelRecord &anchor : panels) {
        if (!anchor.groupAnchor)
            continue;
        // Indexes run row by row: with 4 columns, index 5 is row 1, column 1.
        const int row0 = anchor.index / columns;
        const int column0 = anchor.index % columns;
        // The height is measured down the anchor's own column and the width along its own row,
        // each ending at the first panel that is no member. With members 5, 6, 9 and 10 in 4
        // columns, the walks find 5, 9 and 5, 6, so the group is 2 × 2.
        int groupRows = 0;
        while (row0 + groupRows < rows && member(row0 + groupRows, column0, anchor.index))
            ++groupRows;
        int groupColumns = 0;
        while (column0 + groupColumns < columns && member(row0, column0 + groupColumns, anchor.index))
            ++groupColumns;
        for (int r = 0; r < groupRows; ++r) {
            for (int c = 0; c < groupColumns; ++c) {
                // A gap inside the rectangle is left alone, though the group's size still spans
                // it.
                if (!member(row0 + r, column0 + c, anchor.index))
                    continue;
                PanelRecord &p = panels[static_cast<size_t>((row0 + r) * columns + column0 + c)];
                p.groupRows = groupRows;
                p.groupColumns = groupColumns;
                // Positions count from 1: panel 10 of that group gets row 2, column 2.
                p.rowInGroup = r + 1;
                p.columnInGroup = c + 1;
                p.groupName = QStringLiteral("CombineScreen");
            }
        }
    }
    // A spliced entry outside its anchor's screen (or whose anchor is no screen) shows as a free
    // panel rather than as a screen of unknown size.
    for (PanelRecord &p : panels) {
        // Relies on groupRows still being 0 where no group reached, so the panels must be newly
        // built when this runs.
        if (p.spliced && p.groupRows == 0)
            VideoWall::FreePanel(p);
    }
    // Comes last, when the groups and the freed panels are final.
    wall.LayoutWallCells();
}
} // namespace

bool ApplyWallConfig(VideoWall &wall,
                     const WallGroupTable &table,
                     int outputCount,
                     const QString &screenWord,
                     const std::function<WallPanelDefaults(int output)> &defaults) {
    const int available = static_cast<int>(table.entries.size());
    if (!wall.CreatePanels(table.rows, table.columns, available, outputCount, screenWord, defaults))
        return false;
    const int count = std::min<int>(static_cast<int>(table.entries.size()), wall.available());
    const int panels = wall.panelCount();
    for (int k = 0; k < count; ++k) {
        const WallGroupEntry &e = table.entries[static_cast<size_t>(k)];
        PanelRecord &panel = wall.panels()[static_cast<size_t>(k)];
        // In a 4 × 4 wall anchor 16 is refused, even in an entry without the spliced flag.
        if (e.anchor >= panels || e.output >= outputCount)
            continue; // stays the free panel just built
        panel.outputPort = e.output;
        panel.spliced = (e.flags & WallEntryFlag::kSpliced) != 0;
        panel.syncLock = (e.flags & WallEntryFlag::kSyncLock) != 0;
        panel.detached = (e.flags & WallEntryFlag::kDetached) != 0;
        panel.anchorIndex = e.anchor;
        panel.bezelLeft = e.bezelLeft;
        panel.bezelRight = e.bezelRight;
        panel.bezelTop = e.bezelTop;
        panel.bezelBottom = e.bezelBottom;
        // The detached flag plays no part here: a panel cut out of its screen stays a member of
        // the group.
        panel.groupMember = panel.spliced;
        panel.groupAnchor = panel.spliced && panel.anchorIndex == k;
        // Looked up by the output just taken from the entry, so it must follow that assignment.
        // The entry's input byte is not used; inputPort comes from this record, or from default
        // values when defaults is empty.
        const WallPanelDefaults copy = defaults ? defaults(panel.outputPort) : WallPanelDefaults{};
        panel.inputPort = copy.inputPort;
        panel.outputType = copy.outputType;
        panel.outputFormat = copy.outputFormat;
        panel.mirror = copy.mirror;
    }
    formGroups(wall);
    return true;
}
